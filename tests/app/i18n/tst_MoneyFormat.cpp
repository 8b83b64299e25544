// Showing and reading money: grouping, rounding, symbols, the shop profile's settings and
// the amounts people type.
#include "i18n/MoneyFormat.h"
#include "support/CommaLocale.h"
#include "support/QtTestRegistry.h"

#include <QtTest>

#include <cmath>

using mw::Json;
using mw::MoneyFormat;

// Checks how amounts become text and how typed text becomes an amount. Two tables of rows drive
// MoneyFormat::format and the two forms of parseAmount directly, each with its own format or
// separator, while other tests read a shop profile into a format or go through free functions such
// as formatMoney and formatPercent. Those free functions take no format and use the one last given
// to MoneyFormat::setCurrent, so a test sets it first and cleanup puts the default back. The
// metatype declarations let formats and optional values travel through the columns of the test
// tables.
Q_DECLARE_METATYPE(MoneyFormat)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Changes the symbol alone, so a row built on it shows what the symbol does to the spacing while
// separators and decimals stay at their defaults. The text is read as UTF-8 because "€" takes more
// than one byte.
MoneyFormat withSymbol(const char* symbol) {
    MoneyFormat f;
    f.symbol = QString::fromUtf8(symbol);
    return f;
}

// The opposite of the default format in three ways: comma for decimals, point for groups, symbol
// behind. symbolSpace is left alone, so the blank in "1.234,50 kr" comes from the symbol being
// letters and not from the setting.
MoneyFormat krona() {
    MoneyFormat f;
    f.symbol = QStringLiteral("kr");
    f.symbolAfter = true;
    f.decimalSeparator = QStringLiteral(",");
    f.groupSeparator = QStringLiteral(".");
    return f;
}

}  // namespace

class TestMoneyFormat : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this after each data row as well as after each plain test. Without it the
    // format set by currentFormat or shownNumbers would still be in force for whatever runs next.
    void cleanup() { MoneyFormat::setCurrent(MoneyFormat()); }

    void format_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<MoneyFormat>("format");
        // An empty value here leaves the number of decimals to the format; a filled one overrules
        // it for that call.
        QTest::addColumn<std::optional<int>>("digits");
        QTest::addColumn<QString>("expected");
        const MoneyFormat defaults;
        // Each of these departs from the default in one field, so a failing row points at that
        // field.
        MoneyFormat noDecimals, lakh, ungrouped, spaced;
        noDecimals.decimals = 0;
        lakh.lakhGrouping = true;
        ungrouped.groupSeparator.clear();
        spaced.symbolSpace = true;
        const std::optional<int> own;
        QTest::newRow("grouped, rounded") << 1234567.891 << defaults << own << "$1,234,567.89";
        QTest::newRow("three digits") << 999.0 << defaults << own << "$999.00";
        QTest::newRow("four digits") << 1000.0 << defaults << own << "$1,000.00";
        QTest::newRow("negative") << -5.0 << defaults << own << "-$5.00";
        // The sign has to be settled after rounding: -0.004 becomes 0.00 at two decimals, and a
        // sign taken from the raw value would give "-$0.00".
        QTest::newRow("negative rounding to zero") << -0.004 << defaults << own << "$0.00";
        // 2.5 is exact in binary, so this is a true tie. Rounding half to even would give 2; the
        // row asks for 3, and the next one for -3 on the negative side.
        QTest::newRow("half away from zero") << 2.5 << noDecimals << own << "$3";
        QTest::newRow("negative half away from zero") << -2.5 << noDecimals << own << "-$3";
        // The double nearest to 2.675 lies slightly below it, so rounding the stored value exactly
        // gives 2.67. The expected 2.68 means that the amount is rounded as a person reads it, in
        // decimal.
        QTest::newRow("half of a cent") << 2.675 << defaults << own << "$2.68";
        // Lakh grouping keeps the last three digits together and splits the rest in twos from the
        // right: 12345678 becomes 1,23,45,678. With four digits, as in the next row, both styles
        // look the same.
        QTest::newRow("lakh") << 12345678.9 << lakh << own << "$1,23,45,678.90";
        QTest::newRow("lakh, four digits") << 1234.0 << lakh << own << "$1,234.00";
        // A symbol of two letters is set off by a blank, while the next two rows show that a sign
        // such as "€" and the single letter "R" stand right against the digits.
        QTest::newRow("letters symbol") << 1234.0 << withSymbol("Rs") << own << "Rs 1,234.00";
        QTest::newRow("euro") << 1234.0 << withSymbol("€") << own << "€1,234.00";
        QTest::newRow("one letter") << 1234.0 << withSymbol("R") << own << "R1,234.00";
        QTest::newRow("symbol after") << 1234.5 << krona() << own << "1.234,50 kr";
        QTest::newRow("symbol after, negative") << -1234.5 << krona() << own << "-1.234,50 kr";
        QTest::newRow("no grouping") << 1234567.0 << ungrouped << own << "$1234567.00";
        // The default format has two decimals, but the 0 passed with the call wins, and 2.5 is
        // then rounded up to 3 as in the tie above.
        QTest::newRow("digits in the call") << 2.5 << defaults << std::optional<int>(0) << "$3";
        // symbolSpace adds the blank even where the symbol would not get one by itself, as with
        // "$".
        QTest::newRow("forced blank") << 5.0 << spaced << own << "$ 5.00";
    }
    void format() {
        QFETCH(double, amount);
        QFETCH(MoneyFormat, format);
        QFETCH(std::optional<int>, digits);
        QFETCH(QString, expected);
        QCOMPARE(format.format(amount, digits), expected);
    }

    void parse_data() {
        QTest::addColumn<QString>("typed");
        // The shop's decimal separator. It decides texts that can be read two ways, such as
        // "1,234" below: 1234 in a point shop, 1.234 in a comma shop.
        QTest::addColumn<QString>("separator");
        QTest::addColumn<std::optional<double>>("expected");
        const QString dot = QStringLiteral("."), comma = QStringLiteral(",");
        const std::optional<double> none;
        QTest::newRow("comma groups") << "1,234.56" << dot << std::optional<double>(1234.56);
        QTest::newRow("comma then three digits") << "1,234" << dot << std::optional<double>(1234);
        QTest::newRow("comma is the separator") << "1,234" << comma << std::optional<double>(1.234);
        QTest::newRow("dot is the separator") << "1.234" << dot << std::optional<double>(1.234);
        // One digit after the comma cannot be a group of three, so even in a point shop the comma
        // is taken for a decimal one. "58,99" further down passes for the same reason.
        QTest::newRow("decimal comma") << "12,5" << dot << std::optional<double>(12.5);
        // A number has one decimal point at most, so two points followed by three digits each can
        // only be groups.
        QTest::newRow("repeated dots") << "1.234.567" << dot << std::optional<double>(1234567);
        QTest::newRow("lakh groups") << "1,23,456" << dot << std::optional<double>(123456);
        QTest::newRow("negative") << "-12.50" << dot << std::optional<double>(-12.5);
        QTest::newRow("empty") << "" << dot << none;
        QTest::newRow("minus alone") << "-" << dot << none;
        QTest::newRow("letters") << "abc" << dot << none;
        QTest::newRow("minus inside") << "12-3" << dot << none;
        QTest::newRow("point alone") << "." << dot << none;
        // In a comma shop a point is still a decimal point: a cashier types 0.125 kg or 1.250.
        QTest::newRow("comma shop, point before three digits")
            << "0.125" << comma << std::optional<double>(0.125);
        QTest::newRow("comma shop, point in a whole") << "1.250" << comma << std::optional<double>(1.25);
        QTest::newRow("comma shop, one point") << "12.5" << comma << std::optional<double>(12.5);
        QTest::newRow("comma shop, repeated points group")
            << "1.234.567" << comma << std::optional<double>(1234567);
        QTest::newRow("comma shop, point before its comma")
            << "1.234,5" << comma << std::optional<double>(1234.5);
        // With both marks present, a comma shop takes the later one as the decimal mark, whichever
        // it is: "1.234,5" and "1,234.5" both give 1234.5. A point shop is stricter and refuses
        // "1.234,5", as a row below shows.
        QTest::newRow("comma shop, comma before a point")
            << "1,234.5" << comma << std::optional<double>(1234.5);
        QTest::newRow("comma shop, its own mark") << "1,250" << comma << std::optional<double>(1.25);
        QTest::newRow("comma shop, repeated commas group")
            << "1,234,567" << comma << std::optional<double>(1234567);
        QTest::newRow("dot shop, point before three digits")
            << "0.125" << dot << std::optional<double>(0.125);
        // Grouping read only where it falls: groups of three, or of two before the last three
        // where a shop groups in lakhs; a text the marks read no single way is no number.
        QTest::newRow("seven-digit lakh amount") << "12,34,567.50" << dot << std::optional<double>(1234567.5);
        QTest::newRow("lakh with a one-digit head")
            << "1,00,00,000" << dot << std::optional<double>(10000000);
        QTest::newRow("standard groups of seven digits")
            << "1,234,567.50" << dot << std::optional<double>(1234567.5);
        QTest::newRow("comma shop, points group a lakh amount")
            << "12.34.567,50" << comma << std::optional<double>(1234567.5);
        QTest::newRow("decimal comma, two digits") << "58,99" << dot << std::optional<double>(58.99);
        // A text ending in its decimal point counts as the whole number, so a field stays valid
        // between typing "58" and "58.5". A trailing group mark gets no such leave: "1,234," is
        // refused below.
        QTest::newRow("open point while typing") << "58." << dot << std::optional<double>(58);
        QTest::newRow("two points") << "12..5" << dot << none;
        QTest::newRow("comma shop, two points") << "12..5" << comma << none;
        QTest::newRow("two commas") << "12,,5" << comma << none;
        QTest::newRow("two decimal points apart") << "1.2.3" << dot << none;
        QTest::newRow("comma after the point") << "1.234,5" << dot << none;
        QTest::newRow("comma after the point, with groups") << "1,234.5,6" << dot << none;
        QTest::newRow("comma shop, second decimal comma") << "1.234,5,6" << comma << none;
        QTest::newRow("comma shop, point groups after the comma") << "1,5.234.567" << comma << none;
        QTest::newRow("groups of one") << "1,2,3" << dot << none;
        QTest::newRow("comma shop, groups of one") << "1.2.3" << comma << none;
        // The last group must have three digits even if an earlier one does; 56 is too short to be
        // a group, and the comma before it cannot be a decimal one after another comma.
        QTest::newRow("group too short") << "1,234,56" << dot << none;
        QTest::newRow("group too long") << "1,2345,678" << dot << none;
        QTest::newRow("head too long") << "1234,567.5" << dot << none;
        // The head of a lakh amount has one or two digits. 123 before a group of two fits neither
        // the lakh pattern nor groups of three.
        QTest::newRow("lakh head too long") << "123,45,678" << dot << none;
        QTest::newRow("empty head") << ",234.5" << dot << none;
        // Three digits after the comma point to a group, but a group cannot follow a head of 0.
        // The text is refused rather than read as 125 or as 0.125.
        QTest::newRow("grouped zero head") << "0,125" << dot << none;
        QTest::newRow("trailing group mark") << "1,234," << comma << none;
        QTest::newRow("minus after a digit") << "1-2" << comma << none;
    }
    void parse() {
        QFETCH(QString, typed);
        QFETCH(QString, separator);
        QFETCH(std::optional<double>, expected);
        const auto result = mw::parseAmount(typed, separator);
        // Compared first because QCOMPARE leaves the test on a mismatch. Past this line, a filled
        // expected value means the result is filled too, and it may be dereferenced.
        QCOMPARE(result.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(*result, *expected);
    }

    // Letters are the shop's symbol on either side, or the text is no amount: "1e999" is not
    // 1999, nor "1,5 kg" 1.5.
    void parseWithSymbol_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<std::optional<double>>("expected");
        const QString dot = QStringLiteral("."), comma = QStringLiteral(","), rs = QStringLiteral("Rs");
        const std::optional<double> none;
        QTest::newRow("symbol before") << "Rs 1,500" << dot << rs << std::optional<double>(1500);
        QTest::newRow("symbol after") << "1.500,25 kr" << comma << "kr" << std::optional<double>(1500.25);
        QTest::newRow("minus before the symbol") << "-Rs 12.50" << dot << rs << std::optional<double>(-12.5);
        // The point belongs to the symbol. If it counted as a mark of the number, the text would
        // hold two points with a comma between them and be refused.
        QTest::newRow("symbol with a point")
            << "Rs. 1,500.50" << dot << "Rs." << std::optional<double>(1500.5);
        // A currency sign is no letter, so "$" is let through in a shop whose symbol is "Rs". "Tk"
        // below consists of letters that are not the shop's, and is refused.
        QTest::newRow("sign of a currency") << "$ 12" << dot << rs << std::optional<double>(12);
        // A blank between digits groups them: "1 234" is 1234, and the comma then starts the
        // decimals.
        QTest::newRow("blanks group") << "1 234,50" << comma << rs << std::optional<double>(1234.5);
        QTest::newRow("plain") << "12,5" << comma << rs << std::optional<double>(12.5);
        QTest::newRow("exponent") << "1e999" << dot << rs << none;
        // An ordinary number parser would read this as 2000. The E is a letter outside the shop's
        // symbol, so the amount is refused.
        QTest::newRow("small exponent") << "2E3" << dot << rs << none;
        QTest::newRow("letters after") << "12abc" << dot << rs << none;
        QTest::newRow("letter inside") << "1o0" << dot << rs << none;
        QTest::newRow("a unit") << "1,5 kg" << comma << rs << none;
        QTest::newRow("another shop's symbol") << "Tk 12" << dot << rs << none;
        // The symbol is accepted before or after the digits, not between them; dropping it
        // wherever it stands would turn this into 1250.
        QTest::newRow("symbol inside") << "12Rs50" << dot << rs << none;
        QTest::newRow("hex") << "0x1A" << dot << rs << none;
        QTest::newRow("infinity") << "inf" << dot << rs << none;
        // U+0662 is a digit to Unicode, so a test for digits in general would accept it. Only 0 to
        // 9 will do here.
        QTest::newRow("digit of another script") << "1\u0662" << dot << rs << none;
        QTest::newRow("symbol alone") << "Rs" << dot << rs << none;
        QTest::newRow("no symbol, letters") << "Rs 12" << dot << QString() << none;
    }
    void parseWithSymbol() {
        QFETCH(QString, typed);
        QFETCH(QString, separator);
        QFETCH(QString, symbol);
        QFETCH(std::optional<double>, expected);
        const auto result = mw::parseAmount(typed, separator, symbol);
        QCOMPARE(result.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(*result, *expected);
    }

    // A small negative amount keeps its sign in a decimal-comma locale (the C library read
    // "0.50" as 0 there).
    void negativeBelowOneKeepsItsSignInACommaLocale() {
        mwtest::CommaLocale comma;
        // Stops the test if the comma locale did not take hold, since the comparisons below would
        // then pass without having tried anything.
        QVERIFY(comma.active());
        // The point in the expected text comes from the format's own separator and must not follow
        // the locale. The next line checks that a sign is still dropped when rounding leaves
        // nothing.
        QCOMPARE(MoneyFormat().formatNumber(-0.5), QStringLiteral("-0.50"));
        QCOMPARE(MoneyFormat().formatNumber(-0.004), QStringLiteral("0.00"));
    }

    void profileSettings() {
        const MoneyFormat f = mw::moneyFormatFromProfile(Json{{"currency_symbol", "Rs"},
                                                              {"decimals", 7.9},
                                                              {"decimal_sep", ","},
                                                              {"group_sep", ""},
                                                              {"group_style", "lakh"},
                                                              {"symbol_position", "after"},
                                                              {"symbol_space", 1}});
        QCOMPARE(f.symbol, QStringLiteral("Rs"));
        // Decimals are held between 0 and 4: 7.9 comes down to 4 here, and -2 goes up to 0 at the
        // end of the test.
        QCOMPARE(f.decimals, 4);
        QCOMPARE(f.decimalSeparator, QStringLiteral(","));
        QCOMPARE(f.groupSeparator, QString());
        QVERIFY(f.lakhGrouping && f.symbolAfter && f.symbolSpace);

        // Wrong kinds fall back to the defaults.
        const MoneyFormat d = mw::moneyFormatFromProfile(Json{{"currency_symbol", ""},
                                                              {"decimals", "3"},
                                                              {"decimal_sep", 5},
                                                              {"group_sep", nullptr},
                                                              {"group_style", "LAKH"},
                                                              {"symbol_space", "1"}});
        QCOMPARE(d.symbol, QStringLiteral("$"));
        // The text "3" is not converted to a number, so the default of two decimals stands.
        QCOMPARE(d.decimals, 2);
        QCOMPARE(d.decimalSeparator, QStringLiteral("."));
        QCOMPARE(d.groupSeparator, QStringLiteral(","));
        // Names are matched by case, so "LAKH" is not "lakh". The number 1 switched symbolSpace on
        // above, but the text "1" does not, and a symbol_position left out means the symbol goes
        // in front.
        QVERIFY(!d.lakhGrouping && !d.symbolAfter && !d.symbolSpace);
        QCOMPARE(mw::moneyFormatFromProfile(Json{{"decimals", -2}}).decimals, 0);
    }

    void currentFormat() {
        MoneyFormat f = krona();
        // Three decimals differ from the default two, so a function that ignored the current
        // format would show it at once.
        f.decimals = 3;
        MoneyFormat::setCurrent(f);
        QCOMPARE(mw::formatMoney(1234.5), QStringLiteral("1.234,500 kr"));
        QCOMPARE(mw::formatAmount(-1234.5), QStringLiteral("-1.234,500"));
        // Text for an input field leaves out both the symbol and the grouping but keeps the shop's
        // decimal mark and number of decimals.
        QCOMPARE(mw::moneyInputText(1234.5), QStringLiteral("1234,500"));
        QCOMPARE(mw::parseMoney(QStringLiteral("1.234,5")), std::optional<double>(1234.5));
        QCOMPARE(mw::parseMoney(QStringLiteral("1,234")), std::optional<double>(1.234));
    }

    // Quantities, rates and counts take the shop's marks and grouping, never its money decimals.
    void shownNumbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<MoneyFormat>("format");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("percent");
        MoneyFormat lakh, noDecimals = krona();
        lakh.lakhGrouping = true;
        noDecimals.decimals = 0;
        QTest::newRow("stock by weight") << 161.5 << krona() << "161,5"
                                         << "161,5%";
        QTest::newRow("whole, no decimals") << 17.0 << krona() << "17"
                                            << "17%";
        // The format has no money decimals, yet 17.75 keeps both of its own; rounded like money it
        // would show as 18.
        QTest::newRow("in a shop without money decimals") << 17.75 << noDecimals << "17,75"
                                                          << "17,75%";
        QTest::newRow("grouped") << 1234567.5 << krona() << "1.234.567,5"
                                 << "1.234.567,5%";
        QTest::newRow("point shop") << 1234.25 << MoneyFormat() << "1,234.25"
                                    << "1,234.25%";
        QTest::newRow("lakh") << 1234567.0 << lakh << "12,34,567"
                              << "12,34,567%";
        // Plain numbers stop at three decimals and percentages at four, so 8.8754 loses its last
        // digit in one column and keeps it in the other.
        QTest::newRow("three decimals, the fourth for a rate") << 8.8754 << krona() << "8,875"
                                                               << "8,8754%";
        // The sum is a little more than 0.3 as a double. Rounding removes the excess, and the
        // zeros left at the end are dropped.
        QTest::newRow("float noise") << 0.1 + 0.2 << krona() << "0,3"
                                     << "0,3%";
        QTest::newRow("negative") << -0.25 << krona() << "-0,25"
                                  << "-0,25%";
        // Small enough to vanish at the four decimals of a percentage too, so both columns must
        // come out as 0 without a minus.
        QTest::newRow("rounds to nothing, no sign") << -0.00004 << krona() << "0"
                                                    << "0%";
        QTest::newRow("not a number") << std::nan("") << krona() << "0"
                                      << "0%";
    }
    void shownNumbers() {
        QFETCH(double, value);
        QFETCH(MoneyFormat, format);
        MoneyFormat::setCurrent(format);
        // QTEST compares with the named column of the current row, so the two expected texts need
        // no QFETCH of their own.
        QTEST(mw::formatDecimal(value), "number");
        QTEST(mw::formatPercent(value), "percent");
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc code for it has to be included below,
// once the class is complete.
MIRROWEN_QTEST_MAIN(TestMoneyFormat)
#include "tst_MoneyFormat.moc"
