#include "screens/checkout/till/TillErrorText.h"

#include "app/kit/ScreenCall.h"

namespace mw {

QString tillErrorText(std::exception_ptr failure) { return ScreenCall::errorText(std::move(failure)); }

}  // namespace mw
