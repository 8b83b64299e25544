// The selling rules card against the real backend: stored numbers as the fields show them,
// what Save stores (real numbers, removals, the loyalty keys only with the feature), and a load
// that failed: no form to save, so the stored cash rounding stays until Retry has loaded.
#include "screens/settings/SettingsTestSupport.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "screens/settings/pages/sellingrules/SellingRulesScreen.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

using mw::Json;

namespace {

// The shop's decimal separator in place of the point.
QString shown(mwtest::ScreenTestEnv& env, QString text) {
    // The text is taken by value, so the caller's string stays as it was. "0.05" comes back as
    // "0,05" when the environment runs with a decimal comma and unchanged otherwise.
    return env.commaDecimal() ? text.replace('.', ',') : text;
}

// Old snacks are cleared before the click, so the text returned belongs to this Save and not to an
// earlier one. Success and failure both come back as text for the caller to compare.
QString saveRules(mw::SellingRulesScreen& page) {
    mwtest::clearSnacks(&page);
    mwtest::click(&page, "sellingRulesSave");
    return mwtest::nextSnack(&page);
}

}  // namespace

class SellingRulesTest : public QObject {
    Q_OBJECT

  private slots:
    void showsAndStoresTheRules();
    void loyaltyKeysGoOnlyWithTheFeature();
    void aFailedLoadNeverSavesAnEmptyForm();
};

void SellingRulesTest::showsAndStoresTheRules() {
    mwtest::ScreenTestEnv env({.modules = {"service_charge", "loyalty", "promotions"}, .seedCatalog = false});
    // Settings are stored as strings, and they must be in place before the page is built, because
    // the first checks read what its load brought in.
    env.setAppSettings(Json{{"sales.cash_rounding", "0.05"},
                            {"sales.service_percent", "10.0"},
                            {"loyalty.enabled", "1"},
                            {"loyalty.earn_per", "0"},
                            {"loyalty.point_value", "0.50"}});
    env.signInAs("owner");
    mw::SellingRulesScreen page;
    page.show();
    QVERIFY(mwtest::pageLoaded(page.page()));
    QCOMPARE(mwtest::fieldEdit(&page, "cashRounding")->text(), shown(env, "0.05"));
    // The stored "10.0" loses its empty decimal in the field.
    QCOMPARE(mwtest::fieldEdit(&page, "servicePercent")->text(), QStringLiteral("10"));
    // A stored zero reads as an empty field, not as "0".
    QCOMPARE(mwtest::fieldEdit(&page, "earnPer")->text(), QString());
    QCOMPARE(mwtest::fieldEdit(&page, "pointValue")->text(), QStringLiteral("0.50"));
    QVERIFY(mwtest::child<QCheckBox>(&page, "loyaltyEnabled")->isChecked());
    QVERIFY(mwtest::child<QPushButton>(&page, "sellingPromotions")->isVisible());

    // A negative percent does not stop the Save. It ends with the key removed from the stored
    // settings, as the check for sales.service_percent below shows.
    mwtest::retype(mwtest::fieldEdit(&page, "servicePercent"), "-2");
    mwtest::retype(mwtest::fieldEdit(&page, "earnPer"), "10");
    mwtest::retype(mwtest::fieldEdit(&page, "cashRounding"), env.commaDecimal() ? "0,1" : "0.1");
    QCOMPARE(saveRules(page), QStringLiteral("Settings saved."));
    // Read back from the backend and not from the form, so the checks cover what was really
    // stored.
    const Json after = mwtest::storedAppSettings(env);
    QVERIFY(!after.contains("sales.service_percent"));
    QCOMPARE(after["sales.cash_rounding"], Json("0.1"));
    // Numbers are stored in their real form: the typed "10" becomes "10.0", and the point value
    // nobody touched goes from "0.50" to "0.5".
    QCOMPARE(after["loyalty.earn_per"], Json("10.0"));
    QCOMPARE(after["loyalty.point_value"], Json("0.5"));
    QCOMPARE(after["loyalty.enabled"], Json("1"));

    // With the switch off the two numbers hide and are sent again as they stand.
    mwtest::click(&page, "loyaltyEnabled");
    QVERIFY(!mwtest::fieldEdit(&page, "earnPer")->isVisible());
    // Zero rounding means no rounding: the key is removed, where the loyalty switch below is kept
    // as "0".
    mwtest::retype(mwtest::fieldEdit(&page, "cashRounding"), "0");
    QCOMPARE(saveRules(page), QStringLiteral("Settings saved."));
    QCOMPARE(mwtest::storedAppSettings(env)["loyalty.enabled"], Json("0"));
    QCOMPARE(mwtest::storedAppSettings(env)["loyalty.earn_per"], Json("10.0"));
    QVERIFY(!mwtest::storedAppSettings(env).contains("sales.cash_rounding"));
}

void SellingRulesTest::loyaltyKeysGoOnlyWithTheFeature() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    // With no modules on, the page has only the cash rounding to show, though a service percent is
    // stored.
    env.setModules({});
    env.setAppSettings(Json{{"sales.service_percent", "5.0"}, {"sales.cash_rounding", "10.0"}});
    env.signInAs("owner");
    mw::SellingRulesScreen page;
    page.show();
    QVERIFY(mwtest::pageLoaded(page.page()));
    QCOMPARE(mwtest::fieldEdit(&page, "cashRounding")->text(), QStringLiteral("10"));
    QVERIFY(!mwtest::fieldEdit(&page, "servicePercent")->isVisible());
    QVERIFY(!mwtest::child<QWidget>(&page, "sellingLoyalty")->isVisible());
    QVERIFY(!mwtest::child<QPushButton>(&page, "sellingPromotions")->isVisible());
    // The stored service percent of 5.0 stays out of the values because its field is hidden. The
    // extra parentheses keep the commas of the braces from splitting the macro's arguments.
    QCOMPARE(page.values(), (Json{{"sales.cash_rounding", "10.0"}}));
    // Switching the feature on elsewhere shows its fields at once.
    env.setModules({"loyalty"});
    QVERIFY(mwtest::child<QWidget>(&page, "sellingLoyalty")->isVisible());

    // Entries are written as method and path. Only the PUT fails, so the page stays loaded, and
    // the form must keep its 10 for another try.
    env.calls().failing = {"PUT /app-settings"};
    QCOMPARE(saveRules(page), QStringLiteral("connection lost"));
    QCOMPARE(mwtest::fieldEdit(&page, "cashRounding")->text(), QStringLiteral("10"));
}

void SellingRulesTest::aFailedLoadNeverSavesAnEmptyForm() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.setAppSettings(Json{{"sales.cash_rounding", "0.05"}});
    env.signInAs("owner");
    // Set before the page exists, so that its first load is the one that fails.
    env.calls().failing = {"GET /app-settings"};
    mw::SellingRulesScreen page;
    page.show();
    QVERIFY(mwtest::pageFailed(page.page()));
    // The button is absent from the page, not just disabled or hidden.
    QVERIFY(!mwtest::child<QPushButton>(&page, "sellingRulesSave"));
    // Called directly because there is no button to click: save() itself must send nothing without
    // a form.
    page.save();
    // Leaves time for a request sent late to be counted, since the zero below would otherwise pass
    // too early.
    QTest::qWait(20);
    QCOMPARE(env.calls().count("PUT", "/app-settings"), 0);
    QCOMPARE(mwtest::storedAppSettings(env)["sales.cash_rounding"], Json("0.05"));
    env.calls().failing.clear();
    mwtest::click(&page, "errorRetryButton");
    QVERIFY(mwtest::pageLoaded(page.page()));
    QCOMPARE(mwtest::fieldEdit(&page, "cashRounding")->text(), shown(env, "0.05"));
}

MIRROWEN_QTEST_MAIN(SellingRulesTest)
#include "tst_SellingRules.moc"
