/*
 * Holds one process-wide map from section label to screen maker; a later registration under the
 * same label replaces the earlier one.
 */
#include "app/frame/ScreenRegistry.h"

#include <QHash>

namespace mw {

namespace {

// A function-local static is built on first use, so registering works even during static
// initialisation.
QHash<QString, ScreenRegistry::OpeningFactory>& factories() {
    static QHash<QString, ScreenRegistry::OpeningFactory> map;
    return map;
}

}  // namespace

void ScreenRegistry::setFactory(const QString& label, Factory factory) {
    if (!factory) {
        clearFactory(label);
        return;
    }
    // The wrapper drops the open-section argument, so make has one signature to call.
    factories().insert(label, [factory = std::move(factory)](OpenSection) { return factory(); });
}

void ScreenRegistry::setOpeningFactory(const QString& label, OpeningFactory factory) {
    if (!factory) {
        clearFactory(label);
        return;
    }
    factories().insert(label, std::move(factory));
}

void ScreenRegistry::clearFactory(const QString& label) {
    factories().remove(label);
}

QWidget* ScreenRegistry::make(const QString& label, const OpenSection& openSection) {
    auto it = factories().constFind(label);
    if (it == factories().constEnd())
        return nullptr;
    return it.value()(openSection);
}

}  // namespace mw
