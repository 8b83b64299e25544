// Kitchen tickets from the real send route: what the cook reads, and the printer job it becomes.
#include "backend/sales/tables/TablesFixture.h"
#include "output/escpos/EscPosJobs.h"
#include "output/kitchen/KitchenTicket.h"
#include "output/receipt/ReceiptText.h"
#include "output/support/EscPosDecoder.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

// These tests join the real send route to the ticket builder: a tab is opened and sent through the
// API, and the reply goes straight into buildKitchenTicket. The first test follows one tab through
// two sends, so its steps depend on each other and on the clock being moved between them. The
// second covers a tab with neither table nor label. Expected text is laid out in 40 columns, while
// the printer job is checked at 48.
class KitchenTicketRoute : public mwtest::TablesFixture {
  protected:
    mwtest::FixedClock clock{"2026-03-01 18:30:00"};
    mwtest::ZoneGuard zone{"Asia/Karachi"};
};

TEST_F(KitchenTicketRoute, EachSendBuildsItsOwnTicket) {
    const Json table = makeTable("T4");
    Json burger = line("Burger", 2, "8.50", {{"note", "No onions"}});
    burger["modifiers"] = Json::array({Json{{"id", 1}, {"name", "Extra cheese"}, {"price_delta", 1}}});
    const Json tab = openTab(Json{{"table_id", table["id"]},
                                  {"covers", 2},
                                  {"note", "Birthday"},
                                  {"lines", Json::array({burger, line("Cola", 1.5, 2)})}});
    const std::string number = "#" + tab["id"].dump();

    // The clock moves after the tab is opened, so the ticket must show the time of the send. 19:05
    // UTC is 00:05 the next day in Karachi; the opening time, 18:30, would have given 23:30 on 1
    // March.
    clock.set("2026-03-01 19:05:00");
    const Json first = asOwner("POST", tabPath(tab, "/send"))["data"];
    const mw::ReceiptDocument doc = mw::buildKitchenTicket(first, mw::kitchenTicketLabels());
    // The heading is centred in 40 columns: "Table T4" has 8 characters, so (40 - 8) / 2 = 16
    // blanks stand before it.
    EXPECT_EQ(doc.toTextLines(),
              (QStringList{QString(16, ' ') + "Table T4",
                           mw::padPair("Dine in", QString::fromStdString(number + "-1")),
                           mw::padPair("2026-03-02", "00:05"),  // local time in Karachi
                           mw::padPair("Guests", "2"), mw::padPair("By", "Olive Owner"), QString(40, '-'),
                           "2 x Burger", "   + Extra cheese", "   ! No onions", "1.5 x Cola",
                           QString(40, '-'), "Note: Birthday", QString(40, '-')}));

    // On an 80 mm kitchen printer with a drawer: never a pulse, item lines big and bold.
    mw::PrinterSettings kitchen;
    kitchen.type = "network";
    kitchen.host = "127.0.0.1";
    kitchen.drawer = true;
    const mwtest::EscPosJob job =
        mwtest::decodeEscPos(mw::toEscPosText(doc, mw::withoutDrawer(kitchen), false));
    ASSERT_TRUE(job.ok()) << job.error.toStdString();
    EXPECT_TRUE(job.only("drawer").empty());
    EXPECT_EQ(job.lines[6], "2 x Burger");
    // The same pair is stretched to 48 columns here: 7 go to "Dine in", 2 to "-1" and the rest to
    // the number and the gap. With "#5" the gap is 48 - 7 - 2 - 2 = 37 blanks.
    EXPECT_EQ(job.lines[1], QString::fromStdString("Dine in" + std::string(48 - 7 - number.size() - 2, ' ') +
                                                   number + "-1"));

    // A line added later goes alone in the second round.
    Json lines = asOwner("GET", tabPath(tab))["data"]["lines"];
    // The update carries the whole list, so the lines already sent go back as the server returned
    // them, with the new one behind them.
    lines.push_back(line("Soup", 1, "4.25"));
    asOwner("PUT", tabPath(tab), Json{{"table_id", table["id"]}, {"covers", 2}, {"lines", lines}});
    const Json second = asOwner("POST", tabPath(tab, "/send"))["data"];
    const QStringList text = mw::buildKitchenTicket(second, mw::kitchenTicketLabels()).toTextLines();
    EXPECT_EQ(text[1], mw::padPair("Dine in", QString::fromStdString(number + "-2")));
    // Item lines are found by " x "; joining them makes a repeated line visible, as in "2 x
    // Burger|1 x Soup".
    EXPECT_EQ(text.filter(" x ").join('|'), "1 x Soup");
    EXPECT_TRUE(text.filter("Note").isEmpty());
}

TEST_F(KitchenTicketRoute, TakeawayWithoutLabelIsAnOrder) {
    const Json tab = openTab(Json{{"lines", Json::array({line("Fries", 3, 2)})}});
    const Json ticket = asOwner("POST", tabPath(tab, "/send"))["data"];
    const QStringList text = mw::buildKitchenTicket(ticket, mw::kitchenTicketLabels()).toTextLines();
    // "Order" has 5 characters, and (40 - 5) / 2 rounds down to 17 blanks.
    EXPECT_EQ(text[0], QString(17, ' ') + "Order");
    EXPECT_EQ(text[1], mw::padPair("Takeaway", QString::fromStdString("#" + tab["id"].dump() + "-1")));
    EXPECT_TRUE(text.filter("Guests").isEmpty());
    EXPECT_FALSE(text.join('\n').contains("null"));
}

}  // namespace
