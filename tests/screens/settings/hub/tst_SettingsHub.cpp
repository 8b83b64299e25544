// The settings page through the widgets against the real backend: what it loads, "Save
// changes" with what it stores and the first failure, a load that failed, a tax number it could
// not read and never wipes, a rename that asks first and backs up under the new name, the cards
// that follow the features, the starters that only add, and the pages it opens.
#include "app/StartupTestEnv.h"
#include "screens/settings/SettingsTestSupport.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "app/kit/ListPage.h"
#include "core/values/Numbers.h"
#include "documents/PictureField.h"
#include "i18n/CurrentLanguage.h"
#include "program/SettingsScreens.h"
#include "screens/settings/hub/SettingsScreen.h"
#include "screens/settings/pages/backups/BackupsCard.h"
#include "screens/settings/pages/extrafields/ExtraFieldsScreen.h"
#include "screens/settings/pages/menuoptions/MenuOptionsScreen.h"
#include "screens/settings/pages/promotions/PromotionsScreen.h"
#include "screens/settings/pages/tables/DiningTablesSetup.h"
#include "screens/settings/pages/taxrates/TaxRatesScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using mw::Json;

namespace {

// The Loaded status alone is not enough: the lower cards are made in later turns of the event
// loop, and a test that looked for their fields too early would find nothing. False after five
// seconds.
bool loaded(mw::SettingsScreen& screen) {
    return QTest::qWaitFor(
        [&screen] { return screen.page()->status() == mw::ListPage::Status::Loaded && screen.isComplete(); },
        5000);
}

// Takes the field's stem, so "shopName" finds the line edit named "shopNameEdit".
QLineEdit* edit(QWidget* root, const char* field) {
    return mwtest::fieldEdit(root, field);
}
using mwtest::retype;

Json settingsOf(mwtest::ScreenTestEnv& env) {
    return env.call("GET", "/settings")["data"];
}
Json profileOf(mwtest::ScreenTestEnv& env) {
    return env.call("GET", "/shop-profile")["data"];
}
// Reads made through env.call are not stopped by the failures a test sets up: the test of the
// unread tax number reads the stored value here while "GET /app-settings" is still set to fail for
// the page.
Json appSettingsOf(mwtest::ScreenTestEnv& env) {
    return env.call("GET", "/app-settings")["data"];
}

// Presses "Save changes" and waits for the save's message.
QString saveAndWait(mw::SettingsScreen& screen) {
    // nextSnack answers whatever text is showing, so a message left from an earlier save would be
    // taken for this one's result.
    mwtest::clearSnacks(&screen);
    mwtest::click(&screen, "settingsSave");
    return mwtest::nextSnack(&screen);
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Every one builds its own environment, so
// none relies on what another stored.
class SettingsHubTest : public QObject {
    Q_OBJECT

  private slots:
    void loadsAndSavesTheShopTogether();
    void aFailedStepStopsTheSaveAndSaysSo();
    void aFailedLoadOffersRetryAndNoSave();
    void renamingAsksFirstAndBacksUpUnderTheNewName();
    void aSaveShowsItsSpinnerAndActsOnce();
    void menuCardFollowsTheFeatures();
    void startersAddAndKeepTheFeatures();
    void anUnreadTaxNumberIsNeverWrittenBack();
    void cardsOpenTheirPages();
    void theLogoIsUploadedWithTheSave();
    void aLanguageChangeKeepsThePageAndWhatWasTyped();
    void thePageShowsBeforeItsLowerCardsAreMade();
};

void SettingsHubTest::loadsAndSavesTheShopTogether() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    // The second key is not edited on this page; it is here to show that the save leaves it alone.
    env.setAppSettings(Json{{"shop.tax_number", "NTN-1"}, {"sales.cash_rounding", "0.05"}});
    env.signInAs("owner");
    mw::SettingsScreen screen;
    screen.resize(1100, 700);
    screen.show();
    QVERIFY(loaded(screen));
    QCOMPARE(edit(&screen, "shopName")->text(), QStringLiteral("Corner Shop"));
    QCOMPARE(edit(&screen, "shopAddress")->text(), QStringLiteral("12 Mall Road"));
    QCOMPARE(edit(&screen, "shopTaxNumber")->text(), QStringLiteral("NTN-1"));
    QVERIFY(mwtest::child<QWidget>(&screen, "settingsSaveBar")->isVisible());

    // The spaces around the address are trimmed on the way out: "3 Canal View" is what is stored.
    retype(edit(&screen, "shopAddress"), "  3 Canal View  ");
    // Emptying the field removes the key from the stored settings, and does not store an empty
    // text under it.
    retype(edit(&screen, "shopTaxNumber"), "");
    retype(edit(&screen, "receiptHeader"), "Open 9-9");
    retype(edit(&screen, "receiptFooter"), "No returns after 7 days");
    // The country fills the region form; an empty rate, tax name and symbol are sent as the
    // form's fallbacks. A rate that is no number holds Save off.
    screen.state().region.applyCountry("IN");
    retype(edit(&screen, "regionRate"), "abc");
    QVERIFY(!mwtest::child<QPushButton>(&screen, "settingsSave")->isEnabled());
    // An empty rate is allowed where "abc" is not, and it is stored as 0.
    retype(edit(&screen, "regionRate"), "");
    retype(edit(&screen, "regionTaxName"), "  ");
    retype(edit(&screen, "regionSymbol"), "");
    QCOMPARE(saveAndWait(screen), QStringLiteral("Settings saved."));

    const Json settings = settingsOf(env);
    QCOMPARE(settings["address"], Json("3 Canal View"));
    QCOMPARE(settings["receipt_header"], Json("Open 9-9"));
    QCOMPARE(settings["receipt_footer"], Json("No returns after 7 days"));
    QCOMPARE(settings["currency_code"], Json("INR"));
    // The symbol was emptied, so the currency's code stands in for it. The rupee sign that the
    // country brought is not put back.
    QCOMPARE(settings["currency_symbol"], Json("INR"));
    // Compared as a number, so the way the JSON writes the rate does not matter.
    QCOMPARE(mw::toDouble(settings["default_tax_rate"]), 0.0);
    const Json profile = profileOf(env);
    QCOMPARE(profile["country_code"], Json("IN"));
    QCOMPARE(profile["tax_name"], Json("Tax"));
    QCOMPARE(profile["group_style"], Json("lakh"));
    // The save also stores the interface language in use, though nothing on the page was changed
    // about it.
    QCOMPARE(profile["language"], Json(mw::CurrentLanguage::instance().code().toStdString()));
    const Json app = appSettingsOf(env);
    QVERIFY(!app.contains("shop.tax_number"));
    // Only the page's own keys: the selling rules stay as stored.
    QCOMPARE(app["sales.cash_rounding"], Json("0.05"));
    // The new money format is in effect at once.
    QCOMPARE(env.state().shop().shopProfile()["country_code"], Json("IN"));
}

void SettingsHubTest::aFailedStepStopsTheSaveAndSaysSo() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    mw::SettingsScreen screen;
    screen.show();
    QVERIFY(loaded(screen));
    retype(edit(&screen, "shopAddress"), "New Street 1");
    retype(edit(&screen, "shopTaxNumber"), "GST-9");
    // The save runs in steps: /settings, then /shop-profile, then /app-settings. Failing the
    // middle one shows both sides: the address of the first step is stored, the tax number of the
    // last is not.
    env.calls().failing = {"PUT /shop-profile"};
    QCOMPARE(saveAndWait(screen), QStringLiteral("Save failed: connection lost"));
    // What the first step stored stays; the later steps never ran; the typing stays.
    QCOMPARE(settingsOf(env)["address"], Json("New Street 1"));
    QVERIFY(!appSettingsOf(env).contains("shop.tax_number"));
    QCOMPARE(edit(&screen, "shopTaxNumber")->text(), QStringLiteral("GST-9"));
    // Save must be usable again after a failure, so the user can retry with what is still typed.
    QVERIFY(mwtest::child<QPushButton>(&screen, "settingsSave")->isEnabled());

    // A refusal of the backend reaches the user as its message.
    env.calls().failing.clear();
    // Set in the state directly, because the two drop-downs keep the separators apart and would
    // not let the same one be chosen twice.
    screen.state().region.decimalSeparator = ",";
    screen.state().region.groupSeparator = ",";
    const QString refused = saveAndWait(screen);
    QVERIFY2(refused.startsWith("Save failed: ") && refused.contains("separator"), qPrintable(refused));
}

void SettingsHubTest::aFailedLoadOffersRetryAndNoSave() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    env.calls().failing = {"GET /settings"};
    mw::SettingsScreen screen;
    screen.show();
    // The loaded() helper cannot be used here, as it waits for a status that this load does not
    // reach.
    QVERIFY(QTest::qWaitFor([&] { return screen.page()->status() == mw::ListPage::Status::Failed; }, 5000));
    QVERIFY(!mwtest::child<QWidget>(&screen, "settingsSaveBar")->isVisible());
    // The bar is hidden, so save() is called directly to show that the page itself refuses without
    // a load. The number of PUTs before and after must be equal.
    const auto puts = env.calls().countMethod("PUT");
    screen.save();
    // Gives the event loop a moment, so that a request wrongly started would be counted.
    QTest::qWait(20);
    QCOMPARE(env.calls().countMethod("PUT"), puts);
    env.calls().failing.clear();
    mwtest::click(&screen, "errorRetryButton");
    QVERIFY(loaded(screen));
    QCOMPARE(edit(&screen, "shopName")->text(), QStringLiteral("Corner Shop"));
}

void SettingsHubTest::renamingAsksFirstAndBacksUpUnderTheNewName() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    mw::SettingsScreen screen;
    screen.show();
    QVERIFY(loaded(screen));
    retype(edit(&screen, "shopName"), "Corner Shop & Cafe");

    QString asked;
    // Set up before the click, since the dialog is answered while the click is being handled:
    // ran() is checked right after it without a wait.
    auto cancel = mwtest::whenModal<QDialog>([&](QDialog* d) {
        asked = mwtest::child<QLabel>(d, "renameConfirmText")->text();
        d->reject();
    });
    mwtest::click(&screen, "settingsSave");
    QVERIFY(cancel.ran());
    QVERIFY2(asked.contains("\"Corner Shop\"") && asked.contains("\"Corner Shop & Cafe\""),
             qPrintable(asked));
    // Time for a save that ignored the refusal to reach the backend before the stored name is
    // read.
    QTest::qWait(20);
    QCOMPARE(settingsOf(env)["name"], Json("Corner Shop"));
    QCOMPARE(env.calls().count("PUT", "/settings"), 0);

    // Counted just before the save, so the check below asks for exactly one new backup, whatever
    // was there already.
    const auto before = env.call("GET", "/backups")["data"].size();
    auto confirm = mwtest::whenModal<QDialog>([](QDialog* d) { mwtest::click(d, "renameConfirm_ok"); });
    // The name is not typed again: the cancelled dialog must have left the new name in the field.
    mwtest::click(&screen, "settingsSave");
    QVERIFY(confirm.ran());
    QVERIFY(mwtest::waitSnack(&screen, "Settings saved.", 5000));
    QCOMPARE(settingsOf(env)["name"], Json("Corner Shop & Cafe"));
    QCOMPARE(env.call("GET", "/backups")["data"].size(), before + 1);
    // The card's own list has to pick up the new backup too, which can come later than the
    // message.
    QVERIFY(QTest::qWaitFor([&] { return screen.backups()->backups().size() == before + 1; }, 5000));

    // Saving again under the same name asks nothing.
    auto none = mwtest::rejectNextModal(300);
    mwtest::click(&screen, "settingsSave");
    QTest::qWait(350);
    QVERIFY(!none.ran());
}

void SettingsHubTest::aSaveShowsItsSpinnerAndActsOnce() {
    if (mwtest::commaShopRun())
        QSKIP("The busy state, not numbers: the dot shop's run covers it.");
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    mw::SettingsScreen screen;
    screen.resize(1000, 640);
    screen.show();
    QVERIFY(loaded(screen));
    auto* save = mwtest::child<QPushButton>(&screen, "settingsSave");
    auto* spinner = mwtest::child<QWidget>(&screen, "settingsSaveSpinner");
    QVERIFY(!spinner->isVisible() && !save->icon().isNull());
    // A rename, so that a press that acted again would ask again.
    retype(edit(&screen, "shopName"), "Corner Shop & Cafe");

    bool spinnerInView = false;
    bool iconGone = false;
    // This hook runs as a request goes out, the one moment when the busy state is sure to be on.
    // Results are kept in flags, as a QVERIFY in here would only leave the lambda and let the test
    // go on.
    env.calls().before = [&](const std::string& key) {
        if (key != "PUT /settings")
            return;
        // The spinner's place is turned into the screen's coordinates, so a spinner that is
        // visible by its flag but has no size or lies outside the window does not count.
        const QRect inScreen(spinner->mapTo(&screen, QPoint(0, 0)), spinner->size());
        spinnerInView = spinner->isVisible() && !inScreen.isEmpty() && screen.rect().contains(inScreen);
        iconGone = save->icon().isNull();
    };
    auto confirm = mwtest::whenModal<QDialog>([](QDialog* d) { mwtest::click(d, "renameConfirm_ok"); });
    mwtest::click(&screen, "settingsSave");
    QVERIFY(confirm.ran());
    // Pressed again while the save is on its way: nothing is asked and nothing more is sent.
    auto again = mwtest::rejectNextModal(300);
    // Called directly, so the repeat does not depend on whether the button takes clicks while
    // busy.
    screen.save();
    QVERIFY(mwtest::waitSnack(&screen, "Settings saved.", 5000));
    // Leaves room for a late second request before the counts are taken.
    QTest::qWait(50);
    // The hook holds references to locals that are destroyed before env, so it is taken out once
    // it has done its work.
    env.calls().before = nullptr;
    QVERIFY(!again.ran());
    // One rename gives one PUT and one backup; a second press that got through would raise either
    // count.
    QCOMPARE(env.calls().count("PUT", "/settings"), 1);
    QCOMPARE(env.calls().count("POST", "/backups"), 1);
    QVERIFY(spinnerInView);
    QVERIFY(iconGone);
    QVERIFY(!spinner->isVisible() && !save->icon().isNull() && save->isEnabled());
}

void SettingsHubTest::menuCardFollowsTheFeatures() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.setModules({});
    env.signInAs("owner");
    mw::SettingsScreen screen;
    screen.resize(1100, 700);
    screen.show();
    QVERIFY(loaded(screen));
    // Both cards exist from the start and are just hidden, so the same pointers serve for the
    // whole test as features come and go.
    auto* menu = mwtest::child<QWidget>(&screen, "settingsCardMenu");
    auto* kitchen = mwtest::child<QWidget>(&screen, "settingsCardKitchen");
    QVERIFY(menu && !menu->isVisible());
    QVERIFY(kitchen && !kitchen->isVisible());

    // Switching "tables" on in the features card brings the card with only the tables button.
    mwtest::click(&screen, "feature_tables");
    // The click goes through the features card and its save, so the menu card appears later and
    // has to be waited for.
    QVERIFY(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
    QCOMPARE(menu->findChild<QLabel*>("settingsCardTitle")->text(), QStringLiteral("Tables"));
    QVERIFY(mwtest::child<QPushButton>(&screen, "settingsTables")->isVisible());
    QVERIFY(!mwtest::child<QPushButton>(&screen, "settingsMenuOptions")->isVisible());

    // Here the features are set without the card, and the page must follow at once: the title is
    // checked with no wait. It names both parts with "tables" and "modifiers" on, and one part
    // when just one of them is.
    env.setModules({"tables", "modifiers", "kitchen_tickets"});
    QCOMPARE(menu->findChild<QLabel*>("settingsCardTitle")->text(),
             QStringLiteral("Menu options and tables"));
    QVERIFY(kitchen->isVisible());
    // The kitchen card holds a printer panel of its own, without the drawer and automatic printing.
    QVERIFY(
        QTest::qWaitFor([&] { return mwtest::child<QComboBox>(&screen, "kitchenType") != nullptr; }, 5000));
    // No such widget is to exist at all, hidden or not.
    QVERIFY(!mwtest::child<QCheckBox>(&screen, "kitchenDrawer"));
    env.setModules({"modifiers"});
    QCOMPARE(menu->findChild<QLabel*>("settingsCardTitle")->text(), QStringLiteral("Menu options"));
    QVERIFY(!kitchen->isVisible());
}

void SettingsHubTest::startersAddAndKeepTheFeatures() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    mw::SettingsScreen screen;
    screen.show();
    QVERIFY(loaded(screen));
    QCOMPARE(screen.state().businessType, QStringLiteral("general"));
    // Set in the state as a choice not saved yet; pressing the starters button stores it as well,
    // as the check of the profile below shows.
    screen.state().businessType = "grocery";
    mwtest::click(&screen, "settingsStarters");
    // The counts depend on the starters of the type, so just the start and the end of the message
    // are checked.
    QVERIFY(QTest::qWaitFor([&] { return mwtest::snackText(&screen).startsWith("Added "); }, 5000));
    QVERIFY2(mwtest::snackText(&screen).endsWith(" extra fields."), qPrintable(mwtest::snackText(&screen)));
    QCOMPARE(profileOf(env)["business_profile"], Json("grocery"));

    // The shop's own features, and one starter category gone: pressing again adds that one
    // back, says so alone, and switches nothing off.
    const QStringList chosen{"service_charge", "tables", "modifiers", "kitchen_tickets"};
    // A set chosen by the shop, which the second press must keep and not trade for the usual set
    // of "grocery".
    env.setModules(chosen);
    // Any one category will do: the message expected next counts one and does not depend on which
    // it was.
    const Json category = env.call("GET", "/categories")["data"][0];
    env.call("DELETE", "/categories/" + std::to_string(category["id"].get<std::int64_t>()));
    mwtest::clearSnacks(&screen);
    mwtest::click(&screen, "settingsStarters");
    // Kinds with nothing added are left out of the message, and a single one is named in the
    // singular.
    QCOMPARE(mwtest::nextSnack(&screen), QStringLiteral("Added 1 category."));
    // The shop's features keep their order, with "core" at the end of the stored list.
    QCOMPARE(profileOf(env)["modules"],
             Json::array({"service_charge", "tables", "modifiers", "kitchen_tickets", "core"}));
    for (const QString& feature : chosen)
        QVERIFY2(env.state().shop().hasModule(feature), qPrintable(feature));

    mwtest::clearSnacks(&screen);
    mwtest::click(&screen, "settingsStarters");
    QCOMPARE(mwtest::nextSnack(&screen),
             QStringLiteral("Nothing to add: you already have all the starters."));
    QVERIFY(env.state().shop().hasModule("kitchen_tickets"));
}

void SettingsHubTest::anUnreadTaxNumberIsNeverWrittenBack() {
    if (mwtest::commaShopRun())
        QSKIP("nothing here is about numbers: the plain run covers it");
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.setAppSettings(Json{{"shop.tax_number", "NTN-1"}});
    env.signInAs("owner");
    // Just this one read fails. The page still counts as loaded, with an error in place of the tax
    // number field, unlike a failure of /settings, which fails the whole page.
    env.calls().failing = {"GET /app-settings"};
    mw::SettingsScreen screen;
    screen.resize(1100, 700);
    screen.show();
    QVERIFY(loaded(screen));
    auto* error = mwtest::child<QWidget>(&screen, "shopTaxNumberLoadError");
    QVERIFY(error);
    QVERIFY(mwtest::child<QLabel>(error, "errorRetryMessage")->text().contains("connection lost"));
    // isHidden() asks about the field itself, so a parent that is not on screen cannot make this
    // pass.
    QVERIFY(mwtest::child<QWidget>(&screen, "shopTaxNumberField")->isHidden());

    // The rest of the page saves; the tax number stays as stored.
    retype(edit(&screen, "shopAddress"), "New Street 1");
    QCOMPARE(saveAndWait(screen), QStringLiteral("Settings saved."));
    QCOMPARE(settingsOf(env)["address"], Json("New Street 1"));
    // Not one request may go out: an empty tax number in a save removes the stored one, so sending
    // the unread field would wipe "NTN-1".
    QCOMPARE(env.calls().count("PUT", "/app-settings"), 0);
    QCOMPARE(appSettingsOf(env)["shop.tax_number"], Json("NTN-1"));

    // Retry reads it into the field, and the next save writes it.
    env.calls().failing.clear();
    // Looked up inside the error widget, so it is this field's retry that is pressed.
    mwtest::click(error, "errorRetryButton");
    // The error widget is gone after a good retry, so the pointer to it must not be used from here
    // on.
    QVERIFY(
        QTest::qWaitFor([&] { return !mwtest::child<QWidget>(&screen, "shopTaxNumberLoadError"); }, 5000));
    QVERIFY(!mwtest::child<QWidget>(&screen, "shopTaxNumberField")->isHidden());
    QCOMPARE(edit(&screen, "shopTaxNumber")->text(), QStringLiteral("NTN-1"));
    retype(edit(&screen, "shopTaxNumber"), "NTN-2");
    QCOMPARE(saveAndWait(screen), QStringLiteral("Settings saved."));
    QCOMPARE(appSettingsOf(env)["shop.tax_number"], Json("NTN-2"));
}

void SettingsHubTest::cardsOpenTheirPages() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.setModules({"tables", "modifiers", "promotions"});
    env.signInAs("owner");
    mw::SettingsScreen screen;
    screen.resize(1100, 700);
    screen.show();
    QVERIFY(loaded(screen));
    // The promotions button can come later than the page's cards, so it has a wait of its own
    // before the clicks start.
    QVERIFY(QTest::qWaitFor(
        [&] { return mwtest::child<QPushButton>(&screen, "sellingPromotions") != nullptr; }, 5000));
    const struct {
        const char* button;
        const char* dialogClass;
    } cases[] = {{"settingsExtraFields", "mw::ExtraFieldsScreen"},
                 {"settingsMenuOptions", "mw::MenuOptionsScreen"},
                 {"settingsTables", "mw::DiningTablesSetup"},
                 {"sellingTaxRates", "mw::TaxRatesScreen"},
                 {"sellingPromotions", "mw::PromotionsScreen"}};
    // Each button is paired with the class of the page it must open. Two of them, for menu options
    // and tables, are on screen because of the features set above.
    for (const auto& c : cases) {
        QString opened;
        auto close = mwtest::whenModal([&](QWidget* d) {
            // The class name from the meta-object carries its namespace, which is why the table
            // spells out "mw::". Rejecting the dialog then lets the click finish, so the next
            // button can be pressed.
            opened = QString::fromLatin1(d->metaObject()->className());
            qobject_cast<QDialog*>(d)->reject();
        });
        mwtest::click(&screen, c.button);
        QVERIFY2(close.ran(), c.button);
        QCOMPARE(opened, QString::fromLatin1(c.dialogClass));
    }
}

void SettingsHubTest::theLogoIsUploadedWithTheSave() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    // The upload's path ends in the tenant's id, so without one the check at the end could not be
    // made.
    QVERIFY(env.state().user().tenantId().has_value());
    mw::SettingsScreen screen;
    screen.show();
    QVERIFY(loaded(screen));
    QTemporaryDir dir;
    QImage logo(120, 80, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    const QString path = dir.filePath("logo.png");
    QVERIFY(logo.save(path));
    auto* field = screen.findChild<mw::PictureField*>();
    QVERIFY(field);
    // Stands in for the file dialog, so the click picks the picture made above without waiting for
    // a user.
    field->setFileChooser([path] { return path; });
    mwtest::click(field, "pick_picture");
    QVERIFY(field->showsPicture());
    // Nothing is sent before the save.
    QCOMPARE(env.calls().countMethod("PUT"), 0);
    QCOMPARE(saveAndWait(screen), QStringLiteral("Settings saved."));
    // The picture goes to its own address under the tenant's id, once, as part of the same save.
    QCOMPARE(env.calls().count("PUT", "/media/shop/" + std::to_string(*env.state().user().tenantId())), 1);
    // Once uploaded, the picture no longer counts as a pending change, so the next save has none
    // to send.
    QVERIFY(!screen.state().logoEdit.newPicture().has_value());
}

// The whole program, signed in: the window is built anew in the other language.
void SettingsHubTest::aLanguageChangeKeepsThePageAndWhatWasTyped() {
    if (mwtest::commaShopRun())
        QSKIP("no amounts here: the plain run covers it");
    mwtest::StartupEnv startup;
    startup.seedShop();
    // Has to come before the app starts, so that the navigation frame can open "Settings" further
    // down.
    mw::registerSettingsScreens();
    mwtest::RunningApp app(QSize(1100, 700));
    QVERIFY(app.waitView(mw::SessionGate::View::Login));
    retype(app.find<QLineEdit>("usernameEdit"), "owner");
    retype(app.find<QLineEdit>("passwordEdit"), "secret1");
    QTest::mouseClick(app.find<QPushButton>("signInButton"), Qt::LeftButton);
    QVERIFY(app.waitView(mw::SessionGate::View::Home));
    // Answers the settings page when it is in front and fully made, else null. It is asked again
    // after each language change, because the old window and its pointers are gone by then.
    const auto settingsShown = [&app]() -> mw::SettingsScreen* {
        auto* frame = qobject_cast<mw::NavigationFrame*>(app.gate() ? app.gate()->screen() : nullptr);
        auto* screen = frame ? qobject_cast<mw::SettingsScreen*>(frame->currentScreen()) : nullptr;
        return screen && loaded(*screen) && frame->currentKey() == "Settings" ? screen : nullptr;
    };
    qobject_cast<mw::NavigationFrame*>(app.gate()->screen())->openSection("Settings");
    mw::SettingsScreen* screen = settingsShown();
    QVERIFY(screen);
    retype(edit(screen, "shopTaxNumber"), "NTN-4471");
    retype(edit(screen, "regionSymbol"), "Rs");
    QScrollBar* bar = screen->scrollArea()->verticalScrollBar();
    // A scroll bar clamps its value to its range, so the page must first be tall enough for 300 to
    // be a real position.
    QTRY_VERIFY(bar->maximum() > 300);
    bar->setValue(300);

    // Two changes in a row: the typed values must survive a second rebuild too, when the page they
    // are taken from had itself received them from the one before.
    for (const char* code : {"ur", "en"}) {
        auto* language = mwtest::child<QComboBox>(screen, "languageCombo");
        // Emitted by hand because QComboBox sends activated for a user's choice and not when the
        // index is set from code.
        emit language->activated(language->findData(code));
        // The app is built again, in the chosen language.
        QTRY_COMPARE(app.root->shopApp()->identity(), QStringLiteral("app-") + code);
        QVERIFY(app.waitView(mw::SessionGate::View::Home));
        QCOMPARE(mw::currentLanguageCode(), QString(code));
        screen = settingsShown();
        QVERIFY2(screen, code);
        // Retried, since the carried text and the scroll position may be put back a little after
        // the page has loaded.
        QTRY_COMPARE(edit(screen, "shopTaxNumber")->text(), QString("NTN-4471"));
        QCOMPARE(edit(screen, "regionSymbol")->text(), QString("Rs"));
        QTRY_COMPARE(screen->scrollArea()->verticalScrollBar()->value(), 300);
        // Still the user's to save.
        QCOMPARE(app.state().api().get("/app-settings")["data"].value("shop.tax_number", mw::Json("")),
                 mw::Json(""));
    }
    // What was carried over is what the page saves.
    mwtest::clearSnacks(screen);
    // screen now points at the page of the last rebuild, so this save shows that the carried
    // values are real edits there and not just text on show.
    mwtest::click(screen, "settingsSave");
    QCOMPARE(mwtest::nextSnack(screen), QStringLiteral("Settings saved."));
    QCOMPARE(app.state().api().get("/app-settings")["data"]["shop.tax_number"], mw::Json("NTN-4471"));
    QCOMPARE(app.state().api().get("/settings")["data"]["currency_symbol"], mw::Json("Rs"));
}

// The loaded page shows its first card at once and makes the others in later turns of the
// event loop, so the window answers meanwhile; a save pressed before they are all made saves
// what was loaded, never blanks.
void SettingsHubTest::thePageShowsBeforeItsLowerCardsAreMade() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    // The whole stored object is sent back with two fields changed, so the other settings keep
    // their values. This is done before the page exists, and so is part of what it loads.
    Json stored = settingsOf(env);
    stored["receipt_header"] = "Open 9-9";
    stored["receipt_footer"] = "Thank you";
    env.call("PUT", "/settings", stored);
    env.signInAs("owner");
    mw::SettingsScreen screen;
    screen.resize(1100, 700);
    QStringList cardsAtLoad;
    bool completeAtLoad = true;
    QString saveAtLoad;
    // Connected before show(), so the change to Loaded is caught in the very turn it happens, when
    // just the first card has been made.
    connect(screen.page(), &mw::ListPage::statusChanged, &screen, [&](mw::ListPage::Status status) {
        if (status != mw::ListPage::Status::Loaded)
            return;
        // The pattern takes names that start with "settingsCard" but not the "settingsCardTitle"
        // labels inside the cards: "settingsCardShop" matches, the title does not.
        for (const QWidget* card :
             screen.findChildren<QWidget*>(QRegularExpression("^settingsCard(?!Title)")))
            cardsAtLoad << card->objectName();
        completeAtLoad = screen.isComplete();
        mwtest::clearSnacks(&screen);
        // The receipt fields have no card yet at this point, so a save that read them from widgets
        // alone would store blanks over "Open 9-9" and "Thank you".
        screen.save();
    });
    screen.show();
    QVERIFY(loaded(screen));
    QCOMPARE(cardsAtLoad, QStringList{"settingsCardShop"});
    QVERIFY(!completeAtLoad);
    QStringList cards;
    for (const QWidget* card : screen.findChildren<QWidget*>(QRegularExpression("^settingsCard(?!Title)")))
        cards << card->objectName();
    // findChildren also returns hidden cards, so the count does not depend on which of them are
    // shown. A card added to the page changes it.
    QCOMPARE(cards.size(), 11);
    QCOMPARE(mwtest::nextSnack(&screen), QStringLiteral("Settings saved."));
    QCOMPARE(settingsOf(env)["receipt_header"], Json("Open 9-9"));
    QCOMPARE(settingsOf(env)["receipt_footer"], Json("Thank you"));
}

// As the class sits in this .cpp, its moc output has to be included after it.
MIRROWEN_QTEST_MAIN(SettingsHubTest)
#include "tst_SettingsHub.moc"
