#pragma once

namespace mw {

// The amount rounded to the nearest multiple of the cash step, halves up; a step of 0 or less
// leaves it as it is. 12.34 at 0.05 gives 12.35, at 1 gives 12; 12.5 at 1 gives 13.
double roundToCashStep(double amount, double step);

}  // namespace mw
