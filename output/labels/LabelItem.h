#pragma once
// One product to print on barcode labels.
#include <QString>

namespace mw {

struct LabelItem {
    QString name;
    QString code;       // the barcode, or the SKU when the product has none
    QString priceText;  // already formatted as money
    int copies = 0;
};

}  // namespace mw
