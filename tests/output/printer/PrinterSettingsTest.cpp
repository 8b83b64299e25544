// Printer settings as the shop stores them: odd stored texts, the round trip through the
// settings route, the targets they lead to and the loaders that never fail.
#include "app/client/DispatcherApiClient.h"
#include "output/printer/NetworkPrinter.h"
#include "output/printer/PrinterSettings.h"
#include "output/printer/WindowsPrinter.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

using mw::Json;
using mw::PrinterSettings;

namespace {

// Checks how printer settings pass between stored texts, the PrinterSettings record and the
// printer object that target() makes from it. The first tests work on Json maps alone: parsing,
// falling back to defaults, the round trip and the choice of target. The later ones store values
// through the shop's settings route and load them with a client, for the receipt printer under the
// \"printer\" prefix and the kitchen printer under \"kitchen\". Parsing may throw on a field of
// the wrong type, whereas the loaders must answer with the default record.
PrinterSettings record(const char* type, const char* name, const char* host, int port, int paper,
                       const char* mode, bool cut, bool drawer, bool autoprint) {
    PrinterSettings s;
    s.type = type;
    s.name = name;
    s.host = host;
    s.port = port;
    s.paper = paper;
    s.mode = mode;
    s.cut = cut;
    s.drawer = drawer;
    s.autoprint = autoprint;
    return s;
}

}  // namespace

TEST(PrinterSettings, NothingStoredGivesTheDefaultRecordWithoutTarget) {
    // The expected record is spelled out as well as compared with defaults(), so a changed default
    // fails here and cannot pass unnoticed.
    const PrinterSettings s = mw::printerSettingsFrom(Json::object());
    EXPECT_EQ(s, record("none", "", "", 9100, 80, "auto", true, false, false));
    EXPECT_EQ(s, PrinterSettings::defaults());
    EXPECT_FALSE(mw::isPrinterConfigured(s));
    EXPECT_EQ(s.target(), nullptr);
}

TEST(PrinterSettings, OddStoredTextsReadAsTheShopMeantOrFallBack) {
    struct Case {
        const char* key;
        Json value;
        PrinterSettings expected;
    };
    const PrinterSettings d = PrinterSettings::defaults();
    // Copies the defaults and changes one field, so each case also states that the other eight
    // fields keep their defaults.
    auto with = [&](auto change) {
        PrinterSettings s = d;
        change(s);
        return s;
    };
    // Paper accepts 58 with spaces around it, but 57 and \"58.0\" fall back to 80. A port is kept
    // if it is a whole number that fits, even 0 or -3; its range is checked only when
    // NetworkPrinter sends. For the switches, an unknown text means off and not the default:
    // \"yes\" turns cut off although its default is on. Case matters too, so \"TRUE\" leaves the
    // drawer off.
    const std::vector<Case> cases = {
        {"paper", "58", with([](auto& s) { s.paper = 58; })},
        {"paper", " 58 ", with([](auto& s) { s.paper = 58; })},
        {"paper", "57", d},
        {"paper", "", d},
        {"paper", "abc", d},
        {"paper", "58.0", d},
        {"port", "515", with([](auto& s) { s.port = 515; })},
        {"port", " 0 ", with([](auto& s) { s.port = 0; })},
        {"port", "-3", with([](auto& s) { s.port = -3; })},
        {"port", "abc", d},
        {"port", "", d},
        {"port", "99999999999", d},
        {"cut", "0", with([](auto& s) { s.cut = false; })},
        {"cut", "true", d},
        {"cut", "yes", with([](auto& s) { s.cut = false; })},
        {"cut", "", with([](auto& s) { s.cut = false; })},
        {"drawer", "1", with([](auto& s) { s.drawer = true; })},
        {"drawer", "true", with([](auto& s) { s.drawer = true; })},
        {"drawer", "TRUE", d},
        {"autoprint", "1", with([](auto& s) { s.autoprint = true; })},
        {"autoprint", "on", d},
        {"type", " network ", with([](auto& s) { s.type = " network "; })},  // never trimmed
        {"mode", "graphic", with([](auto& s) { s.mode = "graphic"; })},
        {"host", "  ", with([](auto& s) { s.host = "  "; })},
    };
    for (const Case& c : cases) {
        // The same key under the kitchen prefix holds a different text, which must not leak into
        // the record read for the receipt printer.
        const Json settings{{std::string("printer.") + c.key, c.value},
                            {std::string("kitchen.") + c.key, "ignored"}};
        EXPECT_EQ(mw::printerSettingsFrom(settings), c.expected) << c.key << " = " << c.value.dump();
    }
}

TEST(PrinterSettings, ATextFieldHoldingANumberIsRefused) {
    // Unlike an odd text, a value of the wrong Json type does not fall back here. The loaders
    // further down have to absorb this exception.
    EXPECT_THROW(mw::printerSettingsFrom(Json{{"printer.type", 5}}), std::invalid_argument);
    EXPECT_THROW(mw::printerSettingsFrom(Json{{"kitchen.host", Json::array()}}, "kitchen"),
                 std::invalid_argument);
}

TEST(PrinterSettings, SettingsMapHoldsNineKeysInOrderAndReadsBackTheSameRecord) {
    // Every field but the name differs from its default, so a field lost on the way out or back
    // would show.
    const PrinterSettings s = record("network", "", "10.0.0.9", 9101, 58, "text", false, true, true);
    const Json map = s.toSettingsMap("kitchen");
    // Numbers are stored as decimal text and switches as \"1\" or \"0\", the forms that the parser
    // reads back.
    EXPECT_EQ(map, (Json{{"kitchen.type", "network"},
                         {"kitchen.name", ""},
                         {"kitchen.host", "10.0.0.9"},
                         {"kitchen.port", "9101"},
                         {"kitchen.paper", "58"},
                         {"kitchen.mode", "text"},
                         {"kitchen.cut", "0"},
                         {"kitchen.drawer", "1"},
                         {"kitchen.autoprint", "1"}}));
    // The records include ports -1 and 0, since the round trip must keep even values that no
    // printer could use.
    for (const PrinterSettings& r :
         {s, PrinterSettings::defaults(),
          record("windows", "Front desk", "", -1, 80, "graphic", true, true, false),
          record("none", "x", "y", 0, 58, "auto", false, false, true)}) {
        EXPECT_EQ(mw::printerSettingsFrom(r.toSettingsMap("printer"), "printer"), r);
        // A map written for the kitchen holds nothing under the printer prefix, so reading it that
        // way must look like an empty store.
        EXPECT_EQ(mw::printerSettingsFrom(r.toSettingsMap("kitchen"), "printer"),
                  PrinterSettings::defaults());
    }
}

TEST(PrinterSettings, TargetAgreesWithIsConfigured) {
    struct Case {
        const char* type;
        const char* name;
        const char* host;
        bool configured;
    };
    // Windows printers depend on the name alone and network printers on the host alone. A text of
    // spaces counts as filled in, and the type is matched exactly, so \"Network\" is not
    // configured.
    for (const Case& c : std::vector<Case>{{"windows", "", "h", false},
                                           {"windows", "Till", "", true},
                                           {"windows", " ", "", true},
                                           {"network", "Till", "", false},
                                           {"network", "", "  ", true},
                                           {"none", "Till", "h", false},
                                           {"Network", "", "h", false}}) {
        const PrinterSettings s = record(c.type, c.name, c.host, 9200, 80, "auto", true, false, false);
        EXPECT_EQ(mw::isPrinterConfigured(s), c.configured) << c.type << "/" << c.name << "/" << c.host;
        // target() must return null exactly when isPrinterConfigured says no, so a caller may rely
        // on either check.
        EXPECT_EQ(s.target() != nullptr, c.configured) << c.type << "/" << c.name << "/" << c.host;
    }
    // The cast gives null if target() built another kind of printer, so the pointer is asserted
    // before it is used.
    const auto windows = std::dynamic_pointer_cast<mw::WindowsPrinter>(
        record("windows", "Till", "h", 1, 80, "auto", true, false, false).target());
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->name(), "Till");
    const auto network = std::dynamic_pointer_cast<mw::NetworkPrinter>(
        record("network", "Till", "10.1.1.1", 9200, 80, "auto", true, false, false).target());
    ASSERT_TRUE(network);
    EXPECT_EQ(network->host(), "10.1.1.1");
    EXPECT_EQ(network->port(), 9200);
    // The settings hold no timeout, so this is the value the printer gets without being told one.
    EXPECT_EQ(network->connectTimeoutMs(), 5000);
}

TEST(PrinterSettings, WithoutDrawerKeepsEverythingElse) {
    // The drawer starts switched on; otherwise a function that changed nothing would pass as well.
    const PrinterSettings s = record("network", "n", "h", 1, 58, "text", false, true, true);
    PrinterSettings expected = s;
    expected.drawer = false;
    EXPECT_EQ(mw::withoutDrawer(s), expected);
}

// Adds to the shop fixture a way to store settings as the owner and a client signed in as the
// owner. The token has to be set on the fixture's api object before the client is built from it.
class PrinterSettingsLoading : public mwtest::ShopFixture {
  protected:
    void store(const Json& values) { asOwner("PUT", "/app-settings", Json{{"values", values}}); }
    mw::DispatcherApiClient client() {
        api->token = owner;
        return mw::DispatcherApiClient(*api);
    }
};

TEST_F(PrinterSettingsLoading, SavedSettingsComeBackThroughTheSettingsRoute) {
    const PrinterSettings receipt =
        record("network", "", "192.168.1.50", 9100, 58, "graphic", false, true, true);
    const PrinterSettings kitchen = record("windows", "Kitchen", "", 9100, 80, "text", true, false, false);
    // The two maps are stored by separate requests, and the second must leave the first in place,
    // because both printers are read back afterwards.
    store(receipt.toSettingsMap("printer"));
    store(kitchen.toSettingsMap("kitchen"));
    auto api = client();
    EXPECT_EQ(mw::loadPrinterSettings(mw::appSettingsReply(api)), receipt);
    EXPECT_EQ(mw::loadPrinterSettings(mw::appSettingsReply(api), "kitchen"), kitchen);
    // The kitchen has a usable printer of its own here, so the kitchen loader must not fall back
    // to the receipt printer.
    EXPECT_EQ(mw::loadKitchenPrinterSettings(mw::appSettingsReply(api)), kitchen);
}

TEST_F(PrinterSettingsLoading, KitchenWithoutAUsablePrinterFallsBackToTheReceiptPrinter) {
    const PrinterSettings receipt = record("windows", "Front", "", 9100, 80, "auto", true, true, false);
    store(receipt.toSettingsMap("printer"));
    // A network type without a host is not configured, which triggers the fallback. The paper
    // width is stored to tell the kitchen's own record (58) from the receipt printer's (80).
    store(Json{{"kitchen.type", "network"}, {"kitchen.paper", "58"}});  // no host
    auto api = client();
    EXPECT_EQ(mw::loadKitchenPrinterSettings(mw::appSettingsReply(api)), receipt);
    EXPECT_EQ(mw::loadPrinterSettings(mw::appSettingsReply(api), "kitchen").paper,
              58);  // the settings page sees its own
}

TEST_F(PrinterSettingsLoading, FailuresGiveTheDefaultRecordAndNeverThrow) {
    // A usable printer is stored on purpose: getting the defaults below then proves that the
    // failed request was absorbed, not that the shop had no settings.
    store(Json{{"printer.type", "windows"}, {"printer.name", "Front"}});
    auto signedOut = client();
    signedOut.setToken(std::nullopt);
    EXPECT_EQ(mw::loadPrinterSettings(mw::appSettingsReply(signedOut)), PrinterSettings::defaults());
    EXPECT_EQ(mw::loadKitchenPrinterSettings(mw::appSettingsReply(signedOut)), PrinterSettings::defaults());

    // A reply without a settings map, or with a text field that is not text.
    struct Canned : mw::DispatcherApiClient {
        using DispatcherApiClient::DispatcherApiClient;
        Json reply;
        // Ignores the path and makes no request, so the loaders see exactly the reply set by the
        // loop.
        Json get(const std::string&) override { return reply; }
    } canned(*api);
    // The last reply has a valid type beside a name that is a number. The whole record must become
    // the default one, not a half-read one that keeps \"windows\".
    for (const Json& reply : {Json{{"data", "nope"}}, Json::object(), Json::array(),
                              Json{{"data", {{"printer.type", "windows"}, {"printer.name", 7}}}}}) {
        canned.reply = reply;
        EXPECT_EQ(mw::loadPrinterSettings(mw::appSettingsReply(canned)), PrinterSettings::defaults())
            << reply.dump();
        EXPECT_EQ(mw::loadKitchenPrinterSettings(mw::appSettingsReply(canned)), PrinterSettings::defaults())
            << reply.dump();
    }
}
