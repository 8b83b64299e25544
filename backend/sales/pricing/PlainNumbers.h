#pragma once
#include <string>

namespace mw {

// Numbers in messages: a whole number without decimals ("12"), any other in its shortest form
// ("12.5"), and with exactly 10 decimals where the shortest form would need an exponent.
std::string formatPlainNumber(double x);
// A percent limit in a message: whole without decimals, else its shortest form.
std::string formatLimitNumber(double x);

}  // namespace mw
