/*
 * Builds the page of an invoice or quotation from a JSON map and renders it to PDF bytes.
 * buildInvoicePdf creates the document with its fonts, adds the blocks of invoicePageBody from top
 * to bottom, and registers invoicePageFooter as a callback that receives the page number and
 * count. The document's own font set is also used to measure the title block, so it must exist
 * before the body is built. Optional parts add no blocks when their data is empty, which lets a
 * quotation without payments or a QR code use the same path.
 */
#include "output/invoice/InvoicePdf.h"

#include "core/values/NumberText.h"
#include "i18n/PaymentMethodLabel.h"
#include "i18n/Translation.h"
#include "output/barcodes/BarcodeSymbol.h"
#include "output/fonts/PdfFonts.h"
#include "output/pdf/DocumentDirection.h"
#include "output/pdf/PdfBand.h"
#include "output/pdf/PdfDocument.h"
#include "output/pdf/PdfDrawing.h"
#include "output/pdf/PdfGap.h"
#include "output/pdf/PdfParagraph.h"
#include "output/pdf/PdfPicture.h"
#include "output/pdf/PdfRow.h"
#include "output/pdf/PdfRule.h"
#include "output/pdf/PdfTable.h"
#include "output/receipt/DocumentValues.h"

#include <QFontMetricsF>
#include <QImage>

#include <memory>

namespace mw {

namespace {

using docvalues::fieldOf;
using docvalues::listOf;
using docvalues::printedText;

const QColor kBlack(0, 0, 0);
const QColor kGrey(0x61, 0x61, 0x61);
const QColor kTeal(0x00, 0x69, 0x5C);
const QColor kRuleGrey(0x9E, 0x9E, 0x9E);

// Lengths are in points. Of the content width of 595 - 72 = 523, the totals take 230, which leaves
// 293 blank beside them.
constexpr qreal kLogoHeight = 56;
constexpr qreal kLogoSpace = 14;
constexpr qreal kTotalsWidth = 230;
constexpr qreal kQrSide = 90;
// A4 between the 36 pt margins (Qt writes the page in whole points: 595 wide).
constexpr qreal kContentWidth = 595 - 2 * 36;

PdfBlockPtr text(const QString& s, PdfTextStyle style, PdfAlign align = PdfAlign::Leading) {
    return std::make_shared<PdfParagraph>(s, style, align);
}

PdfBlockPtr gap(qreal height) {
    return std::make_shared<PdfGap>(height);
}

// An amount that can't be read as a number counts as 0, so the totals treat it like one that does
// not apply.
double amountOf(const Json& map, const char* key) {
    return docvalues::optionalNumberOf(map, key).value_or(0);
}

using Texts = DocumentTexts;

PdfTextStyle grey10() {
    return PdfTextStyle{10, false, kGrey};
}

// The widest of the texts in its style, measured at the PDF's 72 dots to the inch.
qreal widestText(const PdfFontSet& fonts, const std::vector<std::pair<QString, PdfTextStyle>>& texts) {
    // Font metrics depend on the device's resolution, so a tiny image set to the PDF's resolution
    // stands in for the page.
    QImage device(1, 1, QImage::Format_ARGB32);
    // 72 dots per inch / 0.0254 metres per inch = 2834.6 dots per metre, rounded to 2835.
    device.setDotsPerMeterX(2835);  // 72 dpi
    device.setDotsPerMeterY(2835);
    qreal widest = 0;
    for (const auto& [s, style] : texts) {
        const QFontMetricsF metrics(fonts.font(style.size, style.bold), &device);
        widest = qMax(widest, metrics.horizontalAdvance(s));
    }
    return widest;
}

// Puts up to three items side by side: the logo, the shop's details and the title lines. The logo
// and title have fixed widths, and the shop block takes the rest. Logo bytes that don't decode to
// a picture are passed over, and the row starts with the shop.
PdfBlockPtr headingRow(const Json& sale, const std::optional<QByteArray>& logo, const PdfFontSet& fonts,
                       const InvoiceOptions& options, const Texts& t) {
    std::vector<PdfRowItem> items;
    if (logo) {
        const QImage picture = QImage::fromData(*logo);
        if (!picture.isNull()) {
            // A very wide logo keeps to a third of the page so the shop's name still has room.
            const QSizeF box(kContentWidth / 3, kLogoHeight);
            // The box is 523 / 3, about 174 points, wide and 56 high. The item is made 14 points
            // wider than the fitted picture, to hold the shop's name off it.
            const QSizeF fitted = PdfPicture::fitted(picture.size(), box);
            items.push_back(PdfRowItem{{std::make_shared<PdfPicture>(picture, fitted, PdfAlign::Leading)},
                                       fitted.width() + kLogoSpace,
                                       0});
        }
    }

    const Json& shop = fieldOf(sale, "shop");
    PdfBlocks shopBlock{text(printedText(fieldOf(shop, "name")), PdfTextStyle{18, true, kBlack})};
    for (const char* key : {"address", "header"}) {
        // Skipping empty texts keeps blank paragraphs out of the block.
        const QString s = printedText(fieldOf(shop, key));
        if (!s.isEmpty())
            shopBlock.push_back(text(t.own(s), grey10()));
    }
    const QString taxNumber = printedText(fieldOf(sale, "tax_number"));
    if (!taxNumber.isEmpty())
        shopBlock.push_back(text(mw::tr("Tax no") + ": " + t.own(taxNumber), grey10()));
    items.push_back(PdfRowItem{shopBlock, 0, 1});

    // The lines are gathered with their styles first, because the block's width has to be measured
    // before the row is made; the same pairs then become the paragraphs.
    std::vector<std::pair<QString, PdfTextStyle>> titleLines;
    // Translated before it is put in capitals, since the lookup needs the title as it is written
    // in the options.
    titleLines.emplace_back(mw::tr(options.title).toUpper(), PdfTextStyle{22, true, kTeal});
    const QString invoice = printedText(fieldOf(sale, "invoice"));
    if (!invoice.isEmpty())
        titleLines.emplace_back(t.own(invoice), PdfTextStyle{11, false, kBlack});
    const QString date = invoiceDateText(fieldOf(sale, "date"));
    if (!date.isEmpty())
        titleLines.emplace_back(t.figure(date), grey10());
    if (options.validUntil)
        titleLines.emplace_back(mw::tr("Valid until") + " " + t.figure(*options.validUntil), grey10());
    PdfBlocks titleBlock;
    for (const auto& [s, style] : titleLines)
        titleBlock.push_back(text(s, style, PdfAlign::Trailing));
    // The title block takes the width of its longest line (a little more, so measuring and
    // drawing never disagree about a wrap), at most 45% of the page.
    const qreal titleWidth = qMin(widestText(fonts, titleLines) + 4, kContentWidth * 0.45);
    // The cap is 523 x 0.45 = 235.35 points; a longer line wraps inside it.
    items.push_back(PdfRowItem{titleBlock, titleWidth, 0});
    return std::make_shared<PdfRow>(std::move(items));
}

// Only a null customer becomes "Walk-in customer"; any other value is printed as it is.
PdfBlockPtr customerBar(const Json& sale, const Texts& t) {
    const Json& customer = fieldOf(sale, "customer");
    const QString who = customer.is_null() ? mw::tr("Walk-in customer") : t.own(printedText(customer));
    PdfBlocks servedBy;
    const Json& cashier = fieldOf(sale, "cashier");
    if (!cashier.is_null())
        servedBy.push_back(
            text(mw::tr("Served by") + ": " + t.own(printedText(cashier)), grey10(), PdfAlign::Trailing));
    // Both items have an equal share of the row. The right one stays even when servedBy is empty,
    // so the customer's text keeps to its half.
    auto row = std::make_shared<PdfRow>(
        std::vector<PdfRowItem>{
            PdfRowItem{{text(mw::tr("For") + ": " + who, PdfTextStyle{11, false, kBlack})}, 0, 1},
            PdfRowItem{servedBy, 0, 1}},
        12);
    return std::make_shared<PdfBand>(PdfBlocks{row}, QColor(0xF5, 0xF5, 0xF5), 10);
}

// Joins everything about one line into a single cell with line breaks: "Tea" with the modifiers
// Milk and Sugar and the note "Hot" gives "Tea", "+ Milk, Sugar" and "Hot" under each other. The
// whole text passes through own() once, at the end.
QString itemCell(const Json& line, const Texts& t) {
    QString cell = printedText(fieldOf(line, "name"));
    const Json& modifiers = fieldOf(line, "modifiers");
    if (modifiers.is_array() && !modifiers.empty()) {
        QStringList names;
        for (const Json& m : modifiers)
            names << printedText(fieldOf(m, "name"));
        cell += "\n+ " + names.join(", ");
    }
    const Json& note = fieldOf(line, "note");
    if (!note.is_null())
        cell += "\n" + printedText(note);
    return t.own(cell);
}

PdfBlockPtr linesTable(const Json& sale, const Texts& t) {
    std::vector<QStringList> rows;
    // The cells of each row must follow the order of the headers and column settings below: item,
    // quantity, price, total.
    for (const Json& line : listOf(sale, "lines"))
        rows.push_back({itemCell(line, t), t.figure(formatDecimal(amountOf(line, "quantity"))),
                        t.amount(amountOf(line, "unit_price")), t.amount(amountOf(line, "line_total"))});
    PdfTableStyle style;
    style.header = PdfTextStyle{10, true, kBlack};
    style.headerBackground = QColor(0xEE, 0xEE, 0xEE);
    style.cell = PdfTextStyle{10, false, kBlack};
    style.padding = 5;
    style.ruleWidth = 0.3;
    style.ruleColor = QColor(0xE0, 0xE0, 0xE0);
    style.closingWidth = 0.5;
    style.closingColor = kRuleGrey;
    // Right, unlike Trailing, does not follow the page's direction, so the figures stay at the
    // right of their columns on a right-to-left page too. The column shares are 5, 1, 2 and 2,
    // which gives the item half of the table.
    const PdfTableColumn amount{2, PdfAlign::Right, PdfAlign::Right};
    return std::make_shared<PdfTable>(
        QStringList{mw::tr("Item"), mw::tr("Qty"), mw::tr("Price"), mw::tr("Total")}, std::move(rows), style,
        std::vector<PdfTableColumn>{{5, PdfAlign::Leading, PdfAlign::Leading},
                                    {1, PdfAlign::Right, PdfAlign::Right},
                                    amount,
                                    amount});
}

// The 2 point gaps above and below mean that two neighbouring rows stand 4 points apart. The
// blocks come back as a list for the caller to append.
PdfBlocks totalsRow(const QString& label, double amount, PdfTextStyle style, const Texts& t) {
    auto row = std::make_shared<PdfRow>(
        std::vector<PdfRowItem>{PdfRowItem{{text(label, style)}, 0, 1},
                                PdfRowItem{{text(t.amount(amount), style, PdfAlign::Trailing)}, 0, 1}},
        8);
    return {gap(2), row, gap(2)};
}

// Subtotal and Total are always shown; the rows between them appear only when their amount is not
// 0.
PdfBlockPtr totalsBlock(const Json& sale, const Texts& t) {
    const PdfTextStyle rowStyle{10.5, false, kBlack};
    PdfBlocks block = totalsRow(mw::tr("Subtotal"), amountOf(sale, "subtotal"), rowStyle, t);
    auto add = [&](PdfBlocks rows) { block.insert(block.end(), rows.begin(), rows.end()); };
    const double discount = amountOf(sale, "discount");
    // The map holds the discount as a positive figure, so 8 is negated to print as -8.
    if (discount != 0)
        add(totalsRow(mw::tr("Discount"), -discount, rowStyle, t));
    // The other amounts keep their own sign, so a rounding of -0.02 prints as a deduction.
    for (const auto& [key, label] :
         {std::pair{"service_charge", mw::tr("Service charge")}, std::pair{"tax", mw::tr("Tax")},
          std::pair{"rounding", mw::tr("Rounding")}}) {
        const double value = amountOf(sale, key);
        if (value != 0)
            add(totalsRow(label, value, rowStyle, t));
    }
    block.push_back(std::make_shared<PdfRule>(16, 1, kRuleGrey));
    // Uses invoiceTotal and not the plain "total" field, so that the last figure agrees with the
    // rounding row above it.
    add(totalsRow(mw::tr("Total"), invoiceTotal(sale), PdfTextStyle{13, true, kBlack}, t));
    // Against the trailing edge: the right on a left-to-right page, the left on a right-to-left one.
    return std::make_shared<PdfRow>(
        std::vector<PdfRowItem>{PdfRowItem{{}, 0, 1}, PdfRowItem{block, kTotalsWidth, 0}});
}

// Gives nullptr when the payload can't be encoded, which the caller has to test before adding the
// block.
PdfBlockPtr qrDrawing(const QString& payload) {
    const std::optional<BarcodeSymbol> symbol = encodeQrCode(payload);
    if (!symbol)
        return nullptr;
    // The lambda holds its own copy of the symbol, because painting happens after this function
    // has returned.
    return std::make_shared<PdfDrawing>(
        QSizeF(kQrSide, kQrSide),
        [symbol = *symbol](QPainter& painter, const QRectF& box) { symbol.paint(painter, box, Qt::black); },
        PdfAlign::Left);
}

PdfBlocks paidBy(const Json& sale, const Texts& t) {
    const Json& payments = listOf(sale, "payments");
    // Without payments not even the gap and the heading are returned, so the page ends cleanly
    // after the totals or the QR code.
    if (payments.empty())
        return {};
    PdfBlocks blocks{gap(12), text(mw::tr("Paid by"), PdfTextStyle{10, true, kBlack})};
    for (const Json& payment : payments) {
        const QString method = paymentMethodLabel(printedText(fieldOf(payment, "method")));
        blocks.push_back(text(method + ": " + t.amount(amountOf(payment, "amount")), grey10()));
    }
    return blocks;
}

}  // namespace

// A time ending in Z is turned into the local date first: 22:30Z in a zone three hours ahead is
// 01:30 of the next day, and that day is printed. Other texts are cut at the T, and one without a
// T is returned whole.
QString invoiceDateText(const Json& date) {
    const QString s = printedText(date);
    if (s.endsWith('Z', Qt::CaseInsensitive)) {
        // If the text can't be read as a time, control falls through to the cut at the T.
        if (const auto local = docvalues::localDateTimeOf(date))
            return local->date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    const qsizetype t = s.indexOf('T');
    return t < 0 ? s : s.left(t);
}

// Without rounding the "total" field is the answer and "amount_due" is not looked at. With
// rounding, "amount_due" wins when it is there; otherwise a total of 10.02 with a rounding of
// -0.02 gives 10.00.
double invoiceTotal(const Json& sale) {
    const double rounding = amountOf(sale, "rounding");
    if (rounding == 0)
        return amountOf(sale, "total");
    if (const auto due = docvalues::optionalNumberOf(sale, "amount_due"))
        return *due;
    return amountOf(sale, "total") + rounding;
}

// The fonts must be the ones the document draws with, since headingRow sizes the title block by
// them. The order of the calls is the order on the page.
PdfBlocks invoicePageBody(const Json& sale, const std::optional<QByteArray>& logo, const PdfFontSet& fonts,
                          bool rightToLeft, const InvoiceOptions& options) {
    const Texts t{rightToLeft};
    PdfBlocks body{headingRow(sale, logo, fonts, options, t), gap(18), customerBar(sale, t)};
    // All extras share one paragraph, as "label: value" pairs set apart by four spaces, so they
    // wrap together like running text.
    const Json& extras = listOf(sale, "extras");
    if (!extras.empty()) {
        QStringList parts;
        for (const Json& extra : extras)
            parts << t.own(printedText(fieldOf(extra, "label")) + ": " +
                           printedText(fieldOf(extra, "value")));
        body.push_back(gap(6));
        body.push_back(text(parts.join("    "), grey10()));
    }
    body.push_back(gap(14));
    body.push_back(linesTable(sale, t));
    body.push_back(gap(12));
    body.push_back(totalsBlock(sale, t));
    const QString qr = printedText(fieldOf(sale, "qr"));
    if (!qr.isEmpty()) {
        // The gap is added only once the drawing exists, so a payload that fails to encode leaves
        // no blank space.
        if (PdfBlockPtr drawing = qrDrawing(qr)) {
            body.push_back(gap(14));
            body.push_back(std::move(drawing));
        }
    }
    const PdfBlocks paid = paidBy(sale, t);
    body.insert(body.end(), paid.begin(), paid.end());
    return body;
}

// The shop's footer text is optional, but the gap and the page number come on each page.
PdfBlocks invoicePageFooter(const Json& sale, int page, int pageCount, bool rightToLeft) {
    PdfBlocks footer;
    const QString text = printedText(fieldOf(fieldOf(sale, "shop"), "footer"));
    if (!text.isEmpty())
        footer.push_back(
            std::make_shared<PdfParagraph>(text, PdfTextStyle{9, false, kGrey}, PdfAlign::Center));
    footer.push_back(std::make_shared<PdfGap>(4));
    footer.push_back(std::make_shared<PdfParagraph>(pageNumberText(page, pageCount, Texts{rightToLeft}),
                                                    PdfTextStyle{8, false, kGrey}, PdfAlign::Right));
    return footer;
}

QByteArray buildInvoicePdf(const Json& sale, const std::vector<PdfFont>& scriptFonts,
                           const std::optional<QByteArray>& logo, bool rightToLeft,
                           const InvoiceOptions& options) {
    PdfDocument doc(PdfPageSetup::a4(36), loadSegoeFonts(scriptFonts), rightToLeft);
    const QString invoice = printedText(fieldOf(sale, "invoice"));
    // A map without an invoice number, such as one from quotationMap, gets the title alone.
    doc.setTitle(invoice.isEmpty() ? mw::tr(options.title) : mw::tr(options.title) + " " + invoice);
    // The loop keeps the returned list alive until it ends, so its blocks can be moved into the
    // document.
    for (PdfBlockPtr& block : invoicePageBody(sale, logo, doc.fonts(), rightToLeft, options))
        doc.add(std::move(block));
    // The callback holds a copy of the sale and takes the page count as an argument, as the number
    // of pages depends on the laid-out body.
    doc.setPageFooter([sale, rightToLeft](int page, int count) {
        return invoicePageFooter(sale, page, count, rightToLeft);
    });
    return doc.render();
}

QString invoiceJobName(const Json& sale) {
    return mw::tr("Invoice") + QLatin1Char(' ') + printedText(fieldOf(sale, "invoice"));
}

QString quotationJobName() {
    return mw::tr("Quotation");
}

}  // namespace mw
