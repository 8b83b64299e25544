#include "backend/catalog/QuantityText.h"

#include "core/values/NumberText.h"

#include <cmath>

namespace mw {

std::string trimQuantityZeros(double x) {
    if (!std::isfinite(x))
        x = 0;
    if (x == 0)
        return "0";  // never "-0"
    if (std::trunc(x) == x && std::fabs(x) < 1e15)
        return fixedText(x, 0);
    // 14 significant digits; the exponent form keeps all of them ("1.0000000000000e-05").
    const std::string text = significantText(x, 14);
    return text.find('e') == std::string::npos ? text : scientificText(x, 13);
}

}  // namespace mw
