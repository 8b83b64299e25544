#pragma once
#include <string>

namespace mw {

// A quantity as messages show it: a whole number below 10^15 in size without a decimal point
// (4), any other number with 14 significant digits, trailing zeros and then a trailing point
// removed (2.5, 0.001).
std::string trimQuantityZeros(double x);

}  // namespace mw
