// The receipt as the cashier reads it: whole receipts of a sale and a return at the printer
// widths and the preview's 40 columns, and the rules of each line.
#include "core/values/Json.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "output/receipt/ReceiptBuilder.h"
#include "output/receipt/ReceiptFixtures.h"
#include "output/receipt/ReceiptText.h"
#include "support/TestSupport.h"

#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

using mw::Json;

namespace {

// Decodes the literals as UTF-8, so an expected line may hold any script.
QStringList linesOf(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* l : lines)
        out << QString::fromUtf8(l);
    return out;
}

// A different number of lines ends this helper before the loop could index past the shorter list,
// and prints the whole receipt for comparison. The ASSERT returns from the helper only; the
// calling test goes on.
void expectLines(const QStringList& actual, const QStringList& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << actual.join('\n').toStdString();
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i].toStdString(), expected[i].toStdString()) << "line " << i;
}

// The receipt's own text lines (not the document's kinds), for checks of one line.
QStringList text(const Json& data) {
    // No width is passed, so the lines have the default 40 columns that the checks below count on.
    return mw::receiptTextLines(data);
}

}  // namespace

// The zone is fixed because the date prints in local time. TOTAL shows the amount due, 28.00, not
// the total of 28.05. Cash shows the 30.00 tendered, while the gift card, whose tendered is null,
// shows its amount. Centred lines get half the free columns, rounded down: "Corner Shop" has 11
// characters, so (48 - 11) / 2 = 18 blanks.
TEST(ReceiptText, SaleAt48Columns) {
    mwtest::ZoneGuard zone("UTC");
    expectLines(mw::receiptTextLines(mwtest::saleReceiptData(), 48),
                linesOf({
                    "                  Corner Shop",
                    "                  12 Mill Road",
                    "                 Tax no: TX-991",
                    "                    Open 8-8",
                    "------------------------------------------------",
                    "                  SALE RECEIPT",
                    "Invoice                        INV-20250319-0001",
                    "Date                            2025-03-19 20:30",
                    "Cashier                              Olive Owner",
                    "Customer                                Amy Ames",
                    "Delivery instructions         Ring the back door",
                    "------------------------------------------------",
                    "Espresso beans 1kg",
                    "  2 x $12.50                              $25.00",
                    "    + Ground",
                    "  Brand: Roastery",
                    "Milk",
                    "  0.5 x $3.00                              $1.50",
                    "------------------------------------------------",
                    "Subtotal                                  $26.50",
                    "Discount                                  -$1.00",
                    "Tax                                        $2.55",
                    "Service charge                             $0.00",
                    "Rounding                                  -$0.05",
                    "TOTAL                                     $28.00",
                    "------------------------------------------------",
                    "Cash                                      $30.00",
                    "gift card                                  $8.00",
                    "Change                                    $10.00",
                    "Points balance                               120",
                    "------------------------------------------------",
                    "                   Thank you!",
                }));
}

// "Delivery instructions" has 21 characters and its value 18; with one blank between them they
// need 40 columns, so at 32 the value moves to the next line, right-aligned behind 14 blanks. At
// 48 columns the same pair still shares a line. The invoice pair needs just 25 and stays together
// here too.
TEST(ReceiptText, SaleAt32ColumnsPutsAValueThatDoesNotFitBesideItsLabelOnItsOwnLine) {
    mwtest::ZoneGuard zone("UTC");
    expectLines(mw::receiptTextLines(mwtest::saleReceiptData(), 32), linesOf({
                                                                         "          Corner Shop",
                                                                         "          12 Mill Road",
                                                                         "         Tax no: TX-991",
                                                                         "            Open 8-8",
                                                                         "--------------------------------",
                                                                         "          SALE RECEIPT",
                                                                         "Invoice        INV-20250319-0001",
                                                                         "Date            2025-03-19 20:30",
                                                                         "Cashier              Olive Owner",
                                                                         "Customer                Amy Ames",
                                                                         "Delivery instructions",
                                                                         "              Ring the back door",
                                                                         "--------------------------------",
                                                                         "Espresso beans 1kg",
                                                                         "  2 x $12.50              $25.00",
                                                                         "    + Ground",
                                                                         "  Brand: Roastery",
                                                                         "Milk",
                                                                         "  0.5 x $3.00              $1.50",
                                                                         "--------------------------------",
                                                                         "Subtotal                  $26.50",
                                                                         "Discount                  -$1.00",
                                                                         "Tax                        $2.55",
                                                                         "Service charge             $0.00",
                                                                         "Rounding                  -$0.05",
                                                                         "TOTAL                     $28.00",
                                                                         "--------------------------------",
                                                                         "Cash                      $30.00",
                                                                         "gift card                  $8.00",
                                                                         "Change                    $10.00",
                                                                         "Points balance               120",
                                                                         "--------------------------------",
                                                                         "           Thank you!",
                                                                     }));
}

// Karachi is five hours ahead of UTC, so 09:05 prints as 14:05. Null parts leave no line, and
// neither do a discount and a tax of zero. The data has no amount due, so REFUND takes the total.
TEST(ReceiptText, ReturnHasItsOwnTitleAndRefundAndNoPaymentLines) {
    mwtest::ZoneGuard zone("Asia/Karachi");
    expectLines(mw::receiptTextLines(mwtest::returnReceiptData(), 48),
                linesOf({
                    "                  Corner Shop",
                    "------------------------------------------------",
                    "                     RETURN",
                    "Invoice                        INV-20250320-0002",
                    "Date                            2025-03-20 14:05",
                    "Cashier                              Olive Owner",
                    "Reason                                   Damaged",
                    "------------------------------------------------",
                    "Milk",
                    "  1 x $3.00                                $3.00",
                    "------------------------------------------------",
                    "Subtotal                                   $3.00",
                    "REFUND                                     $3.00",
                    "------------------------------------------------",
                    "                  See you soon",  // each line of the footer centred
                    "                  Corner Shop",
                }));
}

// Covers what happens when a label and its value do not both fit: the label gives way, the value
// stays whole and one blank remains between them.
TEST(ReceiptText, PadPairAndCentredLinesAt40Columns) {
    struct Case {
        QString left, right, expected;
    };
    const QString left38 = QString(38, 'L');
    const QString right45 = QString(45, 'R');
    // In the plain case 8 + 26 + 6 = 40. With a 6-character value and its blank, 33 columns are
    // left for the label, so both 38 and 34 letters are cut to 33. A value of 45 leaves no room,
    // so the label disappears but its blank stays.
    for (const Case& c : std::vector<Case>{
             {"Subtotal", "$12.50", "Subtotal" + QString(26, ' ') + "$12.50"},
             {left38, "$12.50", QString(33, 'L') + " $12.50"},
             {"Total", right45, " " + right45},
             {QString(34, 'L'), "$12.50", QString(33, 'L') + " $12.50"},  // a gap of 0 still leaves a blank
         }) {
        EXPECT_EQ(mw::padPair(c.left, c.right), c.expected) << c.left.toStdString();
    }
    // The line may grow past the width, 1 + 45 = 46, because an amount with digits missing would
    // be worse than a line too long.
    EXPECT_EQ(mw::padPair("Total", right45).size(), 46);

    mw::ReceiptDocument doc;
    // The two flags do not change the text lines: a text of 10 is centred in 40 plain columns with
    // 15 blanks. A text of 39 has one column free, and half of that rounds down to no blank. Of 41
    // letters, 40 fill the first line and the last one is centred alone behind 19.
    for (const QString& t : {QString(10, 'c'), QString(39, 'c'), QString(41, 'c'), QString("ab\ncd")})
        doc.lines.push_back(mw::ReceiptLine::centered(t, true, true));
    // A pair without a right side wraps like plain text from the left edge: 60 letters become
    // lines of 40 and 20.
    doc.lines.push_back(mw::ReceiptLine::pair(QString(60, 'n')));
    doc.lines.push_back(mw::ReceiptLine::rule());
    expectLines(doc.toTextLines(), {
                                       QString(15, ' ') + QString(10, 'c'),
                                       QString(39, 'c'),
                                       QString(40, 'c'),  // never cut: a word too long is broken
                                       QString(19, ' ') + "c",
                                       QString(19, ' ') + "ab",  // a line break: both lines centred
                                       QString(19, ' ') + "cd",
                                       QString(40, 'n'),
                                       QString(20, 'n'),
                                       QString(40, '-'),
                                   });
}

TEST(ReceiptText, CuttingALabelNeverSplitsACharacterInTwo) {
    // "😀" is two UTF-16 units; a cut between them would leave half a character in the text.
    const QString left = QString(32, 'a') + QString::fromUtf8("😀😀😀");
    // The value and its blank take 6 of the 40 columns. The 34 units left hold the 32 letters and
    // one whole face, and the other two faces are dropped.
    const QString line = mw::padPair(left, "$1.00");
    EXPECT_EQ(line, QString(32, 'a') + QString::fromUtf8("😀") + " $1.00");
    EXPECT_FALSE(line.toUtf8().contains("\xEF\xBF\xBD"));
}

TEST(ReceiptText, WrappingKeepsWholeCharactersAndTheIndent) {
    struct Case {
        const char* text;
        int columns;
        QStringList expected;
    };
    // Continuation lines repeat the indent, and it counts towards the width: "  Brand:" takes 8 of
    // 12 columns, and " Roastery" would make it 17. A text of blanks too wide for the line gives
    // one empty line, not an empty list.
    for (const Case& c : std::vector<Case>{
             {"  Brand: Roastery of the hills", 12, {"  Brand:", "  Roastery", "  of the", "  hills"}},
             {"ab  cd", 6, {"ab  cd"}},  // a text that fits stays as it is, blanks and all
             {"    ", 2, {""}},
             {"abcdefgh", 3, {"abc", "def", "gh"}},
             // Two UTF-16 units each: a line of 3 holds one face, never half of the second.
             {"😀😀😀", 3, {"😀", "😀", "😀"}},
             // A letter keeps its signs: the cluster "स्ते" stays whole even where it is wider
             // than the line.
             {"नमस्ते", 3, {"नम", "स्ते"}},
         }) {
        EXPECT_EQ(mw::wrapText(QString::fromUtf8(c.text), c.columns), c.expected) << c.text;
    }
}

// Starts from the full sale and changes it part by part, so one receipt meets many rules at once.
// The checks look for whole 40-column lines, built with padPair where a label and an amount share
// one.
TEST(ReceiptBuilder, LinesOfEachRuleOfTheReceipt) {
    mwtest::ZoneGuard zone("UTC");
    Json d = mwtest::saleReceiptData();
    // The second quantity is what 0.1 + 0.2 gives in binary floating point; it has to print as
    // 0.3, not with its 17 digits. The first, 3.0, prints without a fraction.
    d["lines"] = Json::parse(R"([{"name": 7, "quantity": 3.0, "unit_price": 1, "line_total": 3},
                                 {"name": "Rice", "quantity": 0.30000000000000004, "unit_price": 1, "line_total": 0.3},
                                 {"name": "Tea", "quantity": 0.25, "unit_price": 1, "line_total": 0.25, "note": "  "}])");
    d["payments"] =
        Json::parse(R"([{"method": "credit", "amount": 1}, {"method": "store_credit", "amount": 1},
                                    {"method": "mobile_wallet", "amount": 1, "tendered": null},
                                    {"method": "card", "amount": 1.25, "tendered": 1.25}])");
    d["discount"] = 0;
    d["tax"] = 0;
    d["rounding"] = 0;
    // The key is removed, not set to zero, since its absence is what makes TOTAL fall back on the
    // total.
    d.erase("amount_due");
    d["change"] = 0;
    d["qr"] = "  QRDATA== ";
    const mw::ReceiptDocument doc = mw::buildReceipt(d, mw::receiptLabels());
    const QStringList t = doc.toTextLines();
    auto has = [&](const QString& line) { return t.contains(line); };
    EXPECT_TRUE(has("7"));  // a name that is no text is printed as text
    EXPECT_TRUE(has(mw::padPair("  3 x $1.00", "$3.00")));
    EXPECT_TRUE(has(mw::padPair("  0.3 x $1.00", "$0.30")));
    EXPECT_TRUE(has(mw::padPair("  0.25 x $1.00", "$0.25")));
    EXPECT_FALSE(has("  "));  // a blank note prints no line
    // The filter is case-sensitive, so this holds when both credit and store_credit print a label
    // with a capital C in "Credit".
    EXPECT_EQ(t.filter("Credit").size(), 2);
    EXPECT_TRUE(has(mw::padPair("Mobile wallet", "$1.00")));
    EXPECT_TRUE(has(mw::padPair("Card", "$1.25")));
    // A discount or tax of zero leaves no line. The pattern is tied to the start of the line, so
    // the centred "Tax no: TX-991", which begins with blanks, does not match.
    EXPECT_TRUE(t.filter(QRegularExpression("^(Discount|Tax) ")).isEmpty());
    EXPECT_TRUE(has(mw::padPair("Rounding", "$0.00")));  // zero, but the key is there
    EXPECT_TRUE(has(mw::padPair("Service charge", "$0.00")));
    EXPECT_TRUE(has(mw::padPair("TOTAL", "$28.05")));  // no amount due: the total
    EXPECT_TRUE(t.filter("Change").isEmpty());
    // The code's text is trimmed before it is stored in the document.
    EXPECT_EQ(doc.qr, QString("QRDATA=="));

    // Big lines and bold lines are the shop's name, the title and the total only.
    std::vector<QString> large, bold;
    // Both lists keep the order of the document, so the comparison checks the order of the lines
    // as well. The title is in the bold list but not in the large one.
    for (const auto& line : doc.lines) {
        if (line.large)
            large.push_back(line.text);
        if (line.bold)
            bold.push_back(line.text);
    }
    EXPECT_EQ(large, (std::vector<QString>{"Corner Shop", "TOTAL"}));
    EXPECT_EQ(bold, (std::vector<QString>{"Corner Shop", "SALE RECEIPT", "TOTAL"}));

    // Blank data has to give no value at all, not an empty text, so that a caller can tell by
    // has_value whether there is a code to print.
    for (const char* blank : {"", "   "}) {
        d["qr"] = blank;
        EXPECT_FALSE(mw::buildReceipt(d, mw::receiptLabels()).qr.has_value());
    }
}

TEST(ReceiptBuilder, DatesShowInLocalTimeAndAnUnreadableDateIsLeftOut) {
    Json d = mwtest::saleReceiptData();
    // Builds the receipt again on each call from the current data, so it sees later changes to d
    // and the zone in force at that moment. The date has 16 characters and ends at column 40, so
    // cutting at 24 removes the label and the padding. An empty result means there was no date
    // line.
    auto dateLine = [&]() -> QString {
        for (const QString& l : text(d))
            if (l.startsWith("Date "))
                return l.mid(40 - 16);
        return QString();
    };
    {
        // 20:30 UTC plus five hours is 01:30. The guard lives to the end of its block, so the next
        // block starts without this zone.
        mwtest::ZoneGuard zone("Asia/Karachi");
        EXPECT_EQ(dateLine(), "2025-03-20 01:30");  // already the next day
    }
    {
        // New York is on daylight time on this day, four hours behind UTC, not five.
        mwtest::ZoneGuard zone("America/New_York");
        EXPECT_EQ(dateLine(), "2025-03-19 16:30");
    }
    // No guard is active here, so the machine's own zone applies; the result does not depend on
    // it, because a time without a zone is not converted.
    d["date"] = "2025-03-19 20:30:00";  // no zone: already local
    EXPECT_EQ(dateLine(), "2025-03-19 20:30");
    // A word, a null and a number all lose the date line, and the rest of the receipt is still
    // built without an exception.
    for (const Json& bad : {Json("yesterday"), Json(nullptr), Json(20250319)}) {
        d["date"] = bad;
        EXPECT_EQ(dateLine(), QString()) << bad.dump();
    }
}

// A list that is no list or an amount that is no number stops the whole receipt, unlike a bad
// date. Null counts as damage for the tax, though for the customer or the address it just means
// there is none.
TEST(ReceiptBuilder, DamagedDataIsReportedNotPrinted) {
    for (const char* patch : {R"({"lines": {"name": "x"}})", R"({"subtotal": "26.50"})", R"({"tax": null})",
                              R"({"payments": "cash"})"}) {
        // Each patch goes onto fresh data, and update replaces whole top-level keys, so exactly
        // one part is damaged at a time. An exception that is not a runtime_error would fail the
        // check too.
        Json d = mwtest::saleReceiptData();
        d.update(Json::parse(patch));
        EXPECT_THROW(mw::buildReceipt(d, mw::receiptLabels()), std::runtime_error) << patch;
    }
    // A return never reads its payments.
    Json r = mwtest::returnReceiptData();
    // The same value makes a sale throw in the loop above.
    r["payments"] = "cash";
    EXPECT_NO_THROW(mw::buildReceipt(r, mw::receiptLabels()));
}

TEST(ReceiptBuilder, QuantitiesAreWrittenAsTheShopWritesNumbers) {
    mw::MoneyFormat comma;
    comma.symbol = QString::fromUtf8("€");
    comma.symbolAfter = comma.symbolSpace = true;
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    mw::MoneyFormat::setCurrent(comma);
    const QStringList lines = mw::buildReceipt(mwtest::saleReceiptData(), mw::receiptLabels()).toTextLines();
    // The current format is shared by the whole process, so the default is put back as soon as the
    // lines are made; otherwise later tests would print euros.
    mw::MoneyFormat::setCurrent(mw::MoneyFormat{});
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains(QString::fromUtf8("  2 x 12,50 €"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QString::fromUtf8("  0,5 x 3,00 €"))) << all.toStdString();
}

// One cash payment among others is enough: the sale is paid with cash and a gift card.
TEST(ReceiptBuilder, CashPaymentAsksForTheDrawer) {
    EXPECT_TRUE(mw::hasCashPayment(mwtest::saleReceiptData()));
    EXPECT_FALSE(mw::hasCashPayment(Json::parse(R"({"payments": [{"method": "card", "amount": 1}]})")));
    // Payments that are no list, or that are missing, answer false here instead of throwing as
    // buildReceipt does for a sale.
    EXPECT_FALSE(mw::hasCashPayment(Json::parse(R"({"payments": "cash"})")));
    EXPECT_FALSE(mw::hasCashPayment(Json::object()));
}

// The Arabic symbol runs right to left and could reorder the digits and labels beside it on
// screen. Isolates are invisible marks that keep such a run apart. They are added when text lines
// are made, not when the document is built.
TEST(ReceiptBuilder, IsolatesStayInTheTextLinesAndNeverReachThePrintersLines) {
    mw::MoneyFormat saudi;
    saudi.symbol = QString::fromUtf8("ر.س");
    saudi.symbolAfter = true;
    saudi.symbolSpace = true;
    mw::MoneyFormat::setCurrent(saudi);
    const mw::ReceiptDocument doc = mw::buildReceipt(mwtest::saleReceiptData(), mw::receiptLabels());
    mw::MoneyFormat::setCurrent(mw::MoneyFormat{});
    // The range covers the three marks that open an isolate, U+2066 to U+2068, and U+2069, which
    // closes one.
    const QRegularExpression isolate(QString::fromUtf8("[\u2066-\u2069]"));
    // The document's lines feed the printer's text job, whose code pages have no such character.
    for (const mw::ReceiptLine& line : doc.lines)
        EXPECT_FALSE(line.text.contains(isolate) || line.right.contains(isolate)) << line.text.toStdString();
    const QString unit = QString::fromUtf8("12.50 ر.س"), total = QString::fromUtf8("25.00 ر.س");
    // The marks take no column, so they are left out of the count: 40 less 6 for "  2 x " and 9
    // for each amount leaves 16 blanks. With its four marks the line is 44 units long.
    const QString padding(40 - 6 - unit.size() - total.size(), ' ');
    // The left side opens with U+2068, which takes its direction from its own text, and the amount
    // with U+2066, which fixes it left to right. The default format is already back, but the
    // document's texts were written before that.
    EXPECT_TRUE(doc.toTextLines().contains(
        QString::fromUtf8("\u2068  2 x ") + unit + QString::fromUtf8("\u2069") + padding +
        QString::fromUtf8("\u2066") + total + QString::fromUtf8("\u2069")));
}

// Compares the wrapped lines with the unwrapped texts of the document, so no expected receipt has
// to be written out for the 15 combinations of five languages and three widths.
TEST(ReceiptText, LongNamesAndLakhAmountsReadWholeInEveryLanguageAndWidth) {
    const QRegularExpression isolate(QString::fromUtf8("[\u2066-\u2069]"));
    for (const mwtest::LongShop& shop : mwtest::longShops()) {
        // Language and format are set before the document is built, because labels and amounts are
        // turned into text at that point.
        mw::applyUiLanguage(shop.language);
        mw::MoneyFormat::setCurrent(shop.money());
        const Json data = mwtest::longShopReceiptData(shop);
        // One document serves the three widths, as its lines hold whole texts and wrapping comes
        // later.
        const mw::ReceiptDocument doc = mw::buildReceipt(data, mw::receiptLabels());
        for (int columns : {32, 40, 48}) {
            SCOPED_TRACE(std::string(shop.language) + " at " + std::to_string(columns));
            QStringList lines = mw::receiptTextLines(data, columns);
            // The marks would count in size() without taking a column, and would break the
            // comparison with the document's texts, which have none.
            for (QString& line : lines)
                line.remove(isolate);
            for (const QString& line : lines)
                EXPECT_LE(line.size(), columns) << line.toStdString();
            // Joins the lines and reduces runs of blanks to one, so a name wrapped over two lines
            // reads as one text again. The document's text is simplified in the same way before
            // the search.
            const QString all = lines.join(' ').simplified();
            // The search for an amount starts after the line of the previous one. Subtotal and
            // total are both 1734364 here, and without this the later amount could match the
            // earlier line.
            auto from = lines.begin();
            for (const mw::ReceiptLine& line : doc.lines) {
                EXPECT_TRUE(all.contains(line.text.simplified())) << line.text.toStdString();
                EXPECT_TRUE(all.contains(line.right)) << line.right.toStdString();
                if (!line.amount)
                    continue;
                // An amount stands whole at the right edge, beside its label or under it.
                const auto at = std::find_if(from, lines.end(), [&](const QString& l) {
                    // Ending with the amount is not enough: the line must also fill the width, or
                    // the amount would not stand at the right edge.
                    return l.size() == columns && l.endsWith(line.right);
                });
                // Stops the test before the end iterator is read below.
                ASSERT_NE(at, lines.end()) << line.right.toStdString();
                const QString label = line.text.trimmed();
                // The label either starts the same line or ends on the line above. For example, "
                // 1 x Rs 17,16,900.00" takes 21 columns and its amount 15, which with a blank is
                // 37: one line at 40 columns, two at 32. Above, just the last word is compared,
                // since a long label may itself be wrapped.
                EXPECT_TRUE(at->trimmed().startsWith(label) ||
                            (at != lines.begin() && (at - 1)->trimmed().endsWith(label.section(' ', -1))))
                    << at->toStdString();
                from = at + 1;
            }
        }
    }
    // Language and format outlive the test, so both go back to the defaults other tests expect.
    mw::applyUiLanguage("en");
    mw::MoneyFormat::setCurrent(mw::MoneyFormat{});
}
