// The built-in country, currency and number-style tables and the defaults a country gives a
// shop.
#include "core/reference/RegionTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using mw::CountryInfo;
using mw::CurrencyInfo;
using mw::NumberStyle;
using Rates = std::vector<double>;

// Typed out by hand (not read from the tables) so that a lost, doubled or misnamed row shows.
const std::vector<std::string> kCountryCodesByName = {
    "AF", "AL", "DZ", "AS", "AD", "AO", "AI", "AQ", "AG", "AR", "AM", "AW", "AU", "AT", "AZ", "BS", "BH",
    "BD", "BB", "BY", "BE", "BZ", "BJ", "BM", "BT", "BO", "BQ", "BA", "BW", "BV", "BR", "IO", "VG", "BN",
    "BG", "BF", "BI", "CV", "KH", "CM", "CA", "KY", "CF", "TD", "CL", "CN", "CX", "CC", "CO", "KM", "CG",
    "CD", "CK", "CR", "HR", "CU", "CW", "CY", "CZ", "CI", "DK", "DJ", "DM", "DO", "EC", "EG", "SV", "GQ",
    "ER", "EE", "SZ", "ET", "FK", "FO", "FJ", "FI", "FR", "GF", "PF", "TF", "GA", "GM", "GE", "DE", "GH",
    "GI", "GR", "GL", "GD", "GP", "GU", "GT", "GG", "GN", "GW", "GY", "HT", "HM", "VA", "HN", "HK", "HU",
    "IS", "IN", "ID", "IR", "IQ", "IE", "IM", "IL", "IT", "JM", "JP", "JE", "JO", "KZ", "KE", "KI", "XK",
    "KW", "KG", "LA", "LV", "LB", "LS", "LR", "LY", "LI", "LT", "LU", "MO", "MG", "MW", "MY", "MV", "ML",
    "MT", "MH", "MQ", "MR", "MU", "YT", "MX", "FM", "MD", "MC", "MN", "ME", "MS", "MA", "MZ", "MM", "NA",
    "NR", "NP", "NL", "NC", "NZ", "NI", "NE", "NG", "NU", "NF", "KP", "MK", "MP", "NO", "OM", "PK", "PW",
    "PS", "PA", "PG", "PY", "PE", "PH", "PN", "PL", "PT", "PR", "QA", "RO", "RU", "RW", "RE", "BL", "SH",
    "KN", "LC", "MF", "PM", "VC", "WS", "SM", "SA", "SN", "RS", "SC", "SL", "SG", "SX", "SK", "SI", "SB",
    "SO", "ZA", "GS", "KR", "SS", "ES", "LK", "SD", "SR", "SJ", "SE", "CH", "SY", "ST", "TW", "TJ", "TZ",
    "TH", "TL", "TG", "TK", "TO", "TT", "TN", "TM", "TC", "TV", "TR", "UM", "VI", "UG", "UA", "AE", "GB",
    "US", "UY", "UZ", "VU", "VE", "VN", "WF", "EH", "YE", "ZM", "ZW", "AX",
};

// The order is the table's own and is compared as such. The 154 codes here must agree with the
// decimals test below, which splits them into 131, 16 and 7.
const std::vector<std::string> kCurrencyCodes = {
    "AED", "AFN", "ALL", "AMD", "ANG", "AOA", "ARS", "AUD", "AWG", "AZN", "BAM", "BBD", "BDT", "BGN",
    "BHD", "BIF", "BMD", "BND", "BOB", "BRL", "BSD", "BTN", "BWP", "BYN", "BZD", "CAD", "CDF", "CHF",
    "CLP", "CNY", "COP", "CRC", "CUP", "CVE", "CZK", "DJF", "DKK", "DOP", "DZD", "EGP", "ERN", "ETB",
    "EUR", "FJD", "FKP", "GBP", "GEL", "GHS", "GIP", "GMD", "GNF", "GTQ", "GYD", "HKD", "HNL", "HTG",
    "HUF", "IDR", "ILS", "INR", "IQD", "IRR", "ISK", "JMD", "JOD", "JPY", "KES", "KGS", "KHR", "KMF",
    "KPW", "KRW", "KWD", "KYD", "KZT", "LAK", "LBP", "LKR", "LRD", "LSL", "LYD", "MAD", "MDL", "MGA",
    "MKD", "MMK", "MNT", "MOP", "MRU", "MUR", "MVR", "MWK", "MXN", "MYR", "MZN", "NAD", "NGN", "NIO",
    "NOK", "NPR", "NZD", "OMR", "PAB", "PEN", "PGK", "PHP", "PKR", "PLN", "PYG", "QAR", "RON", "RSD",
    "RUB", "RWF", "SAR", "SBD", "SCR", "SDG", "SEK", "SGD", "SHP", "SLE", "SOS", "SRD", "SSP", "STN",
    "SYP", "SZL", "THB", "TJS", "TMT", "TND", "TOP", "TRY", "TTD", "TWD", "TZS", "UAH", "UGX", "USD",
    "UYU", "UZS", "VES", "VND", "VUV", "WST", "XAF", "XCD", "XOF", "XPF", "YER", "ZAR", "ZMW", "ZWG",
};

// Serves countries and currencies alike, since both have a code field. The order and any repeats
// are kept, so comparing the result with a typed list finds missing, extra, doubled and swapped
// rows at once.
template <class T>
std::vector<std::string> codesOf(const std::vector<T>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) {
        out.push_back(e.code);
    }
    return out;
}

// Tallies the rows by the text that key returns for each. A key seen for the first time starts at
// 0 and so becomes 1. Comparing the whole map with an expected one also fails on a misspelt key,
// which would turn up as an entry of its own.
template <class T, class Key>
std::map<std::string, int> countBy(const std::vector<T>& list, Key key) {
    std::map<std::string, int> out;
    for (const auto& e : list) {
        ++out[key(e)];
    }
    return out;
}

}  // namespace

TEST(RegionTables, CountriesAreSortedByNameInByteOrder) {
    EXPECT_EQ(codesOf(mw::countryTable()), kCountryCodesByName);
    const auto& countries = mw::countryTable();
    // Asserted, not just expected, because the next lines index up to 249 and would read past the
    // end of a shorter table.
    ASSERT_EQ(countries.size(), 250u);
    EXPECT_EQ(countries[247].name, "Zambia");
    EXPECT_EQ(countries[248].name, "Zimbabwe");
    // In UTF-8 the letter Å starts with byte C3, which is above every ASCII letter, so byte order
    // puts this row after Zimbabwe. A sort by language rules would move it to the front and break
    // the list above.
    EXPECT_EQ(countries[249].name, "Åland Islands");
    EXPECT_TRUE(std::is_sorted(countries.begin(), countries.end(),
                               [](const CountryInfo& a, const CountryInfo& b) { return a.name < b.name; }));
}

TEST(RegionTables, CountryColumnsKeepTheirCounts) {
    const auto& countries = mw::countryTable();
    // The counts add up to the 250 rows: 124 + 61 + 23 + 18 + 16 + 6 + 2. Moving a country to
    // another style changes two of them, and a new country raises one of them as well as one of
    // the language counts.
    EXPECT_EQ(countBy(countries, [](const CountryInfo& c) { return c.styleKey; }),
              (std::map<std::string, int>{
                  {"us", 124}, {"fr", 61}, {"eu", 23}, {"us_a", 18}, {"eu_b", 16}, {"in", 6}, {"ch", 2}}));
    EXPECT_EQ(countBy(countries, [](const CountryInfo& c) { return c.language; }),
              (std::map<std::string, int>{{"en", 226}, {"es", 22}, {"bn", 1}, {"hi", 1}}));

    // Collects codes, not note texts; the wording of all six notes is compared in the next test.
    std::set<std::string> withNote;
    for (const auto& c : countries) {
        if (c.note) {
            withNote.insert(c.code);
        }
        // Every country has to name a currency that the currency table knows, in the same spelling
        // or another case, or its preset would have no currency row to draw on.
        EXPECT_NE(mw::currencyByCode(c.currencyCode), nullptr) << c.code << " " << c.currencyCode;
        EXPECT_FALSE(c.taxName.empty()) << c.code;
        EXPECT_EQ(c.code.size(), 2u);
    }
    EXPECT_EQ(withNote, (std::set<std::string>{"BR", "CA", "IN", "MY", "PK", "US"}));
}

TEST(RegionTables, CountryRowsAsPublished) {
    // One expected country row. The fields follow the order of the braces below, so a new field in
    // the middle means editing each row.
    struct Row {
        std::string code, name, currency, taxName;
        double rate;
        std::string style, language;
        Rates common;
        std::optional<std::string> note;
    };
    // A sample that covers all seven number styles, all four languages and all six notes. The
    // common rates stand in table order, which is not sorted (Pakistan has 17, 10, 0, 25), and in
    // these rows they leave out the default rate. Sorting and merging happen only in the preset.
    const std::vector<Row> rows = {
        {"US",
         "United States",
         "USD",
         "Sales tax",
         0,
         "us",
         "en",
         {},
         "There is no national sales tax. Enter the combined state and local rate for your location."},
        {"IN",
         "India",
         "INR",
         "GST",
         18,
         "in",
         "hi",
         {5, 40, 0},
         "GST slabs follow the product (5%, 18%, 40% and 0%). Set the shop default; per-product rates come "
         "in a later release."},
        {"PK",
         "Pakistan",
         "PKR",
         "GST",
         18,
         "in",
         "en",
         {17, 10, 0, 25},
         "Federal GST is 18% (17% on some goods); provinces charge sales tax on services. Registered "
         "retailers may also need FBR invoicing."},
        {"BD", "Bangladesh", "BDT", "VAT", 15, "in", "bn", {10, 7.5, 5, 0}, std::nullopt},
        {"LK", "Sri Lanka", "LKR", "VAT", 18, "in", "en", {0}, std::nullopt},
        {"NP", "Nepal", "NPR", "VAT", 13, "in", "en", {0}, std::nullopt},
        {"BT", "Bhutan", "BTN", "Sales tax", 5, "in", "en", {}, std::nullopt},
        {"CH", "Switzerland", "CHF", "MWST", 8.1, "ch", "en", {2.6, 3.8, 0}, std::nullopt},
        {"LI", "Liechtenstein", "CHF", "VAT", 8.1, "ch", "en", {3.8, 2.6}, std::nullopt},
        {"BR",
         "Brazil",
         "BRL",
         "ICMS",
         17,
         "eu_b",
         "es",
         {12, 7, 0},
         "Brazil taxes vary by state and product (ICMS, IPI, PIS/COFINS). Confirm with your accountant."},
        {"CA",
         "Canada",
         "CAD",
         "GST",
         5,
         "us",
         "en",
         {0},
         "Add your province's tax (PST/HST/QST) as the tax rate. GST 5% + provincial tax; HST provinces "
         "use 13-15%."},
        {"MY",
         "Malaysia",
         "MYR",
         "SST",
         8,
         "us",
         "en",
         {10, 6, 5, 0},
         "Malaysia uses Service Tax (8%) and Sales Tax (5% or 10%) depending on the product."},
        {"GB", "United Kingdom", "GBP", "VAT", 20, "us", "en", {5, 0}, std::nullopt},
        {"DE", "Germany", "EUR", "MwSt", 19, "eu", "en", {7, 0}, std::nullopt},
        {"FR", "France", "EUR", "TVA", 20, "fr", "en", {10, 5.5, 2.1, 0}, std::nullopt},
        {"ES", "Spain", "EUR", "IVA", 21, "eu", "es", {10, 4, 0}, std::nullopt},
        {"SA", "Saudi Arabia", "SAR", "VAT", 15, "us_a", "en", {0}, std::nullopt},
        {"AE", "United Arab Emirates", "AED", "VAT", 5, "us_a", "en", {0}, std::nullopt},
        {"JP", "Japan", "JPY", "Consumption tax", 10, "us", "en", {8, 0}, std::nullopt},
        {"AX", "Åland Islands", "EUR", "VAT", 25.5, "fr", "en", {}, std::nullopt},
    };
    for (const auto& r : rows) {
        // Adds the country code to any failure inside this pass, since the checks below would
        // otherwise report only the differing values.
        SCOPED_TRACE(r.code);
        const CountryInfo* c = mw::countryByCode(r.code);
        // A missing row ends the whole test here, because the lines below dereference the pointer.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->code, r.code);
        EXPECT_EQ(c->name, r.name);
        EXPECT_EQ(c->currencyCode, r.currency);
        EXPECT_EQ(c->taxName, r.taxName);
        // Exact comparison of doubles works here because no arithmetic is involved: 8.1 written in
        // the table and 8.1 written above give the same value.
        EXPECT_EQ(c->defaultRate, r.rate);
        EXPECT_EQ(c->styleKey, r.style);
        EXPECT_EQ(c->language, r.language);
        EXPECT_EQ(c->commonRates, r.common);
        // Both sides are optional, so a country without a note must have none at all; an empty
        // text would not be equal.
        EXPECT_EQ(c->note, r.note);
    }
}

TEST(RegionTables, CurrenciesInTableOrderWithTheirDecimals) {
    const auto& currencies = mw::currencyTable();
    EXPECT_EQ(codesOf(currencies), kCurrencyCodes);

    // Sorts the currencies by their number of decimals. The two short groups are kept by code so
    // that a failure names the currency, while the large one is only counted.
    std::set<std::string> none, three;
    int two = 0;
    for (const auto& c : currencies) {
        if (c.decimals == 0) {
            none.insert(c.code);
        } else if (c.decimals == 3) {
            three.insert(c.code);
        } else {
            // Anything that is neither 0 nor 3 must be 2, so a value such as 4 fails here with its
            // code.
            EXPECT_EQ(c.decimals, 2) << c.code;
            ++two;
        }
        EXPECT_FALSE(c.symbol.empty()) << c.code;
        // A backslash would mean that an escape sequence ended up in the symbol as plain
        // characters instead of the character it stands for.
        EXPECT_EQ(c.symbol.find('\\'), std::string::npos) << c.code;
    }
    EXPECT_EQ(two, 131);
    EXPECT_EQ(none, (std::set<std::string>{"BIF", "CLP", "DJF", "GNF", "ISK", "JPY", "KMF", "KRW", "PYG",
                                           "RWF", "UGX", "VND", "VUV", "XAF", "XOF", "XPF"}));
    EXPECT_EQ(three, (std::set<std::string>{"BHD", "IQD", "JOD", "KWD", "LYD", "OMR", "TND"}));
}

TEST(RegionTables, CurrencyRowsAsPublished) {
    // Picks currencies with 0, 2 and 3 decimals, with symbols in several scripts and with plain
    // letters as the symbol, as in CHF and CFA.
    const std::vector<CurrencyInfo> rows = {
        {"USD", "US Dollar", "$", 2},        {"EUR", "Euro", "€", 2},
        {"GBP", "British Pound", "£", 2},    {"INR", "Indian Rupee", "₹", 2},
        {"PKR", "Pakistani Rupee", "Rs", 2}, {"BDT", "Bangladeshi Taka", "৳", 2},
        {"JPY", "Japanese Yen", "¥", 0},     {"KWD", "Kuwaiti Dinar", "د.ك", 3},
        {"SAR", "Saudi Riyal", "ر.س", 2},    {"AED", "UAE Dirham", "د.إ", 2},
        {"CHF", "Swiss Franc", "CHF", 2},    {"XOF", "West African CFA Franc", "CFA", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        // Looks the row up by its code, so this test does not depend on the table's order, which
        // is checked above.
        const CurrencyInfo* c = mw::currencyByCode(r.code);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, r.name);
        EXPECT_EQ(c->symbol, r.symbol);
        EXPECT_EQ(c->decimals, r.decimals);
    }
}

TEST(RegionTables, AllSevenNumberStyles) {
    // Separators are texts, not single characters: U+202F (narrow no-break space) and U+2019
    // (right single quote) take three bytes each in UTF-8, so code that uses them cannot assume
    // one byte.
    const std::vector<NumberStyle> expected = {
        {"us", ".", ",", false, false, false},     {"eu", ",", ".", false, true, true},
        {"eu_b", ",", ".", false, false, true},    {"fr", ",", "\u202F", false, true, true},
        {"ch", ".", "\u2019", false, false, true}, {"in", ".", ",", true, false, false},
        {"us_a", ".", ",", false, true, true},
    };
    // The loop only looks for the expected styles and would not notice an eighth one; the size
    // check does.
    ASSERT_EQ(mw::numberStyles().size(), expected.size());
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        const NumberStyle& s = mw::numberStyleByKey(e.key);
        // Needed because the lookup never reports a miss: an unknown key gives the US style. If
        // "ch" were lost, this line would show "us" and explain the differences that follow.
        EXPECT_EQ(s.key, e.key);
        EXPECT_EQ(s.decimalSeparator, e.decimalSeparator);
        EXPECT_EQ(s.groupSeparator, e.groupSeparator);
        EXPECT_EQ(s.lakhGrouping, e.lakhGrouping);
        EXPECT_EQ(s.symbolAfter, e.symbolAfter);
        EXPECT_EQ(s.symbolSpace, e.symbolSpace);
    }
}

TEST(RegionTables, LookupsByCodeAndKey) {
    struct Case {
        std::optional<std::string> code;
        const char* country;  // name, or nullptr for none
    };
    // Letter case is ignored, but nothing is trimmed or shortened: "pk" finds Pakistan, while "
    // PK", "PK " and "PAK" find nothing. A missing code is a valid argument and gives a null
    // pointer, just like an unknown one.
    const std::vector<Case> countries = {
        {"PK", "Pakistan"}, {"pk", "Pakistan"}, {"aX", "Åland Islands"},
        {" PK", nullptr},   {"PK ", nullptr},   {"", nullptr},
        {"ZZ", nullptr},    {"PAK", nullptr},   {std::nullopt, nullptr},
    };
    for (const auto& c : countries) {
        SCOPED_TRACE(c.code.value_or("(null)"));
        const CountryInfo* found = mw::countryByCode(c.code);
        if (c.country) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->name, c.country);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }

    // Currency codes follow the same rules as country codes: any letter case, no trimming, and a
    // null pointer when nothing matches. The row keeps its own spelling, so "jpy" gives back
    // "JPY".
    ASSERT_NE(mw::currencyByCode("jpy"), nullptr);
    EXPECT_EQ(mw::currencyByCode("jpy")->code, "JPY");
    EXPECT_EQ(mw::currencyByCode(" USD"), nullptr);
    EXPECT_EQ(mw::currencyByCode("XXX"), nullptr);
    EXPECT_EQ(mw::currencyByCode(std::nullopt), nullptr);

    // Style keys are matched exactly; anything else writes numbers the US way.
    for (const std::optional<std::string>& key :
         {std::optional<std::string>("IN"), std::optional<std::string>(" in"), std::optional<std::string>(""),
          std::optional<std::string>()}) {
        // "IN" is the telling case: as a country code it would find India, but as a style key it
        // is unknown and gives the US style.
        EXPECT_EQ(mw::numberStyleByKey(key).key, "us");
    }
    EXPECT_EQ(mw::numberStyleByKey("in").key, "in");
}

TEST(RegionTables, RegionPresetOfACountry) {
    // What a country code must turn into. Only values worth spelling out are listed; the tax name,
    // default rate and note are compared with the country's own row further down.
    struct Case {
        std::string code;
        Rates taxRates;
        std::string style, currency, symbol;
        int decimals;
    };
    // The rates are the default and the common ones merged, highest first: Pakistan's 18 joins 17,
    // 10, 0 and 25 to give 25, 18, 17, 10, 0. A zero rate is not added by itself, so
    // Liechtenstein, which lists none, ends at 2.6.
    const std::vector<Case> cases = {
        {"pk", {25, 18, 17, 10, 0}, "in", "PKR", "Rs", 2},
        {"IN", {40, 18, 5, 0}, "in", "INR", "₹", 2},
        {"CH", {8.1, 3.8, 2.6, 0}, "ch", "CHF", "CHF", 2},
        {"LI", {8.1, 3.8, 2.6}, "ch", "CHF", "CHF", 2},
        {"AX", {25.5}, "fr", "EUR", "€", 2},
        {"BD", {15, 10, 7.5, 5, 0}, "in", "BDT", "৳", 2},
        {"JP", {10, 8, 0}, "us", "JPY", "¥", 0},
        {"KW", {0}, "us_a", "KWD", "د.ك", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto preset = mw::regionPresetFor(c.code);
        const CountryInfo* country = mw::countryByCode(c.code);
        ASSERT_NE(country, nullptr);
        // The preset carries the code as the table spells it, so asking for "pk" yields "PK".
        EXPECT_EQ(preset.countryCode, country->code);
        EXPECT_EQ(preset.taxRates, c.taxRates);
        EXPECT_EQ(preset.style.key, c.style);
        EXPECT_EQ(preset.currency.code, c.currency);
        EXPECT_EQ(preset.currency.symbol, c.symbol);
        EXPECT_EQ(preset.currency.decimals, c.decimals);
        EXPECT_EQ(preset.taxName, country->taxName);
        EXPECT_EQ(preset.defaultRate, country->defaultRate);
        EXPECT_EQ(preset.note, country->note);
    }
    // The loop compares styles by key only; these lines check that the style's contents came along
    // too, for one flag and two separators.
    const auto pk = mw::regionPresetFor("pk");
    EXPECT_TRUE(pk.style.lakhGrouping);
    EXPECT_EQ(mw::regionPresetFor("CH").style.groupSeparator, "\u2019");
    EXPECT_EQ(mw::regionPresetFor("AX").style.groupSeparator, "\u202F");
}

// Applies the merging rule to the whole table, where the test above spells out a few countries by
// hand.
TEST(RegionTables, TaxRatesHoldEachRateOnceHighestFirst) {
    for (const auto& c : mw::countryTable()) {
        SCOPED_TRACE(c.code);
        const auto rates = mw::regionPresetFor(c.code).taxRates;
        // A set sorts its values and drops repeats, so a default rate that is also a common one
        // appears once. Reading it backwards gives the highest first. For the United States, with
        // no common rates and a default of 0, the result is the single rate 0.
        std::set<double> expected(c.commonRates.begin(), c.commonRates.end());
        expected.insert(c.defaultRate);
        EXPECT_EQ(rates, Rates(expected.rbegin(), expected.rend()));
    }
}

// A preset is returned for whatever is asked, unlike the country lookup, which gives a null
// pointer. Callers therefore get a complete set of defaults even before a country is chosen.
TEST(RegionTables, UnknownOrMissingCountryFallsBackToTheUnitedStates) {
    for (const std::optional<std::string>& code :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("ZZ"),
          std::optional<std::string>(" us")}) {
        SCOPED_TRACE(code.value_or("(null)"));
        const auto p = mw::regionPresetFor(code);
        EXPECT_EQ(p.countryCode, "US");
        EXPECT_EQ(p.currency.code, "USD");
        EXPECT_EQ(p.currency.symbol, "$");
        EXPECT_EQ(p.currency.decimals, 2);
        EXPECT_EQ(p.style.key, "us");
        EXPECT_EQ(p.taxName, "Sales tax");
        EXPECT_EQ(p.defaultRate, 0);
        // The braces matter: Rates{0} is a list holding the one rate 0, while Rates(0) would be an
        // empty list.
        EXPECT_EQ(p.taxRates, Rates{0});
        EXPECT_EQ(p.note, mw::countryByCode("US")->note);
        // The comparison above would also hold if both notes were missing, so the note's presence
        // is checked separately.
        ASSERT_TRUE(p.note.has_value());
    }
}
