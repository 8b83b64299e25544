/*
 * Turns the built-in country and currency texts into typed rows on first use and answers lookups
 * by code from them. The parsed tables and their code indexes are function-local statics, built
 * once and kept until the program ends, so the pointers handed out stay valid that long. Each
 * index is built from its table and points into it. The region preset joins these lookups: a
 * country leads to its currency, number style and tax rates, with defaults where a code is
 * unknown.
 */
#include "core/reference/RegionTables.h"

#include "core/reference/RegionTableData.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace mw {

namespace {

// Gives an empty view for text that is all blanks. The result points into the caller's text and
// owns nothing.
std::string_view trimmed(std::string_view s) {
    const char* blanks = " \t\r\n\f\v";
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// The non-empty trimmed lines of a table text.
std::vector<std::string_view> tableLines(std::string_view text) {
    std::vector<std::string_view> out;
    text = trimmed(text);
    while (!text.empty()) {
        const auto end = text.find('\n');
        // On the last line end is npos, and substr then takes everything that is left.
        const auto line = trimmed(text.substr(0, end));
        if (!line.empty()) {
            out.push_back(line);
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return out;
}

// Empty fields are kept so that positions stay fixed: "a||b" gives "a", "", "b", and an empty text
// gives one empty part.
std::vector<std::string> splitAt(std::string_view s, char separator) {
    std::vector<std::string> parts;
    while (true) {
        const auto at = s.find(separator);
        parts.emplace_back(s.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        s.remove_prefix(at + 1);
    }
}

// Locale-independent: the tables always use "." as the decimal point.
double realOf(std::string_view s) {
    // from_chars leaves the value alone when it cannot parse, so an empty or malformed field reads
    // as 0. It skips no leading blanks either, so " 5" also gives 0.
    double value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

int wholeOf(std::string_view s) {
    int value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

// Changes only a to z and leaves other bytes alone, so the result does not depend on the locale
// and UTF-8 text stays intact.
std::string upperAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

std::vector<CountryInfo> parseCountries() {
    std::vector<CountryInfo> list;
    for (const auto line : tableLines(countryTableText())) {
        auto f = splitAt(line, '|');
        // A short row is padded with empty fields, which makes the fixed indexes below valid. A
        // missing rate then reads as 0.
        if (f.size() < 7) {
            f.resize(7);
        }
        CountryInfo c;
        c.code = f[0];
        c.name = f[1];
        c.currencyCode = f[2];
        c.taxName = f[3];
        c.defaultRate = realOf(f[4]);
        c.styleKey = f[5];
        c.language = f[6];
        // The emptiness check matters: splitting an empty field gives one empty part, which would
        // add a rate of 0.
        if (f.size() >= 8 && !f[7].empty()) {
            for (const auto& rate : splitAt(f[7], ',')) {
                c.commonRates.push_back(realOf(rate));
            }
        }
        if (f.size() >= 9 && !f[8].empty()) {
            c.note = f[8];
        }
        list.push_back(std::move(c));
    }
    // Plain byte order of the UTF-8 names, no language rules.
    std::stable_sort(list.begin(), list.end(),
                     [](const CountryInfo& a, const CountryInfo& b) { return a.name < b.name; });
    return list;
}

std::vector<CurrencyInfo> parseCurrencies() {
    std::vector<CurrencyInfo> list;
    for (const auto line : tableLines(currencyTableText())) {
        auto f = splitAt(line, '|');
        if (f.size() < 4) {
            f.resize(4);
        }
        std::string symbol;
        for (std::size_t i = 0; i < f[2].size(); ++i) {
            // Only the backslash is dropped here, and the next round adds the "$": "A\$" becomes
            // "A$". A backslash before any other character stays.
            if (f[2][i] == '\\' && i + 1 < f[2].size() && f[2][i + 1] == '$') {
                continue;  // "\$" stands for "$"
            }
            symbol += f[2][i];
        }
        list.push_back(CurrencyInfo{f[0], f[1], symbol, wholeOf(f[3])});
    }
    return list;
}

// The pointers lead into the list, so it must outlive the index and must not grow or be reordered
// afterwards. When a code occurs twice, the later row wins.
template <class T>
std::unordered_map<std::string, const T*> indexByCode(const std::vector<T>& list) {
    std::unordered_map<std::string, const T*> index;
    for (const auto& entry : list) {
        index[entry.code] = &entry;
    }
    return index;
}

}  // namespace

const std::vector<CountryInfo>& countryTable() {
    static const std::vector<CountryInfo> table = parseCountries();
    return table;
}

const std::vector<CurrencyInfo>& currencyTable() {
    static const std::vector<CurrencyInfo> table = parseCurrencies();
    return table;
}

const CountryInfo* countryByCode(const std::optional<std::string>& code) {
    static const auto index = indexByCode(countryTable());
    if (!code) {
        return nullptr;
    }
    // Only the requested code is upper-cased, so "us" finds "US", but a table row whose code has
    // lower-case letters would never match.
    const auto it = index.find(upperAscii(*code));
    return it == index.end() ? nullptr : it->second;
}

const CurrencyInfo* currencyByCode(const std::optional<std::string>& code) {
    static const auto index = indexByCode(currencyTable());
    if (!code) {
        return nullptr;
    }
    const auto it = index.find(upperAscii(*code));
    return it == index.end() ? nullptr : it->second;
}

const NumberStyle& numberStyleByKey(const std::optional<std::string>& key) {
    const NumberStyle* fallback = nullptr;
    for (const auto& style : numberStyles()) {
        // Style keys are compared exactly, with no change of case, unlike country and currency
        // codes.
        if (key && style.key == *key) {
            return style;
        }
        if (style.key == "us") {
            fallback = &style;
        }
    }
    return *fallback;
}

// An absent or unknown country gives the whole US preset. A known country with an unknown currency
// keeps its own name style and taxes and takes only the currency from USD.
RegionPreset regionPresetFor(const std::optional<std::string>& countryCode) {
    const CountryInfo* country = countryByCode(countryCode);
    if (!country) {
        country = countryByCode("US");
    }
    const CurrencyInfo* currency = currencyByCode(country->currencyCode);
    if (!currency) {
        currency = currencyByCode("USD");
    }
    // Starting with the default rate ensures that it is among the choices even when the common
    // rates omit it. Default 20 with common rates 5, 20, 10 gives 20, 5, 10 here and 20, 10, 5
    // after sorting.
    std::vector<double> rates{country->defaultRate};
    for (double rate : country->commonRates) {
        // Exact comparison of doubles works here because both sides come from realOf, which gives
        // equal values for equal text.
        if (std::find(rates.begin(), rates.end(), rate) == rates.end()) {
            rates.push_back(rate);
        }
    }
    std::sort(rates.begin(), rates.end(), std::greater<>());
    return RegionPreset{country->code,
                        *currency,
                        numberStyleByKey(country->styleKey),
                        country->taxName,
                        country->defaultRate,
                        std::move(rates),
                        country->note};
}

}  // namespace mw
