/*
 * Turns one send into receipt lines from top to bottom: a heading, the order type against the
 * send's number, then the time, guests and sender where known. Rules enclose the items, and a note
 * for the whole send gets a rule of its own before it. Rows without a value are mostly left out,
 * so no caption stands alone on the paper.
 */
#include "output/kitchen/KitchenTicket.h"

#include "core/values/NumberText.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "output/receipt/DocumentValues.h"

namespace mw {

using namespace docvalues;

namespace {

QString orderTypeWord(const KitchenTicketLabels& K, const Json& type) {
    if (type == "dine_in")
        return K.dineIn;
    if (type == "takeaway")
        return K.takeaway;
    if (type == "delivery")
        return K.delivery;
    // An unknown type gives empty text; its row is still printed because the number stands on the
    // right.
    return QString();
}

QString quantityOf(const Json& quantity) {
    // Only real JSON numbers go through the decimal format; a quantity sent as text is printed as
    // it came.
    return quantity.is_number() ? formatDecimal(quantity.get<double>()) : printedText(quantity);
}

}  // namespace

ReceiptDocument buildKitchenTicket(const Json& t, const KitchenTicketLabels& K) {
    // The heading falls back in steps: a table named 5 gives K.table and "5", without one the
    // label is used, and without either K.order.
    QString heading = printedText(fieldOf(t, "table_name"));
    if (!heading.isEmpty())
        heading = K.table + QLatin1Char(' ') + heading;
    else
        heading = printedText(fieldOf(t, "label"));
    if (heading.isEmpty())
        heading = K.order;
    const Json& round = fieldOf(t, "round");
    // A null round counts as the first send, so tab 12 without one prints "#12-1".
    const std::int64_t r = round.is_null() ? 1 : toInt(round);
    const std::int64_t guests = toInt(fieldOf(t, "covers"));

    std::vector<ReceiptLine> lines;
    lines.push_back(ReceiptLine::centered(heading, true, true));
    lines.push_back(ReceiptLine::pair(
        orderTypeWord(K, fieldOf(t, "order_type")),
        QLatin1Char('#') + printedText(fieldOf(t, "tab_id")) + QLatin1Char('-') + QString::number(r)));
    if (const auto when = localDateTimeOf(fieldOf(t, "sent_at")))
        lines.push_back(ReceiptLine::pair(when->toString(QStringLiteral("yyyy-MM-dd")),
                                          when->toString(QStringLiteral("HH:mm"))));
    if (guests > 0)
        lines.push_back(ReceiptLine::pair(K.guests, QString::number(guests)));
    if (const QString by = printedText(fieldOf(t, "sent_by")); !by.isEmpty())
        lines.push_back(ReceiptLine::pair(K.by, by));
    lines.push_back(ReceiptLine::rule());

    for (const Json& line : listOf(t, "lines")) {
        // The left text carries the whole item and the right side stays empty; options and the
        // item's note follow with an indent, so they read as belonging to it.
        lines.push_back(ReceiptLine::pair(quantityOf(fieldOf(line, "quantity")) + QStringLiteral(" x ") +
                                              printedText(fieldOf(line, "name")),
                                          QString(), true, true));
        for (const Json& option : listOf(line, "modifiers"))
            lines.push_back(
                ReceiptLine::pair(QStringLiteral("   + ") + printedText(fieldOf(option, "name"))));
        if (const QString note = printedText(fieldOf(line, "note")); !note.isEmpty())
            lines.push_back(ReceiptLine::pair(QStringLiteral("   ! ") + note, QString(), true));
    }
    if (const QString note = printedText(fieldOf(t, "note")); !note.isEmpty()) {
        lines.push_back(ReceiptLine::rule());
        lines.push_back(ReceiptLine::pair(K.note + QStringLiteral(": ") + note, QString(), true));
    }
    lines.push_back(ReceiptLine::rule());

    ReceiptDocument doc;
    doc.lines = std::move(lines);
    return doc;
}

}  // namespace mw
