// The features card against the real backend: each switch saves at once and never sends
// "core" (so every flip after the first one works too), a failure leaves the switches as they
// were, the usual set of a business type, and loyalty switched off taking its setting along.
#include "screens/settings/SettingsTestSupport.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "core/api/settings/BusinessPresets.h"
#include "screens/settings/hub/FeaturesPanel.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

using mw::Json;

namespace {

// Finds a switch by object name, so "tables" looks for "feature_tables". The result is null when
// the panel has no such switch, and the callers here use it without a check.
QCheckBox* featureSwitch(QWidget* panel, const QString& key) {
    return panel->findChild<QCheckBox*>(QStringLiteral("feature_") + key);
}

// Reads the profile back from the backend, so a test compares what was stored and not what the
// panel shows. The list can hold "core", which has no switch.
QStringList storedModules(mwtest::ScreenTestEnv& env) {
    QStringList out;
    const Json profile = env.call("GET", "/shop-profile")["data"];
    for (const Json& m : profile["modules"])
        out << QString::fromStdString(m.get<std::string>());
    return out;
}

}  // namespace

class FeaturesPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void switchesSaveAtOnceWithoutCore();
    void aFailedSaveLeavesTheSwitches();
    void usualSetFollowsTheBusinessType();
    void loyaltyOffRemovesItsSetting();
};

void FeaturesPanelTest::switchesSaveAtOnceWithoutCore() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.setModules({"promotions"});
    env.signInAs("owner");
    mw::FeaturesPanel panel("general");
    panel.show();
    // A fixed count: adding or removing a feature switch means changing this number too.
    QCOMPARE(panel.findChildren<QCheckBox*>().size(), 16);
    QVERIFY(featureSwitch(&panel, "promotions")->isChecked());
    // The panel has no switch for "core" and never sends it.
    QVERIFY(!panel.findChild<QCheckBox*>("feature_core"));

    // Each pass saves one more feature on top of those already on, so the second and third passes
    // show that a list the backend has already stored once can be sent again.
    for (const char* key : {"tables", "loyalty", "variants"}) {
        featureSwitch(&panel, key)->click();
        // The switch is looked up again at each poll, so the check does not rely on the same
        // widget outliving the save.
        QVERIFY(QTest::qWaitFor([&] { return featureSwitch(&panel, key)->isChecked(); }, 5000));
        const Json sent = env.calls().bodies["/shop-profile/features"]["modules"];
        QVERIFY2(std::find(sent.begin(), sent.end(), Json("core")) == sent.end(), sent.dump().c_str());
    }
    // The recorded body is that of the last save: the feature set at the start comes first, then
    // the three in the order they were clicked.
    QCOMPARE(env.calls().bodies["/shop-profile/features"]["modules"],
             (Json::array({"promotions", "tables", "loyalty", "variants"})));
    QVERIFY(storedModules(env).contains("variants"));
    // The app's own state must follow as well, not just the stored profile.
    QVERIFY(env.state().shop().hasModule("variants"));

    featureSwitch(&panel, "tables")->click();
    QVERIFY(QTest::qWaitFor([&] { return !featureSwitch(&panel, "tables")->isChecked(); }, 5000));
    QVERIFY(!storedModules(env).contains("tables"));
}

void FeaturesPanelTest::aFailedSaveLeavesTheSwitches() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.setModules({});
    env.signInAs("owner");
    mw::FeaturesPanel panel("general");
    panel.show();
    // A profile without any list shows every switch off.
    for (auto* box : panel.findChildren<QCheckBox*>())
        QVERIFY(!box->isChecked());
    // Entries are written as method, space and path. The request then fails with "connection
    // lost", the text expected below.
    env.calls().failing = {"PUT /shop-profile/features"};
    featureSwitch(&panel, "gift_cards")->click();
    // Waiting for the message first means the save has ended before the switch is looked at.
    QCOMPARE(mwtest::nextSnack(&panel), QStringLiteral("connection lost"));
    QVERIFY(!featureSwitch(&panel, "gift_cards")->isChecked());
    QVERIFY(!env.state().shop().hasModule("gift_cards"));
}

void FeaturesPanelTest::usualSetFollowsTheBusinessType() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.setModules({"serials"});
    env.signInAs("owner");
    const mw::BusinessPreset* general = mw::findPreset(std::string("general"));
    QVERIFY(general);
    mw::FeaturesPanel panel("general");
    panel.show();
    auto* usual = panel.findChild<QPushButton*>("featuresUsualSet");
    QCOMPARE(usual->text(),
             QStringLiteral("Use the usual set for ") + QString::fromStdString(general->label));
    // An unknown type drops the name from the button's text, yet the click below still stores the
    // set of "general".
    panel.setBusinessType("no-such-type");
    QCOMPARE(usual->text(), QStringLiteral("Use the usual set"));
    usual->click();
    QStringList expected;
    for (const std::string& key : mw::presetModules(std::string("general")))
        expected << QString::fromStdString(key);
    // The stored list carries "core" and the expected one does not, so it is taken out. What
    // remains must match in order too, and a leftover feature would fail the comparison.
    const auto stored = [&] {
        QStringList list = storedModules(env);
        list.removeAll("core");
        return list;
    };
    QVERIFY(QTest::qWaitFor([&] { return stored() == expected; }, 5000));
    QCOMPARE(mw::FeaturesPanel::enabledFeatures(), expected);
}

void FeaturesPanelTest::loyaltyOffRemovesItsSetting() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.setModules({"loyalty"});
    env.setAppSettings(Json{{"loyalty.enabled", "1"}});
    env.signInAs("owner");
    mw::FeaturesPanel panel("general");
    panel.show();
    featureSwitch(&panel, "loyalty")->click();
    // The setting is read right after this wait with no wait of its own, so it must be gone by the
    // time the app's state drops the feature.
    QVERIFY(QTest::qWaitFor([&] { return !env.state().shop().hasModule("loyalty"); }, 5000));
    QVERIFY(!env.call("GET", "/app-settings")["data"].contains("loyalty.enabled"));
}

// The test class is declared in this .cpp, so the moc output is included below; without it the
// class's meta-object code would be missing at link time.
MIRROWEN_QTEST_MAIN(FeaturesPanelTest)
#include "tst_FeaturesPanel.moc"
