// A send of an open bill reaching the kitchen's printer over the network: what arrives is the
// ticket of that send, and never a drawer pulse.
#include "app/client/DispatcherApiClient.h"
#include "backend/sales/tables/TablesFixture.h"
#include "i18n/Translation.h"
#include "output/kitchen/KitchenTicketPrinting.h"
#include "output/printer/PrintError.h"
#include "output/receipt/ReceiptText.h"
#include "output/support/EscPosDecoder.h"
#include "output/support/LoopbackListener.h"
#include "support/GuiTestApp.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

// Each test opens a tab through the backend's API, posts its send, and treats the "data" of that
// reply as the ticket. In the network tests the printer settings make a round trip: storePrinter
// saves them under a prefix, loadedKitchenPrinter reads them back, and the job is built from what
// came back. The bytes are then decoded into text lines, cuts, drawer pulses and pictures. A test
// has to store its printers before it loads them, and start a listener reading before it sends.
class KitchenTicketPrinting : public mwtest::TablesFixture {
  protected:
    // Stores the printer under the prefix the way the settings page does.
    void storePrinter(const std::string& prefix, int port, bool drawer) {
        mw::PrinterSettings s;
        s.type = "network";
        s.host = "127.0.0.1";
        s.port = port;
        s.drawer = drawer;
        // The prefix alone tells the two printers apart: "printer" is the receipt printer and
        // "kitchen" the kitchen's own.
        asOwner("PUT", "/app-settings", Json{{"values", s.toSettingsMap(prefix)}});
    }
    mw::PrinterSettings loadedKitchenPrinter() {
        // The settings request goes out through this shared api object, so the owner's token has
        // to be in place before appSettingsReply runs.
        api->token = owner;
        mw::DispatcherApiClient client(*api);
        return mw::loadKitchenPrinterSettings(mw::appSettingsReply(client));
    }

    mwtest::FixedClock clock{"2026-03-01 18:30:00"};
};

TEST_F(KitchenTicketPrinting, TicketArrivesOnTheKitchenPrinterWithoutADrawerPulse) {
    mw::testing::LoopbackListener kitchen;
    mw::testing::LoopbackListener till;
    // Both printers exist and both have a drawer, so a ticket sent to the wrong port would not
    // reach the kitchen listener, and a missing pulse cannot come from the setting being off.
    storePrinter("printer", till.port(), true);
    storePrinter("kitchen", kitchen.port(), true);

    Json burger = line("Burger", 2, "8.50", {{"note", "No onions"}});
    const Json tab = openTab(Json{{"table_id", makeTable("T4")["id"]}, {"lines", Json::array({burger})}});
    const Json ticket = asOwner("POST", tabPath(tab, "/send"))["data"];

    // Reading starts before send() connects; get() then hands over the bytes of that one
    // connection.
    auto arrived = kitchen.readOneConnection();
    mw::kitchenTicketPrintJob(ticket, loadedKitchenPrinter()).send();
    const mwtest::EscPosJob job = mwtest::decodeEscPos(arrived.get());
    ASSERT_TRUE(job.ok()) << job.error.toStdString();
    EXPECT_TRUE(job.only("drawer").empty());
    EXPECT_EQ(job.only("cut").size(), 1u);
    ASSERT_GE(job.lines.size(), 1);
    EXPECT_EQ(job.lines[0].trimmed(), "Table T4");
    EXPECT_TRUE(job.lines.contains("2 x Burger"));
    EXPECT_TRUE(job.lines.contains("   ! No onions"));
}

TEST_F(KitchenTicketPrinting, WithoutAKitchenPrinterTheReceiptPrinterTakesTheTicket) {
    mw::testing::LoopbackListener till;
    // Nothing is stored under "kitchen", so loadedKitchenPrinter has to fall back to these
    // settings.
    storePrinter("printer", till.port(), true);
    const Json tab = openTab(Json{{"label", "Pick-up 7"}, {"lines", Json::array({line("Fries", 3, 2)})}});
    const Json ticket = asOwner("POST", tabPath(tab, "/send"))["data"];

    auto arrived = till.readOneConnection();
    mw::kitchenTicketPrintJob(ticket, loadedKitchenPrinter()).send();
    const mwtest::EscPosJob job = mwtest::decodeEscPos(arrived.get());
    ASSERT_TRUE(job.ok()) << job.error.toStdString();
    EXPECT_TRUE(job.only("drawer").empty());
    // value(0) gives an empty string for an empty list, so a blank job fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(job.lines.value(0).trimmed(), "Pick-up 7");
    EXPECT_TRUE(job.lines.contains("3 x Fries"));
}

TEST_F(KitchenTicketPrinting, NoPrinterAtAllIsNamedInTheError) {
    const Json tab = openTab(Json{{"lines", Json::array({line("Fries", 1, 2)})}});
    const Json ticket = asOwner("POST", tabPath(tab, "/send"))["data"];
    try {
        mw::kitchenTicketPrintJob(ticket, loadedKitchenPrinter()).send();
        // Reached when send() returns without throwing, which would hide the missing printer from
        // the user.
        ADD_FAILURE() << "no error";
    } catch (const mw::PrintError& e) {
        EXPECT_EQ(e.message(), "No kitchen printer is set up. Choose one in Settings.");
    }
}

TEST_F(KitchenTicketPrinting, InUrduTheTicketIsAPictureAndStillNoDrawerPulse) {
    mwtest::guiApp();
    const Json tab =
        openTab(Json{{"table_id", makeTable("T9")["id"]}, {"lines", Json::array({line("Burger", 1, 5)})}});
    const Json ticket = asOwner("POST", tabPath(tab, "/send"))["data"];
    mw::PrinterSettings kitchen;
    kitchen.type = "network";
    kitchen.host = "127.0.0.1";
    kitchen.drawer = true;
    // Text mode is asked for on purpose: the Urdu ticket has to become a picture in spite of it.
    kitchen.mode = "text";
    mw::applyUiLanguage("ur");
    const mwtest::EscPosJob job = mwtest::decodeEscPos(mw::kitchenTicketJob(ticket, kitchen));
    // The language is global, so English returns before the first ASSERT; a failing ASSERT leaves
    // the test at once and would pass Urdu on to later tests.
    mw::applyUiLanguage("en");
    ASSERT_TRUE(job.ok()) << job.error.toStdString();
    EXPECT_TRUE(job.lines.isEmpty());
    ASSERT_EQ(job.pictures.size(), 1u);
    EXPECT_EQ(job.pictures[0].width(), 576);
    EXPECT_TRUE(job.only("drawer").empty());
    EXPECT_EQ(job.only("cut").size(), 1u);
}

}  // namespace
