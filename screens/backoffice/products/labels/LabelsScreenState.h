#pragma once
// What the barcode labels screen holds: the products that can carry a label (their first
// variant's barcode, else its SKU), how many labels of each to print, the search and the
// labels per row. Copies live only here: closing the screen forgets them.
#include "core/values/Json.h"
#include "output/labels/LabelItem.h"

#include <QString>

#include <vector>

namespace mw {

struct LabelPick {
    QString name;
    QString code;  // what the barcode carries
    double price = 0;
    int copies = 0;
};

struct LabelsScreenState {
    std::vector<LabelPick> picks;  // by name, letter case aside
    QString search;
    bool loading = true;
    int perRow = 3;  // 2, 3 or 4

    // The picks of a GET "/products" reply: one per product whose first variant has a barcode
    // or an SKU, sorted by name. Throws when the reply holds no product list.
    static std::vector<LabelPick> picksFrom(const Json& reply);

    // Over every pick, those the search hides too.
    int totalCopies() const;
    // The name in any letter case, or the code exactly as typed.
    bool matchesSearch(const LabelPick& pick) const;
    std::vector<int> shownIndexes() const;
    // One label item per pick with copies, in pick order, the price in the shop's money.
    std::vector<LabelItem> items() const;
    int rowsPerPage() const;
    // The print button's text.
    QString printText() const;
};

}  // namespace mw
