/*
 * Works out from the typed texts which items a batch holds and what is sent for each. splitList
 * cuts the two lists and combinations crosses them; previewLine and plan both build on that
 * result, so the preview counts what a plan would make. plan then checks name, number of items and
 * sale price, in that order, and matches the pairs with products already made. The static
 * functions after it turn a plan into request bodies and read the reply, without looking at the
 * typed fields.
 */
#include "screens/backoffice/products/variants/VariantsMakerScreenState.h"

#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"

#include <QRegularExpression>

#include <stdexcept>

namespace mw {

namespace {

// The part of a size or colour a barcode can carry: its ASCII letters and digits, upper case.
QString barcodeCodeOf(const QString& text) {
    // "Sky blue 2" gives "SKYBLUE2" and "Rosé" gives "ROS". A text with no ASCII letter or digit
    // gives an empty code, which joinNonEmpty then leaves out.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
            out += c.toUpper();
    }
    return out;
}

// Drops empty parts before joining, so a missing side leaves no stray glue: a size S without a
// colour reads "S", not " / S".
QString joinNonEmpty(const QStringList& parts, const QString& glue) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(glue);
}

}  // namespace

QStringList VariantsMakerScreenState::splitList(const QString& text) {
    // Static, so the pattern is built once. A Windows line break is cut twice and leaves an empty
    // piece between, which the test below drops: "S, M,,L" gives S, M and L.
    static const QRegularExpression cuts(QStringLiteral("[,;\\r\\n]"));
    QStringList out;
    for (const QString& piece : text.split(cuts)) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            out << trimmed;
    }
    return out;
}

std::vector<VariantPair> VariantsMakerScreenState::combinations() const {
    QStringList sizeList = splitList(sizes);
    QStringList colourList = splitList(colours);
    if (sizeList.isEmpty() && colourList.isEmpty())
        return {};
    // A list left empty counts as one empty entry, so sizes alone give one item per size.
    if (sizeList.isEmpty())
        sizeList << QString();
    if (colourList.isEmpty())
        colourList << QString();
    std::vector<VariantPair> out;
    out.reserve(static_cast<std::size_t>(sizeList.size()) * static_cast<std::size_t>(colourList.size()));
    // Colours Red, Blue with sizes S, M give "Red / S", "Red / M", "Blue / S", "Blue / M", and the
    // codes RED-S, RED-M, BLUE-S, BLUE-M.
    for (const QString& colour : colourList)
        for (const QString& size : sizeList)
            out.push_back({joinNonEmpty({colour, size}, QStringLiteral(" / ")),
                           joinNonEmpty({barcodeCodeOf(colour), barcodeCodeOf(size)}, QStringLiteral("-"))});
    return out;
}

QString VariantsMakerScreenState::previewLine() const {
    const std::vector<VariantPair> pairs = combinations();
    if (pairs.empty())
        return {};
    QStringList labels;
    // Three colours and three sizes make nine pairs: the line counts 9, lists six labels and ends
    // in dots. With exactly six pairs all are listed and no dots follow.
    for (std::size_t i = 0; i < pairs.size() && i < static_cast<std::size_t>(kPreviewLabels); ++i)
        labels << pairs[i].label;
    QString line = QString::number(pairs.size()) + QLatin1Char(' ') + mw::tr("items will be made") +
                   QStringLiteral(": ") + labels.join(QStringLiteral(", "));
    if (pairs.size() > static_cast<std::size_t>(kPreviewLabels))
        line += QStringLiteral("...");
    return line;
}

std::optional<VariantsPlan> VariantsMakerScreenState::plan(QString& message) const {
    VariantsPlan out;
    out.name = productName.trimmed();
    out.pairs = combinations();
    if (out.name.isEmpty() || out.pairs.empty()) {
        message = mw::tr("Enter the product name and at least one size or colour.");
        return std::nullopt;
    }
    if (out.pairs.size() > static_cast<std::size_t>(kMostItems)) {
        message = mw::tr("That would make more than 200 items. Use fewer sizes or colours.");
        return std::nullopt;
    }
    // The sale price is the one amount that must read. A cost or opening stock that parseMoney
    // does not read counts as 0.
    const std::optional<double> sale = parseMoney(salePrice);
    if (!sale) {
        message = mw::tr("Enter the sale price.");
        return std::nullopt;
    }
    out.sale = *sale;
    out.cost = parseMoney(costPrice).value_or(0.0);
    // Stock is counted to three decimals wherever it is typed.
    out.opening = roundPlaces(3, parseMoney(openingStock).value_or(0.0));
    // The pointer is shared, not the list copied, so what a run records through its plan is there
    // for the next plan of this dialog.
    out.made = made;
    // A made product can stand for one pair only. With size S typed twice there are two pairs
    // named "Cap - Red / S"; if one such product exists, the first pair takes it and the second
    // gets no match, so it is still made.
    std::vector<bool> taken(made->size(), false);
    out.earlier.reserve(out.pairs.size());
    for (const VariantPair& pair : out.pairs) {
        const QString name = itemName(out, pair);
        std::optional<std::size_t> match;
        for (std::size_t i = 0; i < made->size() && !match; ++i)
            if (!taken[i] && (*made)[i].name == name)
                match = i;
        if (match)
            taken[*match] = true;
        out.earlier.push_back(match);
    }
    message.clear();
    return out;
}

QString VariantsMakerScreenState::itemName(const VariantsPlan& plan, const VariantPair& pair) {
    return plan.name + QStringLiteral(" - ") + pair.label;
}

// A start of "100" and the code "RED-S" give the barcode "100-RED-S". A blank start leaves the key
// out of the body altogether.
Json VariantsMakerScreenState::productBody(const VariantsPlan& plan, const VariantPair& pair,
                                           const QString& barcodeStart) {
    Json body = Json::object();
    body["name"] = itemName(plan, pair).toStdString();
    const QString start = barcodeStart.trimmed();
    if (!start.isEmpty())
        body["barcode"] = (start + QLatin1Char('-') + pair.code).toStdString();
    body["cost_price"] = plan.cost;
    body["sale_price"] = plan.sale;
    return body;
}

std::optional<std::int64_t> VariantsMakerScreenState::firstVariantOf(const Json& productReply) {
    // Each level falls back to an empty or null value when the reply has another shape, so a
    // malformed one ends in no variant rather than an exception. {"data": {"variants": [{"id":
    // 7}]}} gives 7.
    const Json data = productReply.is_object() ? productReply.value("data", Json::object()) : Json();
    const Json variants = data.is_object() ? data.value("variants", Json()) : Json();
    if (!variants.is_array() || variants.empty() || !variants[0].is_object() ||
        !variants[0].value("id", Json()).is_number_integer())
        return std::nullopt;
    return variants[0]["id"].get<std::int64_t>();
}

Json VariantsMakerScreenState::openingStockBody(const VariantsPlan& plan,
                                                std::optional<std::int64_t> variantId) {
    // The value is dereferenced below, so a missing variant has to end here; the caller must be
    // ready to catch this.
    if (!variantId)
        throw std::runtime_error(mw::tr("The new product came back without a variant.").toStdString());
    return Json{
        {"product_variant_id", *variantId}, {"quantity_delta", plan.opening}, {"reason", "Opening stock"}};
}

}  // namespace mw
