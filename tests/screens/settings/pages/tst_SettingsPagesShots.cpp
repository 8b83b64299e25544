// Pictures of the tax rates, promotions, extra fields, menu options and tables pages and of
// each one's editor for a person to look at, on a small till screen and a large one; light and
// dark, English and Urdu. Each picture's buttons are checked to be on screen, its texts whole.
#include "screens/settings/pages/SettingsPageSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "screens/settings/pages/extrafields/ExtraFieldsScreen.h"
#include "screens/settings/pages/menuoptions/MenuOptionsScreen.h"
#include "screens/settings/pages/promotions/PromotionsScreen.h"
#include "screens/settings/pages/tables/DiningTablesSetup.h"
#include "screens/settings/pages/taxrates/TaxRatesScreen.h"

#include <QtTest>

using mw::Json;

namespace {

// Fills each list with rows that strain the layout: long names, fractions, a negative price,
// optional values left out. The pictures then show more than the easy case.
void seedSettingsPages(mwtest::ScreenTestEnv& env) {
    env.call("POST", "/tax-classes", Json{{"name", "Reduced"}, {"rate", 5}});
    env.call("POST", "/tax-classes", Json{{"name", "Zero rated"}, {"rate", 0}});
    env.call("POST", "/tax-classes",
             Json{{"name", "Luxury goods and imported electronics"}, {"rate", 17.25}});
    env.call("POST", "/promotions",
             Json{{"name", "Weekend special"}, {"kind", "percent"}, {"value", 10}, {"scope", "all"}});
    // Needs the id of a seeded product, so the environment passed in must have its catalogue.
    env.call("POST", "/promotions",
             Json{{"name", "Bread deal"},
                  {"kind", "buy_x_get_y"},
                  {"buy_qty", 2},
                  {"get_qty", 1},
                  {"scope", "product"},
                  {"product_id", env.shop().products.at("Bread Loaf")},
                  {"starts_on", "2025-01-01"},
                  {"ends_on", "2030-12-31"}});
    // An inactive offer, so that the list also shows a row that is switched off.
    env.call("POST", "/promotions",
             Json{{"name", "Old offer"},
                  {"kind", "fixed"},
                  {"value", 0.5},
                  {"scope", "all"},
                  {"is_active", false}});
    env.call("POST", "/custom-fields",
             Json{{"entity", "product"}, {"label", "Origin"}, {"field_type", "text"}, {"on_receipt", true}});
    env.call("POST", "/custom-fields",
             Json{{"entity", "product"},
                  {"label", "Grind"},
                  {"field_type", "choice"},
                  {"required", true},
                  {"options", Json::array({"Fine", "Coarse"})}});
    env.call("POST", "/custom-fields",
             Json{{"entity", "product"}, {"label", "Best before"}, {"field_type", "date"}});
    // The options cover a price below zero, none and above zero, and one name long enough to press
    // on its neighbours.
    env.call(
        "POST", "/modifier-groups",
        Json{{"name", "Size"},
             {"required", true},
             {"options", Json::array({Json{{"name", "Small"}, {"price_delta", -0.5}},
                                      Json{{"name", "Regular"}, {"price_delta", 0}},
                                      Json{{"name", "Large"}, {"price_delta", 1.25}},
                                      Json{{"name", "Family size for sharing"}, {"price_delta", 3.75}}})}});
    // A null area leaves the key out of the request altogether, so "Bar 1" is a table without an
    // area beside two that share one.
    for (const auto& [name, area] :
         std::vector<std::pair<const char*, const char*>>{{"Bar 1", nullptr},
                                                          {"Hall 1", "Main hall"},
                                                          {"Hall 2", "Main hall"},
                                                          {"Terrace by the fountain", "Terrace"}}) {
        Json body{{"name", name}, {"seats", 4}};
        if (area)
            body["area"] = area;
        env.call("POST", "/dining-tables", body);
    }
}

// Empty when the dialog's texts are whole and the named buttons can be reached.
QString settingsDialogFits(QDialog* dialog, std::initializer_list<const char*> buttons) {
    // Clipped texts come first, then one line for each button that is not wholly shown. The caller
    // can print the result as it is.
    QString out = mwtest::whyTextClipped(dialog);
    for (const char* name : buttons) {
        const QString why = mwtest::whyNotShownWhole(mwtest::child<QWidget>(dialog, name));
        if (!why.isEmpty())
            out += QString::fromLatin1(name) + ": " + why + "\n";
    }
    return out;
}

// Troubles are added to the list and not asserted, so one bad page does not cost the pictures of
// the pages after it. The page is a local child of the window and is gone again when the function
// returns.
template <class Page>
void shootSettingsPage(QWidget* window, const QString& name, const char* rowStem, const char* editorName,
                       const mwtest::Look& look, const QString& size, QStringList& problems) {
    Page page(window);
    page.show();
    // Without a loaded list there is nothing worth a picture and no row to edit, so the rest is
    // skipped for this page.
    if (!QTest::qWaitForWindowExposed(&page) || !pagetest::loaded(page.page())) {
        problems << name + ": did not load";
        return;
    }
    // Lets pending layout work finish first, as the picture and the fit checks both depend on
    // final sizes.
    mwtest::settleLayouts();
    if (mwtest::saveScreenshot(&page, "settings-pages", name + "-" + size, look).isEmpty())
        problems << name + ": no picture";
    // Button names are built from the page name: "taxRates" gives "taxRatesDone" and
    // "taxRatesAdd". The pointers from qPrintable live only until the end of this statement, so
    // they must not be stored in a variable first.
    const QString pageFit = settingsDialogFits(&page, {qPrintable(name + "Done"), qPrintable(name + "Add")});
    if (!pageFit.isEmpty())
        problems << name + ": " + pageFit;
    // Set up before the click that opens the editor, since the handler has to be waiting when the
    // dialog appears. It takes the picture, checks the fit and then rejects, so the editor closes
    // without saving.
    auto editor = mwtest::whenModal<QDialog>([&](QDialog* d) {
        mwtest::settleLayouts();
        if (mwtest::saveScreenshot(d, "settings-pages", name + "-editor-" + size, look).isEmpty())
            problems << name + ": no editor picture";
        const QString editorFit =
            settingsDialogFits(d, {qPrintable(QString::fromLatin1(editorName) + "_ok"),
                                   qPrintable(QString::fromLatin1(editorName) + "_cancel")});
        if (!editorFit.isEmpty())
            problems << name + " editor: " + editorFit;
        d->reject();
    });
    QToolButton* edit = pagetest::rowButton(&page, rowStem, 0, "Edit");
    // Reported and left early, because clicking a missing button would end the whole run.
    if (!edit) {
        problems << name + ": no row to edit";
        return;
    }
    QTest::mouseClick(edit, Qt::LeftButton);
    if (!editor.ran())
        problems << name + ": the editor did not open";
}

}  // namespace

class SettingsPagesShots : public QObject {
    Q_OBJECT

  private slots:
    void pages_data() { mwtest::addLookRows(); }
    void pages();
};

void SettingsPagesShots::pages() {
    // Building the shop and the pictures takes time, so an ordinary run skips before any of it
    // starts.
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    mwtest::ScreenTestEnv env({.modules = {"promotions", "modifiers", "tables"}});
    seedSettingsPages(env);
    env.signInAs("owner");
    const mwtest::Look look = mwtest::fetchLook();
    QStringList problems;
    // Five pages, each with its editor, at two sizes make 20 pictures for one look. The size tag
    // in the names keeps the two sets apart.
    for (const QSize size : {QSize(1024, 600), QSize(1366, 768)}) {
        // A fresh parent window for each size, so no page inherits a layout made for the other
        // one.
        QWidget window;
        mwtest::placeOnScreen(&window, size);
        window.show();
        const QString tag = mwtest::sizeTag(size);
        shootSettingsPage<mw::TaxRatesScreen>(&window, "taxRates", "taxRate", "taxRate", look, tag, problems);
        shootSettingsPage<mw::PromotionsScreen>(&window, "promotions", "promotion", "promotion", look, tag,
                                                problems);
        shootSettingsPage<mw::ExtraFieldsScreen>(&window, "extraFields", "extraField", "extraField", look,
                                                 tag, problems);
        // Here the page and its rows go by different stems: the page's buttons start with
        // "menuOptions", the rows and the editor's buttons with "optionGroup".
        shootSettingsPage<mw::MenuOptionsScreen>(&window, "menuOptions", "optionGroup", "optionGroup", look,
                                                 tag, problems);
        shootSettingsPage<mw::DiningTablesSetup>(&window, "tables", "table", "table", look, tag, problems);
    }
    // One verdict after both sizes, listing everything that was found, one entry to a line.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

MIRROWEN_QTEST_MAIN(SettingsPagesShots)
#include "tst_SettingsPagesShots.moc"
