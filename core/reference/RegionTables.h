#pragma once
// Countries, currencies and number styles: the defaults a shop takes from its country
// (currency, sales tax and its common rates, how numbers are written, a suggested language).
// Constant data compiled into the program; the tables are built on first use and then
// only read.
#include <optional>
#include <string>
#include <vector>

namespace mw {

struct NumberStyle {
    std::string key;
    std::string decimalSeparator;
    std::string groupSeparator;
    bool lakhGrouping = false;  // three digits, then groups of two (12,34,567)
    bool symbolAfter = false;   // the currency symbol follows the amount
    bool symbolSpace = false;   // a space between symbol and amount
};

struct CurrencyInfo {
    std::string code;
    std::string name;
    std::string symbol;  // may be several characters, right to left for Arabic script
    int decimals = 2;
};

struct CountryInfo {
    std::string code;  // two upper-case letters
    std::string name;  // English
    std::string currencyCode;
    std::string taxName;
    double defaultRate = 0;  // percent
    std::string styleKey;
    std::string language;  // suggested interface language
    std::vector<double> commonRates;
    std::optional<std::string> note;  // advice on the country's taxes
};

struct RegionPreset {
    std::string countryCode;
    CurrencyInfo currency;
    NumberStyle style;
    std::string taxName;
    double defaultRate = 0;
    std::vector<double> taxRates;  // default and common rates, each once, highest first
    std::optional<std::string> note;
};

// All countries, sorted by name (byte order, so "Åland Islands" comes last).
const std::vector<CountryInfo>& countryTable();
// All currencies in table order.
const std::vector<CurrencyInfo>& currencyTable();
// The seven number styles.
const std::vector<NumberStyle>& numberStyles();

// The code is upper-cased, not trimmed; nullopt or an unknown code gives nullptr.
const CountryInfo* countryByCode(const std::optional<std::string>& code);
const CurrencyInfo* currencyByCode(const std::optional<std::string>& code);
// The style with exactly that key (letter case counts), else the "us" style.
const NumberStyle& numberStyleByKey(const std::optional<std::string>& key);
// Never fails: an unknown or missing country gives the United States, an unknown currency USD.
RegionPreset regionPresetFor(const std::optional<std::string>& countryCode);

}  // namespace mw
