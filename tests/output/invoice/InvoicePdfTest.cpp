// Invoices, quotations and receipt PDFs read back with poppler's tools and zbarimg.
#include "core/values/NumberText.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "output/fonts/PdfFonts.h"
#include "output/invoice/InvoicePdf.h"
#include "output/receipt/ReceiptBuilder.h"
#include "output/receipt/ReceiptPdf.h"
#include "output/receipt/ReceiptText.h"

#include "output/receipt/ReceiptFixtures.h"
#include "support/EnvGuard.h"
#include "support/GuiTestApp.h"
#include "support/PdfTools.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

using mw::Json;

// The saved pages are kept for a person to look at when MIRROWEN_KEEP_PDF names a folder.
QString keptFolder() {
    return qEnvironmentVariable("MIRROWEN_KEEP_PDF");
}

QByteArray logoPng() {
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(QColor(0xC6, 0x28, 0x28));
    QPainter painter(&image);
    painter.fillRect(QRect(40, 15, 40, 30), Qt::white);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool isLogoRed(const QColor& c) {
    return qAbs(c.red() - 0xC6) <= 3 && qAbs(c.green() - 0x28) <= 3 && qAbs(c.blue() - 0x28) <= 3;
}

// The sale of the receipt fixture, sold in a shop with the e-invoice QR.
Json saudiSale() {
    Json sale = mwtest::saleReceiptData();
    sale["shop"]["footer"] = "Thank you for shopping with us";
    sale["qr"] = "AQtDb3JuZXIgU2hvcAIGVFgtOTkxAxsyMDI1LTAzLTE5VDIwOjMwOjAwLjAwMDAwMFoEBTI4LjA1BQQyLjU1";
    return sale;
}

Json lineOf(const QString& name, double quantity, double price) {
    return Json{{"name", name.toStdString()},
                {"quantity", quantity},
                {"unit_price", price},
                {"line_total", quantity * price}};
}

class InvoicePdfTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mwtest::guiApp();
        mw::applyUiLanguage("en");
        mw::MoneyFormat::setCurrent(mw::MoneyFormat{});
        ::unsetenv("WINDIR");
    }
    void TearDown() override { mw::applyUiLanguage("en"); }

    QString save(const QByteArray& pdf, const QString& name) {
        const QString kept = keptFolder();
        const QString path =
            kept.isEmpty() ? QString::fromStdString((dir / name.toStdString()).string()) : kept + "/" + name;
        return mwtest::writeFile(path, pdf);
    }
    QString invoice(const Json& sale, const QString& name, bool rightToLeft = false,
                    const mw::InvoiceOptions& options = {}, std::optional<QByteArray> logo = std::nullopt) {
        return save(mw::buildInvoicePdf(sale, mw::loadPdfScriptFonts(), logo, rightToLeft, options), name);
    }
    // The codes zbarimg reads on the page, as "QR-Code:…" lines.
    QStringList codesOn(const QString& pdf, int page) {
        const QImage image = mwtest::pdfPageImage(pdf, page, 150, QString::fromStdString(dir.str()));
        const QString png = QString::fromStdString((dir / "codes.png").string());
        image.save(png);
        const auto run = mwtest::runTool("zbarimg", {"--quiet", png});
        return QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    }

    mwtest::TempDir dir;
    mwtest::EnvGuard windir{"WINDIR"};
};

const mwtest::PdfWord* wordOn(const std::vector<mwtest::PdfWord>& words, const QString& text, int page = 0) {
    for (const auto& w : words)
        if (w.text == text && (page == 0 || w.page == page))
            return &w;
    return nullptr;
}

// Shops whose money reads differently: an Arabic-script symbol after the amount, a Latin one
// before it with lakh grouping, a decimal comma with the symbol after.
struct ShopCase {
    const char* name;
    const char* language;
    mw::MoneyFormat money;
};

std::vector<ShopCase> shopCases() {
    mw::MoneyFormat saudi;
    saudi.symbol = QString::fromUtf8("ر.س");
    saudi.symbolAfter = true;
    saudi.symbolSpace = true;
    mw::MoneyFormat pakistan;
    pakistan.symbol = "Rs";
    pakistan.lakhGrouping = true;
    mw::MoneyFormat spain;
    spain.symbol = QString::fromUtf8("€");
    spain.decimalSeparator = ",";
    spain.groupSeparator = ".";
    spain.symbolAfter = true;
    spain.symbolSpace = true;
    return {{"Saudi Arabia, English", "en", saudi},
            {"Saudi Arabia, Urdu", "ur", saudi},
            {"Pakistan, Urdu", "ur", pakistan},
            {"Spain, Spanish", "es", spain}};
}

// A sale of a Latin and an Urdu product whose line total differs from quantity × price (an
// option was charged), so the two amounts of a line cannot be told apart by their value.
Json twoLanguageSale() {
    Json sale = mwtest::saleReceiptData();
    sale["lines"] =
        Json::array({lineOf("All-Purpose Flour", 2, 12.5), lineOf(QString::fromUtf8("دودھ"), 1, 3)});
    sale["lines"][0]["line_total"] = 28.75;
    sale["customer"] = QString::fromUtf8("علی احمد").toStdString();
    return sale;
}

// A text as poppler's reader gives it back, compared letter by letter: embedding marks and
// blanks left out, Arabic presentation forms folded to their letters, the letters sorted (the
// reader gives a symbol like "ر.س" in the order it sees on the page).
QString lettersOf(QString s) {
    s = s.normalized(QString::NormalizationForm_KC);
    QString kept;
    for (const QChar c : s)
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            kept += c;
    std::sort(kept.begin(), kept.end());
    return kept;
}

// Each line of the pages as poppler's reader lays it out, split into its columns at the gaps.
std::vector<QStringList> columnsShown(const QString& pdf) {
    std::vector<QStringList> shown;
    for (const QString& line : mwtest::pdfText(pdf).split('\n'))
        shown.push_back(line.trimmed().split(QRegularExpression("\\s{2,}")));
    return shown;
}

// True when one line shows the cells side by side in this order, each whole in its own column:
// never an amount cut from its symbol, nor a symbol standing beside the next column's number.
bool showsCells(const std::vector<QStringList>& shown, const QStringList& cells) {
    QStringList wanted;
    for (const QString& cell : cells)
        wanted << lettersOf(cell);
    for (const QStringList& columns : shown) {
        QStringList read;
        for (const QString& column : columns)
            read << lettersOf(column);
        for (qsizetype at = 0; at + wanted.size() <= read.size(); ++at)
            if (read.mid(at, wanted.size()) == wanted)
                return true;
    }
    return false;
}

// The amounts whose number has the nearest piece of the shop's symbol on its line on the wrong
// side of it (before the number in a shop that writes it after), or none at all.
QStringList symbolsOnTheWrongSide(const QString& pdf, const mw::MoneyFormat& money,
                                  const std::vector<double>& amounts) {
    const auto words = mwtest::pdfWords(pdf);
    const QString symbolLetters = lettersOf(money.symbol);
    QStringList wrong;
    for (const double amount : amounts) {
        const QString number = money.formatNumber(amount);
        for (const mwtest::PdfWord& w : words) {
            if (w.text != number)
                continue;
            const mwtest::PdfWord* nearest = nullptr;
            qreal distance = 0;
            for (const mwtest::PdfWord& v : words) {
                const QString letters = lettersOf(v.text);
                if (&v == &w || v.page != w.page || v.yMin >= w.yMax || v.yMax <= w.yMin ||
                    letters.isEmpty() || std::any_of(letters.begin(), letters.end(), [&](QChar c) {
                        return !symbolLetters.contains(c);
                    }))
                    continue;
                const qreal d = std::min(std::abs(v.xMin - w.xMax), std::abs(w.xMin - v.xMax));
                if (!nearest || d < distance) {
                    nearest = &v;
                    distance = d;
                }
            }
            if (!nearest || (nearest->xMin >= w.xMax - 0.5) != money.symbolAfter)
                wrong << number;
        }
    }
    return wrong;
}

int countOf(const std::vector<mwtest::PdfWord>& words, const QString& text, int page = 0) {
    int n = 0;
    for (const auto& w : words)
        n += w.text == text && (page == 0 || w.page == page);
    return n;
}

TEST_F(InvoicePdfTest, SaleInvoiceShowsEveryPartOfTheReceiptDataAndAReadableQr) {
    const Json sale = saudiSale();
    const QString pdf = invoice(sale, "invoice-en.pdf", false, {}, logoPng());
    EXPECT_EQ(mwtest::pdfPageCount(pdf), 1);
    EXPECT_EQ(mwtest::pdfPageSize(pdf), QSizeF(595, 842));

    const QString text = mwtest::pdfText(pdf).simplified();
    for (const char* expected : {"Corner Shop",
                                 "12 Mill Road",
                                 "Open 8-8",
                                 "Tax no: TX-991",
                                 "INVOICE",
                                 "INV-20250319-0001",
                                 "For: Amy Ames",
                                 "Served by: Olive Owner",
                                 "Delivery instructions: Ring the back door",
                                 "Item Qty Price Total",
                                 "Espresso beans 1kg 2 $12.50 $25.00",
                                 "+ Ground",
                                 "Brand: Roastery",
                                 "Milk 0.5 $3.00 $1.50",
                                 "Subtotal $26.50",
                                 "Discount -$1.00",
                                 "Tax $2.55",
                                 "Rounding -$0.05",
                                 "Total $28.00",
                                 "Paid by",
                                 "Cash: $20.00",
                                 "Gift card: $8.00",
                                 "Thank you for shopping with us",
                                 "1/1"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Service charge"));

    EXPECT_EQ(codesOn(pdf, 1),
              QStringList{"QR-Code:" + QString::fromStdString(sale["qr"].get<std::string>())});

    // The logo stands in the top-left corner of the page, left of the shop's name.
    const QImage page = mwtest::pdfPageImage(pdf, 1, 72, QString::fromStdString(dir.str()));
    EXPECT_TRUE(isLogoRed(page.pixelColor(40, 40)));
    const auto words = mwtest::pdfWords(pdf);
    ASSERT_NE(wordOn(words, "Corner"), nullptr);
    EXPECT_GT(wordOn(words, "Corner")->xMin, 36 + 56);

    // Without Windows fonts the Helvetica stand-ins are embedded, with the script fonts behind them.
    const QStringList fonts = mwtest::pdfFonts(pdf);
    EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.join(",").toStdString();
    EXPECT_TRUE(fonts.contains("LiberationSans-Bold")) << fonts.join(",").toStdString();
}

TEST_F(InvoicePdfTest, TotalsShowOnlyTheirNonZeroRowsAndTheAmountDue) {
    struct Case {
        const char* name;
        Json figures;
        QStringList shown;
        QStringList absent;
    };
    const std::vector<Case> cases = {
        {"all zero",
         Json{{"subtotal", 10}, {"discount", 0}, {"tax", 0}, {"total", 10}},
         {"Subtotal $10.00", "Total $10.00"},
         {"Discount", "Service charge", "Tax", "Rounding"}},
        {"discount 3.5 and a service charge",
         Json{{"subtotal", 20}, {"discount", 3.5}, {"service_charge", 1.65}, {"tax", 0}, {"total", 18.15}},
         {"Discount -$3.50", "Service charge $1.65", "Total $18.15"},
         {"Rounding"}},
        // Cash rounding: the total at the foot is what the customer pays, rounding included.
        {"rounding with the amount due",
         Json{{"subtotal", 10.03}, {"tax", 0}, {"total", 10.03}, {"rounding", -0.03}, {"amount_due", 10.0}},
         {"Rounding -$0.03", "Total $10.00"},
         {"$10.03 Total"}},
        {"rounding without the amount due",
         Json{{"subtotal", 9.98}, {"total", 9.98}, {"rounding", 0.02}},
         {"Rounding $0.02", "Total $10.00"},
         {}},
    };
    for (const Case& c : cases) {
        Json sale = c.figures;
        sale["lines"] = Json::array({lineOf("Tea", 1, 10)});
        const QString text = mwtest::pdfText(invoice(sale, "totals.pdf")).simplified();
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << c.name << ": " << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.absent)
            EXPECT_FALSE(text.contains(s)) << c.name << ": " << s.toStdString();
    }
}

TEST_F(InvoicePdfTest, DateIsTheLocalDayOfTheSale) {
    mwtest::EnvGuard tz("TZ");
    ::setenv("TZ", "Asia/Karachi", 1);
    ::tzset();
    const std::vector<std::pair<Json, QString>> cases = {
        // 20:30 UTC is already the next day in Karachi (UTC+5).
        {"2025-03-19T20:30:00.000000Z", "2025-03-20"},
        {"2025-03-19T10:15:00.000000Z", "2025-03-19"},
        // A local time (the quotation's) keeps its own date.
        {"2024-05-01T23:15:00", "2024-05-01"},
        {"2024-05-01 10:15:00", "2024-05-01 10:15:00"},
        {Json(), ""},
    };
    for (const auto& [date, shown] : cases)
        EXPECT_EQ(mw::invoiceDateText(date), shown) << date.dump();

    Json sale = mwtest::saleReceiptData();
    const QString text = mwtest::pdfText(invoice(sale, "karachi.pdf"));
    EXPECT_TRUE(text.contains("2025-03-20"));
    EXPECT_FALSE(text.contains("2025-03-19T"));
    ::unsetenv("TZ");
    ::tzset();
}

TEST_F(InvoicePdfTest, WalkInCustomerWithoutCashierOrExtras) {
    Json sale = mwtest::returnReceiptData();
    const QString text = mwtest::pdfText(invoice(sale, "walk-in.pdf")).simplified();
    EXPECT_TRUE(text.contains("For: Walk-in customer"));
    EXPECT_TRUE(text.contains("Served by: Olive Owner"));
    sale["cashier"] = nullptr;
    sale["customer"] = "";
    const QString plain = mwtest::pdfText(invoice(sale, "walk-in.pdf")).simplified();
    EXPECT_TRUE(plain.contains("For:"));
    EXPECT_FALSE(plain.contains("Walk-in"));
    EXPECT_FALSE(plain.contains("Served by"));
}

TEST_F(InvoicePdfTest, LongInvoiceGoesOnOverPagesUnderTheHeaderRow) {
    Json sale = mwtest::saleReceiptData();
    sale["lines"] = Json::array();
    for (int i = 1; i <= 60; ++i)
        sale["lines"].push_back(lineOf(QString("Article%1").arg(i), i, 1));
    const QString pdf = invoice(sale, "sixty-lines.pdf");
    const int pages = mwtest::pdfPageCount(pdf);
    ASSERT_GE(pages, 2);
    const auto words = mwtest::pdfWords(pdf);
    for (int page = 1; page <= pages; ++page) {
        EXPECT_EQ(countOf(words, "Item", page), 1) << page;
        EXPECT_EQ(countOf(words, "Qty", page), 1) << page;
        EXPECT_TRUE(mwtest::pdfText(pdf, page).simplified().endsWith(QString("%1/%2").arg(page).arg(pages)))
            << page;
        // The header row stands above every line of its page.
        const auto* header = wordOn(words, "Item", page);
        ASSERT_NE(header, nullptr);
        for (const auto& w : words) {
            if (w.page == page && w.text.startsWith("Article")) {
                EXPECT_GT(w.yMin, header->yMin) << w.text.toStdString();
            }
        }
    }
    // Every line once, in order, and whole: its quantity on the same page.
    int lastPage = 0;
    for (int i = 1; i <= 60; ++i) {
        EXPECT_EQ(countOf(words, QString("Article%1").arg(i)), 1) << i;
        const auto* w = wordOn(words, QString("Article%1").arg(i));
        ASSERT_NE(w, nullptr);
        EXPECT_GE(w->page, lastPage);
        lastPage = w->page;
    }
    EXPECT_NE(wordOn(words, "Subtotal", pages), nullptr);
}

TEST_F(InvoicePdfTest, UrduInvoiceRunsRightToLeftWithItsTotalsInTheLeftHalf) {
    mw::applyUiLanguage("ur");
    Json sale = saudiSale();
    sale["shop"]["name"] = "کونے کی دکان";
    sale["lines"][1]["name"] = "دودھ";
    const QString pdf = invoice(sale, "invoice-ur.pdf", true, {}, logoPng());
    const QStringList fonts = mwtest::pdfFonts(pdf);
    EXPECT_TRUE(fonts.contains("NotoNaskhArabic-Regular")) << fonts.join(",").toStdString();

    const auto words = mwtest::pdfWords(pdf);
    // Amounts of the totals block: every money text below the table that is not a line's.
    const auto* due = wordOn(words, "$28.00");
    ASSERT_NE(due, nullptr);
    EXPECT_LT(due->xMax, 595.0 / 2);
    const auto* subtotal = wordOn(words, "$26.50");
    ASSERT_NE(subtotal, nullptr);
    EXPECT_LT(subtotal->xMax, 595.0 / 2);
    // Amounts and the shop's own Latin texts keep their left-to-right order.
    EXPECT_NE(wordOn(words, "-$1.00"), nullptr);
    const auto* twelve = wordOn(words, "12");
    const auto* mill = wordOn(words, "Mill");
    ASSERT_TRUE(twelve && mill);
    EXPECT_LT(twelve->xMax, mill->xMin);
    // The Item column stands at the right: the line's name ends near the right margin.
    const auto* espresso = wordOn(words, "Espresso");
    ASSERT_NE(espresso, nullptr);
    EXPECT_GT(espresso->xMin, 595.0 / 2);
    // The shop's name is at the right of the heading, the logo in the top-right corner.
    const QImage page = mwtest::pdfPageImage(pdf, 1, 72, QString::fromStdString(dir.str()));
    EXPECT_TRUE(isLogoRed(page.pixelColor(595 - 40, 40)));
    EXPECT_EQ(codesOn(pdf, 1).size(), 1);
}

// The payments read as the till names their methods, and the names a print job and a saved
// file take are in the interface language around the invoice number.
TEST_F(InvoicePdfTest, SpanishInvoiceNamesItsPaymentMethodsAndJobs) {
    mw::applyUiLanguage("es");
    const QString text = mwtest::pdfText(invoice(saudiSale(), "invoice-es.pdf")).simplified();
    for (const char* expected : {"Pagado con", "Efectivo: $20.00", "Tarjeta regalo: $8.00"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("cash")) << text.toStdString();
    EXPECT_EQ(mw::invoiceJobName(mwtest::saleReceiptData()), "Factura INV-20250319-0001");
    EXPECT_EQ(mw::quotationJobName(), "Presupuesto");
    EXPECT_EQ(mw::receiptJobName(mwtest::saleReceiptData()), "Recibo INV-20250319-0001");
}

TEST_F(InvoicePdfTest, QuotationHasItsTitleAndValidityButNoQrOrPayments) {
    const Json quotation = Json::parse(R"({
      "shop": {"name": "Corner Shop"}, "date": "2025-02-23T16:40:12", "cashier": "Olive Owner",
      "customer": null,
      "lines": [{"name": "Espresso beans 1kg", "quantity": 2, "unit_price": 12.5, "line_total": 24,
                 "modifiers": [{"name": "Ground"}, {"name": "Gift wrap"}]}],
      "subtotal": 24, "discount": 8, "service_charge": 0, "tax": 1.6, "total": 17.6})");
    const QString pdf = invoice(quotation, "quotation.pdf", false, {"Quotation", QString("2025-03-09")});
    const QString text = mwtest::pdfText(pdf).simplified();
    for (const char* expected : {"QUOTATION", "2025-02-23", "Valid until 2025-03-09", "For: Walk-in customer",
                                 "+ Ground, Gift wrap", "Discount -$8.00", "Total $17.60"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Paid by"));
    EXPECT_FALSE(text.contains("16:40"));
    EXPECT_TRUE(codesOn(pdf, 1).isEmpty());
    EXPECT_EQ(mw::quotationJobName(), "Quotation");
    EXPECT_EQ(mw::invoiceJobName(mwtest::saleReceiptData()), "Invoice INV-20250319-0001");
}

// On an Urdu page the figures of the title block keep their own order: the validity date
// stands after its caption (to its left), the invoice number reads as written.
TEST_F(InvoicePdfTest, UrduTitleBlockKeepsItsDateAndNumberInOrder) {
    mw::applyUiLanguage("ur");
    const QString pdf = invoice(saudiSale(), "quotation-ur.pdf", true, {"Quotation", QString("2026-12-31")});
    const auto words = mwtest::pdfWords(pdf);
    const auto* date = wordOn(words, "2026-12-31");
    ASSERT_NE(date, nullptr) << mwtest::pdfText(pdf).toStdString();
    // The tool gives the caption's letters one by one: each stands right of the date.
    int captionLetters = 0;
    for (const auto& w : words) {
        if (std::abs(w.yMin - date->yMin) < 2 && w.text.isRightToLeft()) {
            ++captionLetters;
            EXPECT_GT(w.xMin, date->xMax) << w.text.toStdString();
        }
    }
    EXPECT_EQ(captionLetters, mw::tr("Valid until").size());
    EXPECT_NE(wordOn(words, "INV-20250319-0001"), nullptr) << mwtest::pdfText(pdf).toStdString();
}

TEST_F(InvoicePdfTest, EveryAmountStaysWholeInItsColumnOnTheInvoiceAndTheQuotation) {
    for (const ShopCase& shop : shopCases()) {
        SCOPED_TRACE(shop.name);
        mw::applyUiLanguage(shop.language);
        mw::MoneyFormat::setCurrent(shop.money);
        // The page runs in the interface's direction, as the program makes it.
        const bool rightToLeft = mw::currentLanguageInfo().rightToLeft;
        const Json sale = twoLanguageSale();
        Json quotation = sale;
        for (const char* key :
             {"invoice", "payments", "paid", "change", "loyalty_points", "rounding", "amount_due"})
            quotation.erase(key);
        for (const auto& [document, options] :
             {std::pair{sale, mw::InvoiceOptions{}},
              std::pair{quotation, mw::InvoiceOptions{"Quotation", "2025-03-09"}}}) {
            SCOPED_TRACE(options.title.toStdString());
            const QString pdf = invoice(
                document, QString("%1-%2.pdf").arg(options.title, shop.name).replace(' ', '-').remove(','),
                rightToLeft, options);
            const std::vector<QStringList> shown = columnsShown(pdf);
            // The cells of a row as they stand on the page from left to right.
            const auto expectRow = [&](QStringList cells) {
                if (rightToLeft)
                    std::reverse(cells.begin(), cells.end());
                EXPECT_TRUE(showsCells(shown, cells)) << cells.join(" | ").toStdString() << "\n"
                                                      << mwtest::pdfText(pdf).toStdString();
            };
            for (const Json& line : document["lines"])
                expectRow({QString::fromStdString(mw::quantityText(line["quantity"].get<double>())),
                           mw::formatMoney(line["unit_price"].get<double>()),
                           mw::formatMoney(line["line_total"].get<double>())});
            expectRow({mw::tr("Subtotal"), mw::formatMoney(document["subtotal"].get<double>())});
            expectRow({mw::tr("Discount"), mw::formatMoney(-document["discount"].get<double>())});
            expectRow({mw::tr("Tax"), mw::formatMoney(document["tax"].get<double>())});
            expectRow({mw::tr("Total"), mw::formatMoney(mw::invoiceTotal(document))});
            const QStringList wrong =
                symbolsOnTheWrongSide(pdf, shop.money,
                                      {12.5, 28.75, 3, document["subtotal"].get<double>(),
                                       -document["discount"].get<double>(), mw::invoiceTotal(document)});
            EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
        }
    }
}

class ReceiptPdfTest : public InvoicePdfTest {};

TEST_F(ReceiptPdfTest, OneRollPageAsLongAsTheLogoAndLines) {
    const mw::ReceiptDocument receipt = mw::buildReceipt(mwtest::saleReceiptData(), mw::receiptLabels());
    const QString withLogo = save(mw::buildReceiptPdf(receipt, logoPng()), "receipt.pdf");
    const QString plain = save(mw::buildReceiptPdf(receipt, std::nullopt), "receipt-plain.pdf");
    EXPECT_EQ(mwtest::pdfPageCount(withLogo), 1);
    const QSizeF size = mwtest::pdfPageSize(withLogo);
    EXPECT_NEAR(size.width(), 226.77, 1);
    // The logo adds its 48 pt box and nothing else.
    EXPECT_NEAR(size.height() - mwtest::pdfPageSize(plain).height(), 48, 1);
    // Every line stands whole on a line of its own: its text, then its amount.
    const QStringList shown = mwtest::pdfText(plain).split('\n');
    for (const mw::ReceiptLine& line : receipt.lines) {
        if (line.kind == mw::RowKind::rule)
            continue;
        const QString wanted = (line.text + " " + line.right).simplified();
        bool found = false;
        for (const QString& s : shown)
            found = found || s.simplified() == wanted;
        EXPECT_TRUE(found) << wanted.toStdString();
    }
    const auto words = mwtest::pdfWords(plain);
    // Without a logo the first line of the text is the first thing on the page.
    ASSERT_FALSE(words.empty());
    EXPECT_LT(words.front().yMin, 11.34 + 8);
    EXPECT_EQ(mw::receiptJobName(mwtest::saleReceiptData()), "Receipt INV-20250319-0001");
}

TEST_F(ReceiptPdfTest, LongReceiptGoesOnOnASecondPageAndScriptsKeepTheirLetters) {
    mw::ReceiptDocument receipt;
    for (int i = 1; i <= 1800; ++i)
        receipt.lines.push_back(mw::ReceiptLine::amountPair(QString("Line%1").arg(i), "1.00"));
    for (const char* name : {"دودھ کا ڈبہ", "दूध", "দুধ"})
        receipt.lines.push_back(mw::ReceiptLine::pair(QString::fromUtf8(name)));
    const QString pdf = save(mw::buildReceiptPdf(receipt, std::nullopt), "receipt-long.pdf");
    EXPECT_EQ(mwtest::pdfPageCount(pdf), 2);
    EXPECT_LE(mwtest::pdfPageSize(pdf, 1).height(), 14400);
    const auto words = mwtest::pdfWords(pdf);
    for (int i : {1, 900, 1800})
        EXPECT_EQ(countOf(words, QString("Line%1").arg(i)), 1) << i;
    const QStringList fonts = mwtest::pdfFonts(pdf);
    for (const char* font : {"LiberationMono", "NotoNaskhArabic-Regular", "NotoSansDevanagari-Regular",
                             "NotoSansBengali-Regular"})
        EXPECT_TRUE(fonts.contains(font)) << font << " in " << fonts.join(",").toStdString();
}

TEST_F(ReceiptPdfTest, EveryAmountStaysWholeInItsColumnBesideAnyCurrencySymbol) {
    for (const ShopCase& shop : shopCases()) {
        SCOPED_TRACE(shop.name);
        mw::applyUiLanguage(shop.language);
        mw::MoneyFormat::setCurrent(shop.money);
        const Json sale = twoLanguageSale();
        const QString pdf =
            save(mw::buildReceiptPdf(mw::buildReceipt(sale, mw::receiptLabels()), std::nullopt),
                 QString("receipt-%1.pdf").arg(shop.name).replace(' ', '-').remove(','));
        const std::vector<QStringList> shown = columnsShown(pdf);
        int checked = 0;
        for (const mw::ReceiptLine& line : mw::buildReceipt(sale, mw::receiptLabels()).lines) {
            if (line.kind != mw::RowKind::pair || line.right.isEmpty() ||
                line.text.size() + line.right.size() > 38)
                continue;
            // The label in the first column, the whole value in the second: never the line
            // total beside the unit price with its symbol alone at the edge.
            EXPECT_TRUE(showsCells(shown, {line.text, line.right}))
                << mw::padPair(line.text, line.right).toStdString();
            ++checked;
        }
        EXPECT_GE(checked, 14);
        const QStringList wrong = symbolsOnTheWrongSide(pdf, shop.money, {12.5, 28.75, 3, 26.5, 28});
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
    }
}

TEST_F(ReceiptPdfTest, AmountsStandAtOneRightEdgeAndLongNamesWrapWholeInEveryScript) {
    for (const mwtest::LongShop& shop : mwtest::longShops()) {
        SCOPED_TRACE(shop.language);
        mw::applyUiLanguage(shop.language);
        mw::MoneyFormat::setCurrent(shop.money());
        const mw::ReceiptDocument receipt =
            mw::buildReceipt(mwtest::longShopReceiptData(shop), mw::receiptLabels());
        const QString pdf = save(mw::buildReceiptPdf(receipt, std::nullopt),
                                 QString("receipt-long-shop-%1.pdf").arg(shop.language));
        const auto words = mwtest::pdfWords(pdf);
        // The right edge of each amount: the last word of its text, the right-most on its line.
        std::vector<double> edges;
        for (const mw::ReceiptLine& line : receipt.lines) {
            if (!line.amount)
                continue;
            const QString last = line.right.section(' ', -1);
            for (const auto& w : words) {
                const bool rightMost = std::none_of(words.begin(), words.end(), [&](const auto& o) {
                    return std::abs(o.yMin - w.yMin) < 2 && o.xMax > w.xMax + 0.5;
                });
                if (w.text == last && rightMost)
                    edges.push_back(w.xMax);
            }
        }
        ASSERT_GE(edges.size(), 6u);
        const auto [low, high] = std::minmax_element(edges.begin(), edges.end());
        EXPECT_LT(*high - *low, 1.5) << *low << " to " << *high;
        // Nothing reaches past the margin, and every long name is there whole.
        for (const auto& w : words)
            EXPECT_LE(w.xMax, mw::kReceiptPdfWidth - mw::kReceiptPdfMargin + 1) << w.text.toStdString();
        const QString all = mwtest::pdfText(pdf).simplified();
        if (shop.language == std::string("en") || shop.language == std::string("es")) {
            for (const char* text : {shop.name, shop.address, shop.item, shop.footer})
                EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;
        }
    }
}

}  // namespace
