#include "backend/sales/pricing/CashRounding.h"

#include "core/values/NumberText.h"

#include <cmath>

namespace mw {

double roundToCashStep(double amount, double step) {
    if (!(step > 0))
        return amount;
    const double q = amount / step;
    double f = std::floor(q + 1e-9);
    if (q - f >= 0.499999999)
        f += 1;
    // Written with 6 decimals and read back, so 0.05 x 247 comes out as 12.35, not 12.350000000000001.
    double rounded = f * step;
    readDecimal(fixedText(rounded, 6), rounded);
    return rounded;
}

}  // namespace mw
