/*
 * Rethrows a stored exception to find out its type and picks the text from the first handler that
 * matches, with a general sentence for anything else.
 */
#include "screens/checkout/till/TillErrorText.h"

#include "app/i18n/Translation.h"
#include "core/api/ApiError.h"

namespace mw {

QString tillErrorText(std::exception_ptr failure) {
    try {
        // The pointer must hold an exception; rethrowing a null one is undefined.
        std::rethrow_exception(failure);
    } catch (const ApiError& e) {
        return QString::fromStdString(e.message);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return mw::tr("Something went wrong.");
}

}  // namespace mw
