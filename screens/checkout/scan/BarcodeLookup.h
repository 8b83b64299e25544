#pragma once
// What Enter in the search and scan field means for the catalogue: an exact barcode or SKU,
// then a scale code with its weight, then a single name that contains the text.
#include "app/records/CatalogProduct.h"
#include "screens/checkout/scan/BarcodeIndex.h"

#include <QString>

#include <optional>
#include <vector>

namespace mw {

struct BarcodeMatch {
    enum class Kind {
        Nothing,   // empty text: not even the focus moves
        Add,       // add `product` (with `quantity` for a scale code) and clear the field
        NotFound,  // show `message`
        Several,   // leave the text for the grid to show the matches
    };
    Kind kind = Kind::Nothing;
    const CatalogProduct* product = nullptr;
    std::optional<double> quantity;
    QString message;
};

// products: the whole catalogue in its order; the answer points into it. index, when it serves
// products, finds the codes without a walk; the answer is the same.
BarcodeMatch matchBarcode(const QString& text, const std::vector<CatalogProduct>& products,
                          const BarcodeIndex* index = nullptr);

}  // namespace mw
