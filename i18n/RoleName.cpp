#include "i18n/RoleName.h"

#include "i18n/Translation.h"

namespace mw {

namespace {

// The roles a new shop starts with and the starter roles it can add.
bool isBuiltInRoleName(const QString& name) {
    static const char* const names[] = {"Owner",        "Cashier",    "Manager",
                                        "Stock keeper", "Accountant", "Waiter"};
    for (const char* builtIn : names)
        if (name == QLatin1String(builtIn))
            return true;
    return false;
}

}  // namespace

QString roleDisplayName(const QString& storedName) {
    return isBuiltInRoleName(storedName) ? mw::tr(storedName) : storedName;
}

QString roleNameToStore(const QString& typed, const QString& storedName) {
    return !storedName.isEmpty() && typed == roleDisplayName(storedName) ? storedName : typed;
}

}  // namespace mw
