#pragma once
// What the sizes-and-colours maker holds and works out: the lists typed, one item for every
// colour and size, the checks before anything is made, and each item's requests.
#include "core/values/Json.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace mw {

// One item to make: what the user reads ("Red / S", used in the product name) and what its
// barcode carries ("RED-S").
struct VariantPair {
    QString label;
    QString code;
    bool operator==(const VariantPair&) const = default;
};

// One product a run of this dialog made: its name and first variant, and whether the rest of
// its item (the opening stock) is done too.
struct MadeVariantItem {
    QString name;
    std::optional<std::int64_t> variantId;
    bool complete = false;
};

// What the runs of one dialog have made, shared with a run that outlives the dialog. A run
// writes each product here as soon as it exists, so a later run never makes it again.
using MadeVariantItems = std::vector<MadeVariantItem>;

// What a press of "Make items" makes, once the checks have passed.
struct VariantsPlan {
    QString name;  // the trimmed base name
    std::vector<VariantPair> pairs;
    double cost = 0;
    double sale = 0;
    double opening = 0;  // stock booked for each item; 0 books none
    // Per pair, the entry of an earlier run that already made its product; none to make it.
    std::vector<std::optional<std::size_t>> earlier;
    std::shared_ptr<MadeVariantItems> made = std::make_shared<MadeVariantItems>();
};

struct VariantsMakerScreenState {
    // The fields as typed.
    QString productName;
    QString sizes;
    QString colours;
    QString barcodeStart;
    QString costPrice;
    QString salePrice;
    QString openingStock;

    std::optional<QString> error;
    bool busy = false;
    int done = 0;  // items made in the current run
    // What earlier presses made: a press after a failure goes on from the first item not made.
    std::shared_ptr<MadeVariantItems> made = std::make_shared<MadeVariantItems>();

    static constexpr int kMostItems = 200;
    // How many labels the preview line lists before "...".
    static constexpr int kPreviewLabels = 6;

    // Cut at every ",", ";" and line break, trimmed, empty pieces dropped; repeats stay.
    static QStringList splitList(const QString& text);
    // One pair per colour and size: colours in order, sizes in order within each colour.
    std::vector<VariantPair> combinations() const;
    // The grey line under the fields; empty when there is nothing to make.
    QString previewLine() const;
    // The plan, or the message that stops the run before anything is sent. Each pair whose
    // product an earlier press made (by name, a repeated name once per time it was made) is
    // matched to it, so it is not made again.
    std::optional<VariantsPlan> plan(QString& message) const;

    // The name an item's product takes: "Cap - Red / S".
    static QString itemName(const VariantsPlan& plan, const VariantPair& pair);
    // The body of POST "/products" for one item; the barcode start is read as it stands now.
    static Json productBody(const VariantsPlan& plan, const VariantPair& pair, const QString& barcodeStart);
    // The first variant of a made product, from the reply of POST "/products".
    static std::optional<std::int64_t> firstVariantOf(const Json& productReply);
    // The body of POST "/stock/adjust" that books the opening stock of a made product; throws
    // when the product came back without a variant.
    static Json openingStockBody(const VariantsPlan& plan, std::optional<std::int64_t> variantId);
};

}  // namespace mw
