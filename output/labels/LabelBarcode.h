#pragma once
// The barcode a label draws for its code: EAN-13 for exactly 13 digits, Code 128 for any other
// code and for 13 digits whose check digit is wrong; none (the code is then printed as plain
// text) when not even Code 128 can carry it, so one odd code never spoils a sheet.
#include "output/barcodes/BarcodeSymbol.h"

#include <QString>

#include <optional>

namespace mw {

struct LabelBarcode {
    enum class Kind { Ean13, Code128 };
    Kind kind = Kind::Code128;
    BarcodeSymbol symbol;
    // The symbol's width in modules (its narrowest bars), with the quiet zones a scanner needs
    // on both sides; quietModules of them are left for the label to add around the bars.
    qreal modules = 0;
    qreal quietModules = 0;
};

std::optional<LabelBarcode> labelBarcode(const QString& code);

}  // namespace mw
