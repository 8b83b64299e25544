// The tax rates page through the widgets against the real backend: adding from a common rate
// and by hand, changing, the rate read with the shop's decimal mark, the server's refusal under
// the form, and a rate in use that is not deleted.
#include "screens/settings/pages/SettingsPageSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/state/CommonTaxRates.h"
#include "screens/settings/pages/taxrates/TaxRatesScreen.h"

#include <QtTest>

using mw::Json;

class TaxRatesScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void ratesAreMadeChangedAndRefused();
    void aRateInUseIsKept();
};

void TaxRatesScreenTest::ratesAreMadeChangedAndRefused() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::TaxRatesScreen page;
    page.show();
    QVERIFY(pagetest::loaded(page.page()));
    QVERIFY(mwtest::child<QLabel>(&page, "taxRatesEmpty"));

    // One chip per common rate of the shop's country, in the region's order.
    QStringList chips;
    for (QPushButton* chip : page.findChildren<QPushButton*>("taxRateChip"))
        chips << chip->text();
    QStringList expected;
    for (const double rate : mw::commonTaxRates(env.state().shop().shopProfile()))
        expected << mw::TaxRatesScreen::percentText(rate);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(chips, expected);

    // The zero chip starts a rate named "Zero rated" at 0; a Save stores it.
    QString startName, startRate;
    QPointer<QWidget> before = page.page()->body();
    auto zero = mwtest::whenModal<mw::FormDialog>([&](mw::FormDialog* d) {
        startName = mwtest::child<QLineEdit>(d, "taxRateNameEdit")->text();
        startRate = mwtest::child<QLineEdit>(d, "taxRateRateEdit")->text();
        QCOMPARE(pagetest::save(d), QString());
    });
    page.addCommonRate(0);
    QVERIFY(zero.ran());
    QVERIFY2(zero.failure().isEmpty(), qPrintable(zero.failure()));
    QCOMPARE(startName, QString("Zero rated"));
    QCOMPARE(startRate, QString("0"));
    QVERIFY(pagetest::reloaded(page.page(), before));
    QCOMPARE(pagetest::rowTexts(&page, "taxRate"), QStringList{"Zero rated"});

    // A rate typed with the shop's decimal mark; a second click on Save adds nothing more.
    const QString typed = env.commaDecimal() ? "17,25" : "17.25";
    before = page.page()->body();
    auto add = mwtest::whenModal<mw::FormDialog>([&](mw::FormDialog* d) {
        pagetest::typeInto(d, "taxRateNameEdit", "  Standard ");
        pagetest::typeInto(d, "taxRateRateEdit", typed);
        QTest::mouseDClick(d->saveButton(), Qt::LeftButton);
        QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        QTRY_VERIFY2(!d->isVisible(), qPrintable(d->message()));
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&page, "taxRatesAdd"), Qt::LeftButton);
    QVERIFY2(add.ran() && add.failure().isEmpty(), qPrintable(add.failure()));
    QCOMPARE(env.calls().count("POST", "/tax-classes"), 2);
    QVERIFY(pagetest::reloaded(page.page(), before));
    QCOMPARE(pagetest::rowTexts(&page, "taxRate"), (QStringList{"Standard", "Zero rated"}));
    QCOMPARE(page.findChildren<QLabel*>("taxRatePercent").at(0)->text(), typed + "%");
    QCOMPARE(pagetest::rowWhere(env, "/tax-classes", "name", "Standard")["rate"].get<double>(), 17.25);

    // Above 100: the server's message under the form, the typing kept; an empty rate then sends 0.
    QString refused, kept;
    before = page.page()->body();
    auto edit = mwtest::whenModal<mw::FormDialog>([&](mw::FormDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Edit tax rate"));
        QCOMPARE(mwtest::child<QLineEdit>(d, "taxRateRateEdit")->text(), typed);
        pagetest::typeInto(d, "taxRateRateEdit", "150");
        refused = pagetest::save(d);
        kept = mwtest::child<QLineEdit>(d, "taxRateRateEdit")->text();
        pagetest::typeInto(d, "taxRateRateEdit", "");
        QCOMPARE(pagetest::save(d), QString());
    });
    QTest::mouseClick(pagetest::rowButton(&page, "taxRate", 0, "Edit"), Qt::LeftButton);
    QVERIFY2(edit.ran() && edit.failure().isEmpty(), qPrintable(edit.failure()));
    QVERIFY2(refused.contains("100"), qPrintable(refused));
    QCOMPARE(kept, QString("150"));
    QCOMPARE(pagetest::rowWhere(env, "/tax-classes", "name", "Standard")["rate"].get<double>(), 0.0);
    QVERIFY(pagetest::reloaded(page.page(), before));

    // Cancel sends nothing and loads nothing.
    const int puts = env.calls().countMethod("PUT");
    const int loads = env.calls().count("GET", "/tax-classes");
    auto cancel =
        mwtest::whenModal<mw::FormDialog>([](mw::FormDialog* d) { mwtest::click(d, "taxRate_cancel"); });
    QTest::mouseClick(pagetest::rowButton(&page, "taxRate", 0, "Edit"), Qt::LeftButton);
    QVERIFY(cancel.ran());
    QTest::qWait(50);
    QCOMPARE(env.calls().countMethod("PUT"), puts);
    QCOMPARE(env.calls().count("GET", "/tax-classes"), loads);
}

void TaxRatesScreenTest::aRateInUseIsKept() {
    mwtest::ScreenTestEnv env;
    const Json reduced = env.call("POST", "/tax-classes", Json{{"name", "Reduced"}, {"rate", 5}})["data"];
    env.call("POST", "/tax-classes", Json{{"name", "Spare"}, {"rate", 7.5}});
    env.call("PUT", "/products/" + std::to_string(env.shop().products.at("Bread Loaf")) + "/settings",
             Json{{"tax_class", reduced["code"]}});
    env.signInAs("owner");
    mw::TaxRatesScreen page;
    page.show();
    QVERIFY(pagetest::loaded(page.page()));
    QCOMPARE(pagetest::rowTexts(&page, "taxRate"), (QStringList{"Spare", "Reduced"}));

    // The rate a product uses: the reason in the snack bar, the row kept, no second load.
    const int loads = env.calls().count("GET", "/tax-classes");
    QTest::mouseClick(pagetest::rowButton(&page, "taxRate", 1, "Remove"), Qt::LeftButton);
    QVERIFY(mwtest::waitSnack(&page, "This tax rate is used by 1 product(s). Change those first."));
    QCOMPARE(env.calls().count("GET", "/tax-classes"), loads);
    QCOMPARE(pagetest::rowTexts(&page, "taxRate"), (QStringList{"Spare", "Reduced"}));

    // A rate no product uses goes at once.
    QPointer<QWidget> before = page.page()->body();
    QTest::mouseClick(pagetest::rowButton(&page, "taxRate", 0, "Remove"), Qt::LeftButton);
    QVERIFY(pagetest::reloaded(page.page(), before));
    QCOMPARE(pagetest::rowTexts(&page, "taxRate"), QStringList{"Reduced"});
    QCOMPARE(env.call("GET", "/tax-classes")["data"].size(), 1u);
}

MIRROWEN_QTEST_MAIN(TaxRatesScreenTest)
#include "tst_TaxRatesScreen.moc"
