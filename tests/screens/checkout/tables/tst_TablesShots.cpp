// Pictures of the dining tables dialog for a person to look at: free and occupied tables in
// two areas, a long table name, and open takeaway and delivery bills; light and dark, English
// and Urdu.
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
    const std::int64_t bread = env.shop().variants.at("Bread Loaf");
    const auto table = [&](const char* name, int seats, const char* area) {
        Json body{{"name", name}, {"seats", seats}};
        if (area)
            body["area"] = area;
        return env.call("POST", "/dining-tables", body)["data"]["id"].get<std::int64_t>();
    };
    const auto bill = [&](Json body, double quantity, double price) {
        body["lines"] = Json::array({Json{{"product_variant_id", bread},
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
    bill(Json{{"table_id", terrace1}}, 14, 87.25);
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
