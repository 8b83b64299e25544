/*
 * Parses the whole command line before the catalogue is fetched, so a malformed argument ends in
 * DocsUsageError without any API call. The catalogue is then read once and indexed by variant id,
 * and the wanted labels are looked up in it in command-line order. The finished items go to the
 * sheet builder together.
 */
#include "tools/DocsLabels.h"

#include "core/api/ApiDispatcher.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "output/fonts/PdfFonts.h"
#include "output/labels/LabelSheet.h"
#include "tools/DocsExports.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>

namespace mw {

namespace {

constexpr int kMostCopies = 10000;

// A whole number from first to last, or none.
std::optional<std::int64_t> wholeNumber(const std::string& text, std::int64_t first, std::int64_t last) {
    // Only digits pass, so signs, spaces and an empty text give none. At most 18 digits always fit
    // in 64 bits, so stoll cannot throw here.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::int64_t n = std::stoll(text);
    if (n < first || n > last)
        return std::nullopt;
    return n;
}

QString jsonText(const Json& value) {
    return value.is_null() ? QString() : QString::fromStdString(asText(value));
}

}  // namespace

QByteArray labelsDocument(ApiDispatcher& api, const std::vector<std::string>& args) {
    if (args.size() < 2)
        throw DocsUsageError("labels-pdf takes the labels per row and at least one VARIANT_ID:COUNT");
    const auto perRow = wholeNumber(args[0], 2, 4);
    if (!perRow)
        throw DocsUsageError("the labels per row are 2, 3 or 4");
    std::vector<std::pair<std::int64_t, int>> wanted;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "12:3" gives id 12 and count 3. Without a colon both are none, and "12:3:4" fails
        // because its count text "3:4" is not all digits.
        const auto colon = arg.find(':');
        const auto id =
            colon == std::string::npos ? std::nullopt : wholeNumber(arg.substr(0, colon), 1, 1LL << 53);
        const auto count =
            colon == std::string::npos ? std::nullopt : wholeNumber(arg.substr(colon + 1), 1, kMostCopies);
        if (!id || !count)
            throw DocsUsageError("each label is VARIANT_ID:COUNT, a variant id and 1 to " +
                                 std::to_string(kMostCopies) + " copies");
        wanted.emplace_back(*id, static_cast<int>(*count));
    }

    // The catalogue as the labels screen reads it: the product's name, the variant's barcode
    // (else its SKU) and its sale price.
    std::map<std::int64_t, LabelItem> byVariant;
    const Json products = api.call("GET", "/products").value("data", Json::array());
    for (const Json& product : products.is_array() ? products : Json::array()) {
        const Json variants = product.value("variants", Json::array());
        for (const Json& variant : variants.is_array() ? variants : Json::array()) {
            // A deleted variant never enters the map, so asking for one ends in the same error as
            // an unknown id.
            if (!variant.contains("id") || isTruthy(variant.value("is_deleted", Json(false))))
                continue;
            LabelItem item;
            item.name = jsonText(product.value("name", Json()));
            item.code = jsonText(variant.value("barcode", Json()));
            // A barcode made only of spaces counts as missing too.
            if (item.code.trimmed().isEmpty())
                item.code = jsonText(variant.value("sku", Json()));
            // Uses the money format current at this moment, so the shop's profile must be applied
            // before this function is called.
            item.priceText = MoneyFormat::current().format(toDouble(variant.value("sale_price", Json(0))));
            byVariant[toInt(variant["id"])] = item;
        }
    }
    std::vector<LabelItem> items;
    for (const auto& [id, count] : wanted) {
        const auto found = byVariant.find(id);
        if (found == byVariant.end())
            throw std::runtime_error("The shop has no product variant " + std::to_string(id) + ".");
        if (found->second.code.isEmpty())
            throw std::runtime_error("Product variant " + std::to_string(id) +
                                     " has neither a barcode nor an SKU.");
        // A copy, so the same variant may be asked for twice: "5:2 5:3" gives two items with their
        // own counts.
        LabelItem item = found->second;
        item.copies = count;
        items.push_back(item);
    }
    return buildLabelSheetPdf(items, static_cast<int>(*perRow), loadPdfScriptFonts(),
                              labelRowsPerPage(static_cast<int>(*perRow)));
}

}  // namespace mw
