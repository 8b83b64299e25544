/*
 * Turns receipt data into the lines of a document, from the shop's head through the items and
 * totals to the footer. The order of the push_back calls is the order on paper. Values come
 * through the docvalues readers, words from the caller's labels and amounts through the current
 * money format. Totals are taken from the data as they stand, not added up from the items.
 */
#include "output/receipt/ReceiptBuilder.h"

#include "core/values/NumberText.h"
#include "i18n/MoneyFormat.h"
#include "output/receipt/DocumentValues.h"

namespace mw {

using namespace docvalues;

namespace {

QString money(double amount) {
    return MoneyFormat::current().format(amount);
}

// A key without a translated name is printed itself with blanks for underscores: "bank_transfer"
// becomes "bank transfer".
QString methodName(const ReceiptLabels& labels, const Json& method) {
    const QString key = printedText(method);
    const auto it = labels.methodNames.constFind(key);
    if (it != labels.methodNames.constEnd())
        return *it;
    return QString(key).replace(QLatin1Char('_'), QLatin1Char(' '));
}

}  // namespace

ReceiptDocument buildReceipt(const Json& data, const ReceiptLabels& L) {
    // Data without a type compares unequal and is built as a sale.
    const bool isReturn = fieldOf(data, "type") == "return";
    const Json& shop = fieldOf(data, "shop");
    std::vector<ReceiptLine> lines;

    lines.push_back(ReceiptLine::centered(printedText(fieldOf(shop, "name")), true, true));
    // Optional head texts are trimmed first, so one made of blanks takes no line. The shop's name
    // above has no such check and keeps its line even when empty.
    if (const QString address = trimmedText(fieldOf(shop, "address")); !address.isEmpty())
        lines.push_back(ReceiptLine::centered(address));
    if (const QString taxNumber = trimmedText(fieldOf(data, "tax_number")); !taxNumber.isEmpty())
        lines.push_back(ReceiptLine::centered(L.taxNumber + QStringLiteral(": ") + taxNumber));
    if (const QString header = trimmedText(fieldOf(shop, "header")); !header.isEmpty())
        lines.push_back(ReceiptLine::centered(header));
    lines.push_back(ReceiptLine::rule());

    lines.push_back(ReceiptLine::centered(isReturn ? L.returnTitle : L.saleTitle, true));
    lines.push_back(ReceiptLine::pair(L.invoice, printedText(fieldOf(data, "invoice"))));
    // A date that does not read leaves its line out; the receipt is still built.
    if (const auto when = localDateTimeOf(fieldOf(data, "date")))
        lines.push_back(ReceiptLine::pair(L.date, when->toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    // Here only null or absent drops the line: an empty text still prints its label.
    if (const Json& cashier = fieldOf(data, "cashier"); !cashier.is_null())
        lines.push_back(ReceiptLine::pair(L.cashier, printedText(cashier)));
    if (const Json& customer = fieldOf(data, "customer"); !customer.is_null())
        lines.push_back(ReceiptLine::pair(L.customer, printedText(customer)));
    if (const Json& reason = fieldOf(data, "reason"); isReturn && !reason.is_null())
        lines.push_back(ReceiptLine::pair(L.reason, printedText(reason)));
    for (const Json& extra : listOf(data, "extras"))
        lines.push_back(
            ReceiptLine::pair(printedText(fieldOf(extra, "label")), printedText(fieldOf(extra, "value"))));
    lines.push_back(ReceiptLine::rule());

    for (const Json& line : listOf(data, "lines")) {
        lines.push_back(ReceiptLine::pair(printedText(fieldOf(line, "name"))));
        // Quantity, unit price and line total must all be numbers, or numberOf throws and no
        // receipt is made. The name has a line of its own above, so the amount shares its line
        // only with the calculation.
        lines.push_back(
            ReceiptLine::amountPair(QStringLiteral("  ") + formatDecimal(numberOf(line, "quantity")) +
                                        QStringLiteral(" x ") + money(numberOf(line, "unit_price")),
                                    money(numberOf(line, "line_total"))));
        // The leading blanks do more than set the line in: wrapText repeats them on the following
        // lines when a long modifier or note wraps.
        for (const Json& option : listOf(line, "modifiers"))
            lines.push_back(
                ReceiptLine::pair(QStringLiteral("    + ") + printedText(fieldOf(option, "name"))));
        if (const QString note = trimmedText(fieldOf(line, "note")); !note.isEmpty())
            lines.push_back(ReceiptLine::pair(QStringLiteral("  ") + note));
    }
    lines.push_back(ReceiptLine::rule());

    lines.push_back(ReceiptLine::amountPair(L.subtotal, money(numberOf(data, "subtotal"))));
    // Discount and tax must be present as numbers, with 0 for none, and print only above zero.
    // Service charge and rounding may be absent, but once given they print whatever their value,
    // so a rounding of 0 or below still gets its line.
    if (const double discount = numberOf(data, "discount"); discount > 0)
        lines.push_back(ReceiptLine::amountPair(L.discount, QStringLiteral("-") + money(discount)));
    if (const double tax = numberOf(data, "tax"); tax > 0)
        lines.push_back(ReceiptLine::amountPair(L.tax, money(tax)));
    if (const auto service = optionalNumberOf(data, "service_charge"))
        lines.push_back(ReceiptLine::amountPair(L.serviceCharge, money(*service)));
    if (const auto rounding = optionalNumberOf(data, "rounding"))
        lines.push_back(ReceiptLine::amountPair(L.rounding, money(*rounding)));
    // The argument of value_or is evaluated in any case, so total must be a number even when
    // amount_due replaces it.
    const double due = optionalNumberOf(data, "amount_due").value_or(numberOf(data, "total"));
    lines.push_back(ReceiptLine::amountPair(isReturn ? L.refund : L.total, money(due), true, true));

    // A return has no payment part: after the refund come just the closing rule and the footer.
    if (!isReturn) {
        lines.push_back(ReceiptLine::rule());
        for (const Json& payment : listOf(data, "payments")) {
            // The amount handed over goes before the amount paid, so that it agrees with the
            // change below: 50 tendered for 42.50 prints 50, and the data's change of 7.50
            // follows.
            const auto tendered = optionalNumberOf(payment, "tendered");
            lines.push_back(
                ReceiptLine::amountPair(methodName(L, fieldOf(payment, "method")),
                                        money(tendered ? *tendered : numberOf(payment, "amount"))));
        }
        if (const auto change = optionalNumberOf(data, "change"); change && *change > 0)
            lines.push_back(ReceiptLine::amountPair(L.change, money(*change)));
        if (const Json& points = fieldOf(data, "loyalty_points"); !points.is_null())
            lines.push_back(ReceiptLine::pair(L.pointsBalance, printedText(points)));
    }
    lines.push_back(ReceiptLine::rule());
    const QString footer = trimmedText(fieldOf(shop, "footer"));
    lines.push_back(ReceiptLine::centered(footer.isEmpty() ? L.thanks : footer));

    ReceiptDocument doc;
    doc.lines = std::move(lines);
    // Set only for a text that is not blank, so a qr that holds a value is never empty here.
    if (const QString qr = trimmedText(fieldOf(data, "qr")); !qr.isEmpty())
        doc.qr = qr;
    return doc;
}

// Unlike buildReceipt this does not throw on payments of a wrong type; it answers false. The key
// must be exactly "cash".
bool hasCashPayment(const Json& data) {
    const Json& payments = fieldOf(data, "payments");
    if (!payments.is_array())
        return false;
    for (const Json& p : payments)
        if (fieldOf(p, "method") == "cash")
            return true;
    return false;
}

}  // namespace mw
