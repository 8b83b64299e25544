#pragma once
// What the sizes-and-colours maker holds and works out: the lists typed, one item for every
// colour and size, the checks before anything is made, and each item's requests.
#include "core/values/Json.h"

#include <QString>
#include <QStringList>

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

// What a press of "Make items" makes, once the checks have passed.
struct VariantsPlan {
    QString name;  // the trimmed base name
    std::vector<VariantPair> pairs;
    double cost = 0;
    double sale = 0;
    double opening = 0;  // stock booked for each item; 0 books none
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

    static constexpr int kMostItems = 200;
    // How many labels the preview line lists before "...".
    static constexpr int kPreviewLabels = 6;

    // Cut at every ",", ";" and line break, trimmed, empty pieces dropped; repeats stay.
    static QStringList splitList(const QString& text);
    // One pair per colour and size: colours in order, sizes in order within each colour.
    std::vector<VariantPair> combinations() const;
    // The grey line under the fields; empty when there is nothing to make.
    QString previewLine() const;
    // The plan, or the message that stops the run before anything is sent.
    std::optional<VariantsPlan> plan(QString& message) const;

    // The body of POST "/products" for one item; the barcode start is read as it stands now.
    static Json productBody(const VariantsPlan& plan, const VariantPair& pair, const QString& barcodeStart);
    // The body of POST "/stock/adjust" that books the opening stock of a made product.
    static Json openingStockBody(const VariantsPlan& plan, const Json& productReply);
};

}  // namespace mw
