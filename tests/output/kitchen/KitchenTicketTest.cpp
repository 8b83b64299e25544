// Kitchen tickets from the reply of a send to the kitchen.
#include "output/kitchen/KitchenTicket.h"
#include "output/receipt/ReceiptText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

// The ticket builder is tested here without a backend, on send replies written by hand as JSON.
// This reply is the full example, and later tests use it as it is or overwrite single fields to
// reach one rule at a time. Whole tickets are compared as flattened text lines; where style or one
// field matters, the document's own lines are read for their left text, right text, bold and
// large. Tests that compare the send time fix the time zone before building.
Json tableTicket() {
    return Json::parse(R"({
      "tab_id": 12, "table_name": "T4", "label": "Ignored when there is a table", "order_type": "dine_in",
      "covers": 3, "note": "Birthday table", "round": 3, "sent_at": "2025-03-19T20:30:00.000000Z",
      "sent_by": "Olive Owner",
      "lines": [
        {"product_variant_id": 5, "name": "Burger", "quantity": 2, "unit_price": 8.5, "note": "No onions",
         "sent": false, "modifiers": [{"id": 1, "name": "Extra cheese", "price_delta": 1}, {"name": "Well done"}]},
        {"product_variant_id": 6, "name": "Cola", "quantity": 1.5, "unit_price": 2, "sent": false}
      ]
    })");
}

QStringList textOf(const mw::ReceiptDocument& doc) {
    return doc.toTextLines();
}

}  // namespace

TEST(KitchenTicket, TableTicketForTheCook) {
    mwtest::ZoneGuard zone("UTC");
    const mw::ReceiptDocument doc = mw::buildKitchenTicket(tableTicket(), mw::kitchenTicketLabels());
    // The table name wins over the label. Under the burger its modifiers come before its note,
    // although the reply lists the note first.
    EXPECT_EQ(textOf(doc), (QStringList{
                               QString(16, ' ') + "Table T4",
                               mw::padPair("Dine in", "#12-3"),
                               mw::padPair("2025-03-19", "20:30"),
                               mw::padPair("Guests", "3"),
                               mw::padPair("By", "Olive Owner"),
                               QString(40, '-'),
                               "2 x Burger",
                               "   + Extra cheese",
                               "   + Well done",
                               "   ! No onions",
                               "1.5 x Cola",
                               QString(40, '-'),
                               "Note: Birthday table",
                               QString(40, '-'),
                           }));
    // Collecting every bold line, not just looking up the expected ones, also catches a line that
    // is bold by mistake.
    std::vector<std::pair<QString, bool>> boldLarge;
    for (const auto& line : doc.lines)
        if (line.bold)
            boldLarge.emplace_back(line.text, line.large);
    // The heading and the items are large; the notes are bold at normal size.
    EXPECT_EQ(boldLarge, (std::vector<std::pair<QString, bool>>{{"Table T4", true},
                                                                {"2 x Burger", true},
                                                                {"   ! No onions", false},
                                                                {"1.5 x Cola", true},
                                                                {"Note: Birthday table", false}}));
    EXPECT_FALSE(doc.qr.has_value());
    EXPECT_FALSE(doc.logo.has_value());
}

TEST(KitchenTicket, TakeawayWithoutTableOrLabelAndMissingValues) {
    // A reply with gaps still prints. An unreadable time drops the date line, zero covers drop the
    // guests, a missing round counts as 1, a null name leaves "1 x ", and the quantity "2" given
    // as text prints like a number.
    const Json ticket = Json::parse(R"({
      "tab_id": 7, "table_name": null, "label": null, "order_type": "takeaway", "covers": 0, "note": null,
      "sent_at": "not a time", "sent_by": null,
      "lines": [{"name": null, "quantity": 1, "note": null, "modifiers": null}, {"name": "Fries", "quantity": "2"}]
    })");
    const QStringList text = textOf(mw::buildKitchenTicket(ticket, mw::kitchenTicketLabels()));
    EXPECT_EQ(text, (QStringList{QString(17, ' ') + "Order", mw::padPair("Takeaway", "#7-1"),
                                 QString(40, '-'), "1 x ", "2 x Fries", QString(40, '-')}));
    EXPECT_FALSE(text.join('\n').contains("null"));
}

TEST(KitchenTicket, HeadingSendNumberAndOrderTypeRules) {
    struct Case {
        const char* patch;
        QString heading, typeWord, number;
    };
    // A round of 2.9 is cut to 2, "4" is read from text, and a null round becomes 1. A null tab id
    // leaves the bare "#", and an order type without a word of its own leaves the left side blank.
    for (const Case& c : std::vector<Case>{
             {R"({"table_name": "", "label": "Sara"})", "Sara", "Dine in", "#12-3"},
             {R"({"table_name": null, "label": "", "order_type": "delivery"})", "Order", "Delivery", "#12-3"},
             {R"({"order_type": "retail", "round": 2.9})", "Table T4", "", "#12-2"},
             {R"({"order_type": null, "round": "4"})", "Table T4", "", "#12-4"},
             {R"({"tab_id": null, "round": null})", "Table T4", "Dine in", "#-1"},
         }) {
        Json t = tableTicket();
        // update() writes a null from the patch over the old value and keeps the key, so the null
        // cases really reach the builder as null.
        t.update(Json::parse(c.patch));
        t.erase("sent_at");
        const mw::ReceiptDocument doc = mw::buildKitchenTicket(t, mw::kitchenTicketLabels());
        EXPECT_EQ(doc.lines[0].text, c.heading) << c.patch;
        EXPECT_EQ(doc.lines[1].text, c.typeWord) << c.patch;
        EXPECT_EQ(doc.lines[1].right, c.number) << c.patch;
    }
    Json t = tableTicket();
    t.erase("covers");
    // Lines that are not a list must throw; a ticket without items would look like a valid order
    // to the cook.
    t["lines"] = "damaged";
    EXPECT_THROW(mw::buildKitchenTicket(t, mw::kitchenTicketLabels()), std::runtime_error);
}

TEST(KitchenTicket, SendTimeInLocalTime) {
    // The zone has to be set before the ticket is built. 20:30 UTC plus five hours is 01:30, so
    // the date moves on by a day as well.
    mwtest::ZoneGuard zone("Asia/Karachi");
    const mw::ReceiptDocument doc = mw::buildKitchenTicket(tableTicket(), mw::kitchenTicketLabels());
    EXPECT_EQ(doc.lines[2].text, "2025-03-20");
    EXPECT_EQ(doc.lines[2].right, "01:30");
}
