/*
 * Small helpers that read fields out of Json replies and turn them into texts, ids and colours for
 * display. The readers answer a missing key or a wrong type with an empty value instead of
 * throwing, so callers can pass a reply's map unchecked.
 */
#include "screens/backoffice/suppliers/SupplierValues.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/Tone.h"
#include "i18n/Translation.h"

namespace mw {

QString supplierText(const Json& map, const char* key) {
    if (!map.is_object())
        return {};
    const auto found = map.find(key);
    return found != map.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                    : QString();
}

std::optional<std::int64_t> supplierId(const Json& map, const char* key) {
    if (!map.is_object())
        return std::nullopt;
    const auto found = map.find(key);
    // The value must be stored as a whole number: 12 is accepted, while 12.0 and the text "12"
    // give none.
    if (found == map.end() || !found->is_number_integer())
        return std::nullopt;
    return found->get<std::int64_t>();
}

QString joinedDetails(const QStringList& parts) {
    QStringList shown;
    // Empty parts are dropped before joining, so "A", "" and "B" give "A · B" without a doubled
    // separator.
    for (const QString& part : parts)
        if (!part.isEmpty())
            shown << part;
    return shown.join(QStringLiteral(" · "));
}

QString ledgerEntryName(const QString& kind) {
    if (kind == QLatin1String("bill"))
        return mw::tr("Goods received");
    if (kind == QLatin1String("payment"))
        return mw::tr("Payment");
    if (kind == QLatin1String("credit"))
        return mw::tr("Credit note");
    if (kind == QLatin1String("opening"))
        return mw::tr("Opening balance");
    return kind;
}

QColor creditAmountColour() {
    // The theme is read at each call, so a colour kept by the caller does not follow a later theme
    // change.
    if (ActiveTheme::get().brightness == ThemeBrightness::Dark)
        return toneTextColor(Tone::brand);
    return QColor(0x0B, 0x5A, 0x54);
}

}  // namespace mw
