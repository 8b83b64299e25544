// Each settings list page whose load fails shows why with Retry, and loads on Retry.
#include "screens/settings/pages/SettingsPageSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "screens/settings/pages/extrafields/ExtraFieldsScreen.h"
#include "screens/settings/pages/menuoptions/MenuOptionsScreen.h"
#include "screens/settings/pages/promotions/PromotionsScreen.h"
#include "screens/settings/pages/tables/DiningTablesSetup.h"
#include "screens/settings/pages/taxrates/TaxRatesScreen.h"

#include <QtTest>

#include <memory>

namespace {

// The dialog is owned here, while page points at the list page inside it and is valid only as long
// as the dialog lives.
struct SettingsOpenPage {
    std::unique_ptr<QDialog> dialog;
    mw::ListPage* page = nullptr;
};

// The two members come from one object: the screen goes into the unique_ptr as its QDialog base,
// and its list page is kept beside it for status checks.
template <class Page>
SettingsOpenPage makeSettingsPage() {
    auto* page = new Page;
    return SettingsOpenPage{std::unique_ptr<QDialog>(page), page->page()};
}

SettingsOpenPage openSettingsPage(const QString& name) {
    if (name == "tax rates")
        return makeSettingsPage<mw::TaxRatesScreen>();
    if (name == "promotions")
        return makeSettingsPage<mw::PromotionsScreen>();
    if (name == "extra fields")
        return makeSettingsPage<mw::ExtraFieldsScreen>();
    if (name == "menu options")
        return makeSettingsPage<mw::MenuOptionsScreen>();
    // "tables" lands here, and so does any name without a branch above. A new data row needs its
    // own branch, or it would open the dining tables.
    return makeSettingsPage<mw::DiningTablesSetup>();
}

}  // namespace

class SettingsPagesLoadTest : public QObject {
    Q_OBJECT

  private slots:
    void aFailedLoadOffersRetry_data();
    void aFailedLoadOffersRetry();
};

// The row tags double as the names openSettingsPage() compares, so a tag and its branch must be
// changed together.
void SettingsPagesLoadTest::aFailedLoadOffersRetry_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("leadIn");
    QTest::newRow("tax rates") << "GET /tax-classes"
                               << "Could not load tax rates.";
    QTest::newRow("promotions") << "GET /promotions"
                                << "Could not load promotions.";
    QTest::newRow("extra fields") << "GET /custom-fields"
                                  << "Could not load the extra fields.";
    QTest::newRow("menu options") << "GET /modifier-groups"
                                  << "Could not load option groups.";
    QTest::newRow("tables") << "GET /dining-tables"
                            << "Could not load tables.";
}

void SettingsPagesLoadTest::aFailedLoadOffersRetry() {
    QFETCH(QString, request);
    QFETCH(QString, leadIn);
    mwtest::ScreenTestEnv env({.modules = {"promotions", "modifiers", "tables"}, .seedCatalog = false});
    env.signInAs("owner");
    // Set after signing in and before the page opens, so just this page's own list request fails.
    env.calls().failing = {request.toStdString()};
    SettingsOpenPage open = openSettingsPage(QString::fromLatin1(QTest::currentDataTag()));
    open.dialog->show();
    QVERIFY(QTest::qWaitFor([&] { return open.page->status() == mw::ListPage::Status::Failed; }, 5000));
    const auto shown = [&] {
        // The newline after the lead-in is part of the match: "Could not load tables." alone does
        // not count, the reason has to start on a line below it.
        for (QLabel* label : open.dialog->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith(leadIn + "\n"))
                return true;
        return false;
    };
    // The label may appear a little after the status turns to Failed, so the search is repeated
    // until it succeeds or times out.
    QTRY_VERIFY2(shown(), qPrintable(leadIn));
    // Must come before the click, or Retry would meet the same failure again.
    env.calls().failing.clear();
    mwtest::click(open.dialog.get(), "errorRetryButton");
    QVERIFY(pagetest::loaded(open.page));
}

MIRROWEN_QTEST_MAIN(SettingsPagesLoadTest)
#include "tst_SettingsPagesLoad.moc"
