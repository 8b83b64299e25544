/*
 * Holds the region form's values between the server's JSON and the widgets. loadFrom fills every
 * field, the apply and set methods change groups of fields that belong together, and the body
 * methods turn the result back into JSON. Each loading or changing method assigns all its fields
 * before emitting changed once, so listeners do not see a half-updated mix. Code that writes a
 * public field directly has to call notify itself.
 */
#include "screens/settings/hub/RegionSettings.h"

#include "app/start/RegionChoices.h"
#include "core/values/NumberText.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "screens/settings/SettingsParts.h"

#include <algorithm>
#include <cmath>

namespace mw {

RegionSettings::RegionSettings(QObject* parent) : QObject(parent) {}

// Infinity and NaN become 0, so the rate field does not receive text that is not a number.
QString RegionSettings::rateTextOf(double rate) {
    return QString::fromStdString(shortestFixedText(std::isfinite(rate) ? rate : 0.0));
}

QString RegionSettings::rateTextOf(const Json& value) {
    return rateTextOf(toDouble(value));
}

// Replaces the whole form, using a default for each missing or mistyped value, so nothing from an
// earlier load remains. Currency and rate come from the settings; the country, tax name and number
// style come from the profile.
void RegionSettings::loadFrom(const Json& settings, const Json& profile) {
    const QString country = textAt(profile, "country_code", QString());
    countryCode = country.isEmpty() ? std::nullopt : std::optional<QString>(country);
    currencyCode = textAt(settings, "currency_code", QStringLiteral("USD"));
    symbolText = textAt(settings, "currency_symbol", QStringLiteral("$"));
    rateText = rateTextOf(settings.is_object() && settings.contains("default_tax_rate")
                              ? settings["default_tax_rate"]
                              : Json());
    taxNameText = textAt(profile, "tax_name", QStringLiteral("Tax"));
    decimals = 2;
    // Clamps while the value is still 64 bits wide, so the cast to int cannot overflow. A stored 7
    // becomes 4 and -1 becomes 0; a missing or null value keeps the 2 set above.
    if (profile.is_object() && profile.contains("decimals") && !profile["decimals"].is_null())
        decimals = static_cast<int>(std::clamp<std::int64_t>(toInt(profile["decimals"]), 0, 4));
    decimalSeparator = textAt(profile, "decimal_sep", QStringLiteral("."));
    groupSeparator = textAt(profile, "group_sep", QStringLiteral(","));
    lakhGrouping = textAt(profile, "group_style", QString()) == QLatin1String("lakh");
    symbolAfter = textAt(profile, "symbol_position", QString()) == QLatin1String("after");
    // Only a real JSON boolean counts; the type check comes first because get<bool> throws on
    // other types.
    symbolSpace = profile.is_object() && profile.contains("symbol_space") &&
                  profile["symbol_space"].is_boolean() && profile["symbol_space"].get<bool>();
    emit changed();
}

// Overwrites edits to the currency, tax and number style. The country code is taken from the
// preset found, not from the argument.
void RegionSettings::applyCountry(const QString& code) {
    const RegionChoice preset = regionChoiceFor(code);
    countryCode = preset.countryCode;
    currencyCode = preset.currency.code;
    symbolText = preset.currency.symbol;
    taxNameText = preset.taxName;
    rateText = rateTextOf(preset.defaultRate);
    decimals = preset.currency.decimals;
    decimalSeparator = preset.decimalSeparator;
    groupSeparator = preset.groupSeparator;
    lakhGrouping = preset.lakhGrouping;
    symbolAfter = preset.symbolAfter;
    symbolSpace = preset.symbolSpace;
    emit changed();
}

// An unknown code changes nothing and emits nothing.
void RegionSettings::applyCurrency(const QString& code) {
    const auto currency = currencyChoice(code);
    if (!currency)
        return;
    currencyCode = currency->code;
    symbolText = currency->symbol;
    decimals = currency->decimals;
    emit changed();
}

void RegionSettings::setDecimalSeparator(const QString& separator) {
    decimalSeparator = separator.isEmpty() ? QStringLiteral(".") : separator;
    // The two separators must differ or an amount could not be read. Choosing "," while ","
    // separates thousands moves the latter to ".", and choosing "." while "." does so moves it to
    // ",".
    if (groupSeparator == decimalSeparator)
        groupSeparator = decimalSeparator == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
    emit changed();
}

// Falls back to the currency code when the symbol is blank, and to a rate of 0 when the text does
// not parse to a finite number. "  " with USD is sent as "USD".
Json RegionSettings::settingsBody() const {
    const QString symbol = symbolText.trimmed();
    // Read as every typed number is; the page holds Save off while the rate reads as none.
    const std::optional<double> typed = parseMoney(rateText);
    const double value = typed && std::isfinite(*typed) ? *typed : 0;
    return Json{{"currency_symbol", (symbol.isEmpty() ? currencyCode : symbol).toStdString()},
                {"currency_code", currencyCode.toStdString()},
                {"default_tax_rate", value}};
}

Json RegionSettings::profileBody(const QString& language) const {
    const QString taxName = taxNameText.trimmed();
    // A form without a country sends an explicit null rather than leaving the key out.
    return Json{{"country_code", countryCode ? Json(countryCode->toStdString()) : Json(nullptr)},
                {"language", language.toStdString()},
                {"tax_name", (taxName.isEmpty() ? QStringLiteral("Tax") : taxName).toStdString()},
                {"decimals", decimals},
                {"decimal_sep", decimalSeparator.toStdString()},
                {"group_sep", groupSeparator.toStdString()},
                {"group_style", lakhGrouping ? "lakh" : "standard"},
                {"symbol_position", symbolAfter ? "after" : "before"},
                {"symbol_space", symbolSpace}};
}

// Copies the unsaved fields into a format, so the preview follows each edit. Decimals are clamped
// here as well, because the field is public and can be set without loadFrom.
MoneyFormat RegionSettings::previewFormat() const {
    MoneyFormat format;
    format.symbol = symbolText.isEmpty() ? currencyCode : symbolText;
    format.decimals = std::clamp(decimals, 0, 4);
    format.decimalSeparator = decimalSeparator;
    format.groupSeparator = groupSeparator;
    format.lakhGrouping = lakhGrouping;
    format.symbolAfter = symbolAfter;
    format.symbolSpace = symbolSpace;
    return format;
}

}  // namespace mw
