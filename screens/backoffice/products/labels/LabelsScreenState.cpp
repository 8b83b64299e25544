/*
 * Turns product replies into label picks and keeps them from one search to the next. picksFrom()
 * reads and sorts a reply, take() merges it into picks, and shownIndexes() tells the list what to
 * show. Totals and label items go over all picks, so copies set under an earlier search still
 * print. picks must stay sorted by lowercased name for take()'s binary search, and an insertion
 * there makes earlier indexes stale.
 */
#include "screens/backoffice/products/labels/LabelsScreenState.h"

#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "output/labels/LabelSheet.h"

#include <algorithm>
#include <stdexcept>

namespace mw {

namespace {

QString textOfValue(const Json& value) {
    return value.is_null() ? QString() : QString::fromStdString(asText(value));
}

}  // namespace

std::vector<LabelPick> LabelsScreenState::picksFrom(const Json& reply) {
    // Read in place: a catalogue's reply is tens of megabytes, and value() copies what it finds.
    static const Json kNone;
    // Returns a reference into the reply, or to the static null when the key is missing, so a
    // missing field and a null one read alike. object must be a JSON object.
    const auto field = [](const Json& object, const char* key) -> const Json& {
        const auto it = object.find(key);
        return it == object.end() ? kNone : *it;
    };
    const Json& products = reply.is_object() ? field(reply, "data") : kNone;
    if (!products.is_array())
        throw std::runtime_error(mw::tr("The product list did not read.").toStdString());
    std::vector<LabelPick> out;
    out.reserve(products.size());
    for (const Json& product : products) {
        if (!product.is_object())
            continue;
        const Json& variants = field(product, "variants");
        // Only the first variant counts, even when a later one has a code.
        if (!variants.is_array() || variants.empty() || !variants[0].is_object())
            continue;
        const Json& first = variants[0];
        const QString barcode = textOfValue(field(first, "barcode"));
        // A barcode of nothing but spaces gives way to the SKU; any other is kept as it stands,
        // outer spaces included.
        const QString code = barcode.trimmed().isEmpty() ? textOfValue(field(first, "sku")) : barcode;
        if (code.isEmpty())
            continue;
        const Json& id = field(product, "id");
        out.push_back({id.is_number_integer() ? id.get<std::int64_t>() : 0,
                       textOfValue(field(product, "name")), code, toDouble(field(first, "sale_price")), 0});
    }
    // Each name is lowered once, not at every comparison: a catalogue may hold thousands.
    std::vector<std::pair<QString, std::size_t>> keys;
    keys.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        keys.emplace_back(out[i].name.toLower(), i);
    // Sorts pairs of lowered name and position, then moves the picks into that order. Being
    // stable, it keeps products of the same name in the reply's order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LabelPick> sorted;
    sorted.reserve(out.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(out[key.second]));
    out = std::move(sorted);
    return out;
}

void LabelsScreenState::take(std::vector<LabelPick> found) {
    listed.clear();
    for (LabelPick& pick : found) {
        listed.push_back(pick.productId);
        const auto known = std::find_if(picks.begin(), picks.end(), [&pick](const LabelPick& p) {
            return p.productId == pick.productId;
        });
        // A known product keeps its whole old entry: its copies, but also the name, code and price
        // first read.
        if (known != picks.end())
            continue;
        const QString key = pick.name.toLower();
        // With "Apple" and "Tea" held, "milk" goes in at index 1 and "Tea" moves to 2. A name
        // equal to one already held goes after it.
        const auto place =
            std::upper_bound(picks.begin(), picks.end(), key,
                             [](const QString& k, const LabelPick& p) { return k < p.name.toLower(); });
        picks.insert(place, std::move(pick));
    }
}

int LabelsScreenState::totalCopies() const {
    int total = 0;
    for (const LabelPick& pick : picks)
        total += pick.copies;
    return total;
}

bool LabelsScreenState::matchesSearch(const LabelPick& pick) const {
    return search.isEmpty() || pick.name.toLower().contains(search.toLower()) || pick.code.contains(search);
}

std::vector<int> LabelsScreenState::shownIndexes() const {
    std::vector<int> out;
    out.reserve(listed.size());
    // Walks picks, not listed, so the indexes come out rising and therefore in name order.
    for (std::size_t i = 0; i < picks.size(); ++i)
        if (std::find(listed.begin(), listed.end(), picks[i].productId) != listed.end() &&
            matchesSearch(picks[i]))
            out.push_back(static_cast<int>(i));
    return out;
}

std::vector<LabelItem> LabelsScreenState::items() const {
    std::vector<LabelItem> out;
    const MoneyFormat& money = MoneyFormat::current();
    for (const LabelPick& pick : picks)
        if (pick.copies > 0)
            out.push_back({pick.name, pick.code, money.format(pick.price), pick.copies});
    return out;
}

int LabelsScreenState::rowsPerPage() const {
    return labelRowsPerPage(perRow);
}

QString LabelsScreenState::printText() const {
    return mw::tr("Print {n} labels", Json{{"n", totalCopies()}});
}

}  // namespace mw
