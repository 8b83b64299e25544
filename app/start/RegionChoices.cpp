/*
 * Copies the core's region tables into Qt types for the screens. Currencies come from a list built
 * once; a country's preset is looked up anew on each call. presetMoneyFormat builds on
 * regionChoiceFor, so both give the same separators and decimals.
 */
#include "app/start/RegionChoices.h"

#include "core/reference/RegionTables.h"

#include <algorithm>

namespace mw {

namespace {

CurrencyChoice choiceOf(const CurrencyInfo& currency) {
    // Decimals are held to 0 through 4: a table value of 6 becomes 4 and -1 becomes 0.
    return CurrencyChoice{QString::fromStdString(currency.code), QString::fromStdString(currency.name),
                          QString::fromStdString(currency.symbol), std::clamp(currency.decimals, 0, 4)};
}

}  // namespace

const QList<CurrencyChoice>& currencyChoices() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<CurrencyChoice> choices = [] {
        QList<CurrencyChoice> out;
        for (const CurrencyInfo& currency : currencyTable())
            out.append(choiceOf(currency));
        return out;
    }();
    return choices;
}

std::optional<CurrencyChoice> currencyChoice(const QString& code) {
    for (const CurrencyChoice& choice : currencyChoices())
        if (choice.code == code)
            return choice;
    return std::nullopt;
}

RegionChoice regionChoiceFor(const QString& countryCode) {
    const RegionPreset preset = regionPresetFor(
        countryCode.isEmpty() ? std::nullopt : std::optional<std::string>(countryCode.toStdString()));
    RegionChoice out;
    // Taken from the preset and not from the argument, so after a fallback it names the country
    // whose preset is really used.
    out.countryCode = QString::fromStdString(preset.countryCode);
    out.currency = choiceOf(preset.currency);
    out.decimalSeparator = QString::fromStdString(preset.style.decimalSeparator);
    out.groupSeparator = QString::fromStdString(preset.style.groupSeparator);
    out.lakhGrouping = preset.style.lakhGrouping;
    out.symbolAfter = preset.style.symbolAfter;
    out.symbolSpace = preset.style.symbolSpace;
    out.taxName = QString::fromStdString(preset.taxName);
    out.defaultRate = preset.defaultRate;
    for (double rate : preset.taxRates)
        out.taxRates.append(rate);
    // An empty note counts as none, so a screen need only test whether there is one.
    if (preset.note && !preset.note->empty())
        out.note = QString::fromStdString(*preset.note);
    return out;
}

MoneyFormat presetMoneyFormat(const QString& countryCode) {
    const RegionChoice preset = regionChoiceFor(countryCode);
    MoneyFormat format;
    format.symbol = preset.currency.symbol;
    format.decimals = preset.currency.decimals;
    format.decimalSeparator = preset.decimalSeparator;
    format.groupSeparator = preset.groupSeparator;
    format.lakhGrouping = preset.lakhGrouping;
    format.symbolAfter = preset.symbolAfter;
    format.symbolSpace = preset.symbolSpace;
    return format;
}

}  // namespace mw
