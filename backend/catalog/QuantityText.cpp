#include "backend/catalog/QuantityText.h"

#include <cmath>
#include <cstdio>

namespace mw {

std::string trimQuantityZeros(double x) {
    if (!std::isfinite(x))
        x = 0;
    if (x == 0)
        return "0";  // never "-0"
    char buf[64];
    if (std::trunc(x) == x && std::fabs(x) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", x);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%#.14g", x);
    std::string text = buf;
    if (text.find('.') != std::string::npos && text.find('e') == std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

}  // namespace mw
