// Pictures of the dining tables dialog for a person to look at: free and occupied tables in
// two areas, a long table name, a bill of seven digits, and open takeaway and delivery bills;
// light and dark, English and Urdu.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "i18n/Translation.h"
#include "screens/checkout/tables/TablesScreen.h"

#include <QtTest>

using mw::Json;

class TablesShots : public QObject {
    Q_OBJECT

  private slots:
    void tables_data() { mwtest::addLookRows(); }
    void tables();
};

void TablesShots::tables() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    mwtest::ScreenTestEnv env({.modules = {"tables"}});
    // The tiles show each bill as the sale prices it: catalogue prices, tax, the service charge.
    env.db().execute("UPDATE tenants SET default_tax_rate = 16");
    env.setAppSettings(Json{{"sales.service_percent", "10"}});
    env.addProduct({"Wedding Catering", 124500, "Kitchen", "", "WED-1", 50});
    const std::int64_t bread = env.shop().variants.at("Bread Loaf");
    const std::int64_t feast = env.shop().variants.at("Wedding Catering");
    const auto table = [&](const char* name, int seats, const char* area) {
        Json body{{"name", name}, {"seats", seats}};
        if (area)
            body["area"] = area;
        return env.call("POST", "/dining-tables", body)["data"]["id"].get<std::int64_t>();
    };
    const auto bill = [&](Json body, double quantity, double price, std::int64_t variant = 0) {
        body["lines"] = Json::array({Json{{"product_variant_id", variant ? variant : bread},
                                          {"name", "Bread Loaf"},
                                          {"quantity", quantity},
                                          {"unit_price", price}}});
        env.call("POST", "/tabs", body);
    };
    table("Bar 1", 2, nullptr);
    const std::int64_t hall1 = table("Hall 1", 4, "Main hall");
    table("Hall 2", 4, "Main hall");
    table("Hall 3 by the big window", 8, "Main hall");
    const std::int64_t terrace1 = table("Terrace 1", 4, "Terrace");
    table("Terrace 2", 2, "Terrace");
    bill(Json{{"table_id", hall1}}, 3, 12.5);
    bill(Json{{"table_id", terrace1}}, 14, 124500, feast);
    bill(Json{{"label", "Takeaway #1"}, {"order_type", "takeaway"}}, 2, 4.5);
    env.signInAs("cashier");
    const mwtest::Look look = mwtest::fetchLook();
    // A bill started at this till carries its label in the cashier's language.
    bill(Json{{"label", (mw::tr("Delivery") + " #2").toStdString()}, {"order_type", "delivery"}}, 1, 18);

    mw::TablesScreen dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY(!dialog.state().loading);
    // The test screen is shorter than a till's: let the dialog have the height it asks for.
    dialog.resize(dialog.sizeHint());
    QVERIFY(!mwtest::saveScreenshot(&dialog, "tables", "tables", look).isEmpty());
}

MIRROWEN_QTEST_MAIN(TablesShots)
#include "tst_TablesShots.moc"
