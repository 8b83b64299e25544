#pragma once
// What the barcode labels screen holds: the products found so far that can carry a label (their
// first variant's barcode, else its SKU), how many labels of each to print, the search, the
// products its latest search found and the labels per row. Copies live only here: closing the
// screen forgets them.
#include "core/values/Json.h"
#include "output/labels/LabelItem.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace mw {

struct LabelPick {
    std::int64_t productId = 0;
    QString name;
    QString code;  // what the barcode carries
    double price = 0;
    int copies = 0;
};

struct LabelsScreenState {
    std::vector<LabelPick> picks;      // by name, letter case aside
    std::vector<std::int64_t> listed;  // the products the latest search found, by name
    QString search;
    bool loading = true;
    int perRow = 3;  // 2, 3 or 4

    // The picks of a GET "/products" reply: one per product whose first variant has a barcode
    // or an SKU, sorted by name. Throws when the reply holds no product list.
    static std::vector<LabelPick> picksFrom(const Json& reply);
    // The picks a search found become the listed ones; those not known yet join the picks in
    // their places by name, and those known keep their copies.
    void take(std::vector<LabelPick> found);

    // Over every pick, those the search hides too.
    int totalCopies() const;
    // The name in any letter case, or the code exactly as typed.
    bool matchesSearch(const LabelPick& pick) const;
    // The listed picks that pass the search, as indexes into picks.
    std::vector<int> shownIndexes() const;
    // One label item per pick with copies, in pick order, the price in the shop's money.
    std::vector<LabelItem> items() const;
    int rowsPerPage() const;
    // The print button's text.
    QString printText() const;
};

}  // namespace mw
