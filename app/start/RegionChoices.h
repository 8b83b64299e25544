#pragma once
// The region tables as the settings screens see them: the currencies to choose from, a
// country's preset (currency, number style, tax and its common rates) and the money format a
// preset writes amounts in.
#include "i18n/MoneyFormat.h"

#include <QList>
#include <QString>

#include <optional>

namespace mw {

struct CurrencyChoice {
    QString code;
    QString name;
    QString symbol;
    int decimals = 2;
};

struct RegionChoice {
    QString countryCode;
    CurrencyChoice currency;
    QString decimalSeparator;
    QString groupSeparator;
    bool lakhGrouping = false;
    bool symbolAfter = false;
    bool symbolSpace = false;
    QString taxName;
    double defaultRate = 0;
    QList<double> taxRates;  // highest first
    std::optional<QString> note;
};

// Every currency of the table, in table order.
const QList<CurrencyChoice>& currencyChoices();
std::optional<CurrencyChoice> currencyChoice(const QString& code);
// An unknown or empty code gives the United States' preset.
RegionChoice regionChoiceFor(const QString& countryCode);
// The preset currency's symbol and decimals written in the preset's number style.
MoneyFormat presetMoneyFormat(const QString& countryCode);

}  // namespace mw
