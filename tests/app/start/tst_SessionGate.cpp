// The session gate over the real program: first-run setup through to the signed-in state,
// sign-in and its refusals, a stored sign-in resumed, sign-out, and a change of language.
#include "app/StartupTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/client/AuthSession.h"
#include "app/start/RegionPresetSummary.h"
#include "app/start/ShopSetupScreen.h"
#include "app/start/SignInScreen.h"
#include "app/state/PreferenceStore.h"
#include "app/widgets/forms/LanguagePicker.h"
#include "i18n/Translation.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using mwtest::RunningApp;
using mwtest::StartupEnv;
using View = mw::SessionGate::View;

namespace {

// Replaces the field's content through real key events, so the widget's editing signals fire as
// they would for a person. A null edit fails the check and returns from this helper alone; the
// calling test carries on with its next line, already marked as failed.
void type(QLineEdit* edit, const QString& text) {
    QVERIFY(edit);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Reads the message a user would see under a field. Visibility is asked relative to the label's
// parent, so the answer doesn't depend on the window itself being shown. A hidden label and one
// that can't be found both read as an empty string, the same as no error.
QString errorUnder(const RunningApp& app, const char* field) {
    auto* label = app.find<QLabel>(field);
    return label && label->isVisibleTo(label->parentWidget()) ? label->text() : QString();
}

// Fills the setup form without submitting it. The blanks are deliberate: " owner " must reach the
// backend as "owner", and an address of blanks alone must not stop the setup. The confirmation
// gets the same text as the password, so a test wanting a mismatch retypes it afterwards.
void fillSetup(RunningApp& app, const QString& password = "secret1") {
    type(app.find<QLineEdit>("shopNameEdit"), "  Corner Shop  ");
    type(app.find<QLineEdit>("addressEdit"), "   ");
    type(app.find<QLineEdit>("ownerNameEdit"), "Olive Owner");
    type(app.find<QLineEdit>("setupUsernameEdit"), " owner ");
    type(app.find<QLineEdit>("setupPasswordEdit"), password);
    type(app.find<QLineEdit>("confirmPasswordEdit"), password);
}

// Clicks and returns without waiting for the answer. A caller has to wait for the busy state to
// end or for the next view before it checks the outcome.
void signInWith(RunningApp& app, const QString& username, const QString& password) {
    type(app.find<QLineEdit>("usernameEdit"), username);
    type(app.find<QLineEdit>("passwordEdit"), password);
    QTest::mouseClick(app.find<QPushButton>("signInButton"), Qt::LeftButton);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and feeds a slot from the one of
// the same name ending in _data. The tests that start the program build the StartupEnv before the
// RunningApp, so the app is destroyed first, while its environment still exists.
class SessionGateTest : public QObject {
    Q_OBJECT

  private slots:
    void firstStartSetsUpTheShopAndSignsTheOwnerIn();
    void setupChecksItsFieldsAndShowsRefusals();
    void signInShowsTheBackendsRefusals();
    void signInRefusalReadsInTheInterfaceLanguage();
    void storedSignInResumesAndSignOutReturnsToSignIn();
    void refusedStoredTokenLeadsToSignIn();
    void urduLaysOutRightToLeftAcrossTheRebuild();
    void signInShowsTheBrandPanelFrom860();
    void firstCountryComesFromTheLocale_data();
    void firstCountryComesFromTheLocale();
};

void SessionGateTest::firstStartSetsUpTheShopAndSignsTheOwnerIn() {
    StartupEnv env;
    RunningApp app;
    QVERIFY(app.waitView(View::Setup));
    auto* screen = qobject_cast<mw::ShopSetupScreen*>(app.gate()->screen());
    QVERIFY(screen);
    // The business profile already has a value before anything is clicked, and the matching chip
    // shows as selected.
    QCOMPARE(screen->businessProfile(), QString("general"));
    QVERIFY(app.find<QToolButton>("businessChip_general")->property("selected").toBool());

    // The country is found by typing part of its name; a name of none keeps the one chosen.
    auto* country = app.find<QComboBox>("countryCombo");
    // The order of the pairs matters, since each step starts from the last choice. "bangla" picks
    // BD, "Narnia" matches nothing and so must leave BD standing, and "INDIA" then moves to IN,
    // which also shows that case is ignored.
    for (const auto& [typed, code] :
         {std::pair{"bangla", "BD"}, std::pair{"Narnia", "BD"}, std::pair{"INDIA", "IN"}}) {
        country->lineEdit()->setFocus();
        // Selecting everything first makes the typed text replace the current country's name
        // instead of adding to it.
        country->lineEdit()->selectAll();
        QTest::keyClicks(country->lineEdit(), typed);
        QAbstractItemView* matches = country->completer()->popup();
        // An open list of matches takes the keyboard, so Return goes to the popup when there is
        // one. With no match the popup stays closed and Return goes to the line edit itself.
        QTest::keyClick(matches->isVisible() ? static_cast<QWidget*>(matches) : country->lineEdit(),
                        Qt::Key_Return);
        QCOMPARE(screen->countryCode(), QString(code));
        // The text must also return to the full name of the chosen entry, so neither "bangla" nor
        // "Narnia" is left standing in the box.
        QCOMPARE(country->currentText(), country->itemText(country->findData(code)));
    }
    // Emitting the signal stands in for picking an entry from the list with the mouse.
    emit country->activated(country->findData("PK"));
    QCOMPARE(screen->countryCode(), QString("PK"));
    QVERIFY2(app.find<QLabel>("regionSummary")->text().startsWith("Pakistani Rupee (PKR) · "),
             qPrintable(app.find<QLabel>("regionSummary")->text()));
    // Choosing one chip has to release the other, so both are checked below.
    QTest::mouseClick(app.find<QToolButton>("businessChip_restaurant"), Qt::LeftButton);
    QCOMPARE(screen->businessProfile(), QString("restaurant"));
    QVERIFY(app.find<QToolButton>("businessChip_restaurant")->property("selected").toBool());
    QVERIFY(!app.find<QToolButton>("businessChip_general")->property("selected").toBool());
    QVERIFY(!app.find<QLabel>("businessDescription")->text().isEmpty());

    fillSetup(app);
    // Return in the last field submits the form, as the button would.
    QTest::keyClick(app.find<QLineEdit>("confirmPasswordEdit"), Qt::Key_Return);
    QVERIFY(screen->isBusy());  // the request waits for the busy state to paint
    QVERIFY(!app.find<QPushButton>("createShopButton")->isEnabled());
    QVERIFY(app.waitView(View::Home));

    mw::AppState& state = app.state();
    QCOMPARE(state.user().userName(), std::optional<QString>("Olive Owner"));
    QVERIFY(state.user().permissions().contains("*"));
    QVERIFY(state.preferences().value(mw::AuthSession::tokenKey).has_value());
    QVERIFY(state.backupTimerActive());
    // These reads go through the signed-in state's own api, so they show what the backend stored
    // and not merely what the form held.
    const mw::Json profile = state.api().get("/shop-profile")["data"];
    QCOMPARE(profile["country_code"], mw::Json("PK"));
    QCOMPARE(profile["business_profile"], mw::Json("restaurant"));
    QCOMPARE(profile["language"], mw::Json("en"));
    QCOMPARE(state.api().get("/auth/me")["username"], mw::Json("owner"));  // trimmed
    QCOMPARE(state.api().get("/health")["needs_setup"], mw::Json(false));
}

void SessionGateTest::setupChecksItsFieldsAndShowsRefusals() {
    StartupEnv env;
    RunningApp app;
    QVERIFY(app.waitView(View::Setup));
    auto* screen = qobject_cast<mw::ShopSetupScreen*>(app.gate()->screen());
    auto* create = app.find<QPushButton>("createShopButton");

    // The untouched form is submitted, so every check of the form answers at once. An empty
    // password gets the length message instead of "Required".
    QTest::mouseClick(create, Qt::LeftButton);
    QCOMPARE(errorUnder(app, "shopNameError"), QString("Required"));
    QCOMPARE(errorUnder(app, "ownerNameError"), QString("Required"));
    QCOMPARE(errorUnder(app, "setupUsernameError"), QString("Required"));
    QCOMPARE(errorUnder(app, "setupPasswordError"), QString("At least 6 characters"));
    QCOMPARE(errorUnder(app, "confirmPasswordError"), QString());  // both empty, so equal
    QCOMPARE(errorUnder(app, "addressError"), QString());
    QVERIFY(!screen->isBusy());  // nothing was sent

    // Five characters and a blank are six; a different confirmation is not.
    fillSetup(app, "12345 ");
    // Overwrites the matching confirmation from fillSetup. "12345 " and "12345" differ only in the
    // trailing blank, so the mismatch message proves that passwords are compared untrimmed.
    type(app.find<QLineEdit>("confirmPasswordEdit"), "12345");
    QTest::mouseClick(create, Qt::LeftButton);
    QCOMPARE(errorUnder(app, "setupPasswordError"), QString());
    QCOMPARE(errorUnder(app, "confirmPasswordError"), QString("Passwords do not match"));
    QVERIFY(!screen->isBusy());

    // The backend's own refusal shows above the button and under its field; input stays.
    const QString longName(101, QChar('u'));
    // The confirmation matches again, so the form's own checks pass and the name of 101 characters
    // is sent. Only then can the refusal come from the backend.
    type(app.find<QLineEdit>("confirmPasswordEdit"), "12345 ");
    type(app.find<QLineEdit>("setupUsernameEdit"), longName);
    QTest::mouseClick(create, Qt::LeftButton);
    // The answer arrives through the event loop, so the end of the busy state is awaited before
    // the error is read.
    QTRY_VERIFY(!screen->isBusy());
    QVERIFY2(screen->error().contains("admin username"), qPrintable(screen->error()));
    QVERIFY(errorUnder(app, "setupUsernameError").contains("admin username"));
    QCOMPARE(app.find<QLineEdit>("setupUsernameEdit")->text(), longName);
    QVERIFY(create->isEnabled());
    QCOMPARE(app.gate()->view(), View::Setup);
    // The refused request has set nothing up: the backend still reports that setup is needed, and
    // the same screen can be submitted again.
    QCOMPARE(app.state().api().get("/health")["needs_setup"], mw::Json(true));
}

void SessionGateTest::signInShowsTheBackendsRefusals() {
    StartupEnv env;
    env.seedShop();
    RunningApp app;
    QVERIFY(app.waitView(View::Login));
    auto* screen = qobject_cast<mw::SignInScreen*>(app.gate()->screen());
    QVERIFY(screen);
    // Some platforms give a test window no keyboard focus. Having no focused widget is therefore
    // accepted, but focus on a different widget is not.
    QTRY_VERIFY(app.find<QLineEdit>("usernameEdit")->hasFocus() || !QApplication::focusWidget());

    signInWith(app, "owner", "wrong-password");
    // The screen is busy as soon as the click returns, with the button disabled so that a second
    // click can't send another request.
    QVERIFY(screen->isBusy());
    QVERIFY(!app.find<QPushButton>("signInButton")->isEnabled());
    QTRY_VERIFY(!screen->isBusy());
    QCOMPARE(screen->error(), QString("Invalid username or password."));
    QCOMPARE(app.find<QLabel>("signInErrorText")->text(), QString("Invalid username or password."));
    // Once, in the red box: the fields carry no copy of it.
    QCOMPARE(errorUnder(app, "usernameError"), QString());
    QCOMPARE(errorUnder(app, "passwordError"), QString());
    QCOMPARE(app.find<QLineEdit>("passwordEdit")->text(), QString("wrong-password"));
    QVERIFY(app.find<QPushButton>("signInButton")->isEnabled());
    QVERIFY(!app.state().user().signedIn());

    // Empty fields go to the backend, whose rules answer.
    signInWith(app, "", "");
    QTRY_VERIFY(!screen->isBusy());
    // Two fields are refused, but the message names the first and counts the rest: username in
    // words, password as the "1 more".
    QCOMPARE(screen->error(), QString("The username field is required. (and 1 more error)"));
    QCOMPARE(errorUnder(app, "usernameError"), QString());
    QCOMPARE(errorUnder(app, "passwordError"), QString());

    // The user name is trimmed.
    signInWith(app, "  owner  ", "secret1");
    // Success follows two refusals on the same screen, so a failed attempt leaves the form usable.
    QVERIFY(app.waitView(View::Home));
    QVERIFY(app.state().user().signedIn());
}

// A wrong password is told in the language the till speaks, not in the backend's English.
void SessionGateTest::signInRefusalReadsInTheInterfaceLanguage() {
    StartupEnv env;
    env.seedShop();
    // Written before the app exists, so the very first screen is built in Urdu.
    mw::PreferenceStore(env.preferencesFile()).setValue("ui_language", "ur");
    {
        RunningApp app;
        QVERIFY(app.waitView(View::Login));
        auto* screen = qobject_cast<mw::SignInScreen*>(app.gate()->screen());
        QVERIFY(screen);
        signInWith(app, "owner", "wrong-password");
        QTRY_VERIFY(!screen->isBusy());
        QCOMPARE(app.find<QLabel>("signInErrorText")->text(), QString("صارف نام یا پاس ورڈ غلط ہے۔"));
    }
    // The closing brace has destroyed the Urdu app by now, so the language goes back to English
    // with no screen left to rebuild.
    mw::applyUiLanguage("en");
}

// Three starts share one environment, and so one preferences file. The first signs in and leaves a
// token, the second resumes from it and signs out, and the third shows that the sign-out outlasts
// a restart. The inner braces end each run before the next begins.
void SessionGateTest::storedSignInResumesAndSignOutReturnsToSignIn() {
    StartupEnv env;
    env.seedShop();
    {
        RunningApp app;
        QVERIFY(app.waitView(View::Login));
        signInWith(app, "owner", "secret1");
        QVERIFY(app.waitView(View::Home));
    }
    {
        RunningApp app;  // a later start
        QVERIFY(app.waitView(View::Home));
        QCOMPARE(app.state().user().userName(), std::optional<QString>("Olive Owner"));
        QTest::mouseClick(app.find<QToolButton>("logOutButton"), Qt::LeftButton);
        QVERIFY(app.waitView(View::Login));
        QVERIFY(!app.state().user().signedIn());
        QVERIFY(!app.state().backupTimerActive());
        // Sign-out has to remove the stored token too, or the next start would try to resume with
        // it.
        QVERIFY(!app.state().preferences().contains(mw::AuthSession::tokenKey));
        QVERIFY(app.find<QLineEdit>("usernameEdit")->text().isEmpty());  // a fresh screen
    }
    RunningApp app;
    QVERIFY(app.waitView(View::Login));
}

void SessionGateTest::refusedStoredTokenLeadsToSignIn() {
    StartupEnv env;
    env.seedShop();
    // Stores a made-up token before the start, so the app finds one to resume with and the backend
    // turns it down.
    mw::PreferenceStore(env.preferencesFile())
        .setValue(mw::AuthSession::tokenKey, "1|" + QString(40, QChar('x')));
    RunningApp app;
    QVERIFY(app.waitView(View::Login));
    // The refused token is dropped as well, so later starts don't try it again.
    QVERIFY(!app.state().preferences().contains(mw::AuthSession::tokenKey));
}

void SessionGateTest::urduLaysOutRightToLeftAcrossTheRebuild() {
    StartupEnv env;
    RunningApp app;
    QVERIFY(app.waitView(View::Setup));
    // Kept only to be compared by address. Changing the language replaces the gate, so this
    // pointer must not be dereferenced after the switch.
    mw::SessionGate* firstGate = app.gate();
    QCOMPARE(app.root->shopApp()->identity(), QString("app-en"));
    type(app.find<QLineEdit>("shopNameEdit"), "Half filled");
    auto* language = app.find<QComboBox>("languageCombo");
    QCOMPARE(language->currentData().toString(), QString("en"));
    auto* region = app.root->findChild<mw::RegionPresetSummary*>();
    QVERIFY(region);
    // The preselected country can vary with the machine's locale, so it is noted here instead of
    // being written into the test. The check that it isn't empty keeps the later comparison from
    // passing on two blanks.
    const QString country = region->countryCode();
    QVERIFY(!country.isEmpty());

    emit language->activated(language->findData("ur"));
    // The gate may be missing for a moment during the rebuild, hence the null check before the
    // comparison. A new address shows that the screens were really replaced.
    QTRY_VERIFY(app.gate() && app.gate() != firstGate);
    QVERIFY(app.waitView(View::Setup));  // "/health" still says setup is needed
    QCOMPARE(app.root->shopApp()->identity(), QString("app-ur"));
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(app.gate()->screen()->isRightToLeft());
    // Built afresh, with what was typed.
    QTRY_COMPARE(app.find<QLineEdit>("shopNameEdit")->text(), QString("Half filled"));
    QCOMPARE(app.find<QComboBox>("languageCombo")->currentData().toString(), QString("ur"));
    QCOMPARE(mw::currentLanguageCode(), QString("ur"));
    // The country chosen stays chosen, though its name and place in the list changed.
    region = app.root->findChild<mw::RegionPresetSummary*>();
    // Looked up again because the earlier pointer belonged to the screens that were replaced.
    QVERIFY(region);
    QCOMPARE(region->countryCode(), country);
    // The combo is checked by its data and by its text, since the same code now sits beside an
    // Urdu name and perhaps at another index.
    QCOMPARE(region->combo()->currentData().toString(), country);
    QCOMPARE(region->combo()->currentText(), region->combo()->itemText(region->combo()->findData(country)));

    fillSetup(app);
    QTest::mouseClick(app.find<QPushButton>("createShopButton"), Qt::LeftButton);
    QVERIFY(app.waitView(View::Home));
    QCOMPARE(app.state().api().get("/shop-profile")["data"]["language"], mw::Json("ur"));
    // The profile load after sign-in finds the language unchanged, and switches nothing after.
    QTRY_COMPARE(app.state().shop().shopProfile().value("language", mw::Json()), mw::Json("ur"));
    // Keeps the event loop running for 50 ms, so that a late language switch would have time to
    // happen and show up in the checks below.
    QTest::qWait(50);
    QCOMPARE(app.gate()->view(), View::Home);
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(app.gate()->screen()->isRightToLeft());
}

// Tests both sides of the limit: a width of 859 hides the panel, and one pixel more shows it
// without a restart.
void SessionGateTest::signInShowsTheBrandPanelFrom860() {
    StartupEnv env;
    env.seedShop();
    RunningApp app(QSize(859, 700));
    QVERIFY(app.waitView(View::Login));
    auto* screen = qobject_cast<mw::SignInScreen*>(app.gate()->screen());
    // Resizing takes effect through the event loop, so the screen's width is awaited before the
    // panel is checked.
    QTRY_COMPARE(screen->width(), 859);
    QVERIFY(!screen->brandPanelShown());
    app.root->resize(860, 700);
    QTRY_COMPARE(screen->width(), 860);
    QVERIFY(screen->brandPanelShown());

    // The eye shows the password and hides it again.
    auto* password = app.find<QLineEdit>("passwordEdit");
    // The toggle is an action owned by the line edit, so it is searched for there and not in the
    // whole window.
    auto* toggle = password->findChild<QAction*>("passwordToggle");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(toggle->toolTip(), QString("Show password"));
    // The tooltip names what the next click will do, so it changes together with the echo mode.
    toggle->trigger();
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    QCOMPARE(toggle->toolTip(), QString("Hide password"));
    toggle->trigger();
    QCOMPARE(password->echoMode(), QLineEdit::Password);
}

// Each row pairs a locale name with the country expected from it. The rows cover differences in
// spelling first, then names that yield no usable country and fall back to US, then outdated codes
// that map to their successors.
void SessionGateTest::firstCountryComesFromTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("country");
    QTest::newRow("known") << "en_GB"
                           << "GB";
    // What follows the dot is ignored, so "de_AT.UTF-8" gives AT.
    QTest::newRow("with charset") << "de_AT.UTF-8"
                                  << "AT";
    // The country isn't always the second part: in "sr-Latn-RS" the script stands between, and RS
    // must still be found.
    QTest::newRow("dash and script") << "sr-Latn-RS"
                                     << "RS";
    QTest::newRow("lower case") << "ur_pk"
                                << "PK";
    QTest::newRow("no country") << "C"
                                << "US";
    QTest::newRow("language only") << "fr"
                                   << "US";
    // "419" is a region but not a two-letter country code, so it falls back like a missing one.
    QTest::newRow("region number") << "es_419"
                                   << "US";
    // "QQ" has the right shape but names no known country, so shape alone isn't enough.
    QTest::newRow("unknown") << "en_QQ"
                             << "US";
    QTest::newRow("outdated Zaire") << "fr_ZR"
                                    << "CD";
    QTest::newRow("outdated Burma") << "my_BU"
                                    << "MM";
}

// Runs once per row. The function is static and takes the locale as an argument, so no app is
// started and the machine's own locale plays no part.
void SessionGateTest::firstCountryComesFromTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, country);
    QCOMPARE(mw::ShopSetupScreen::firstCountry(locale), country);
}

MIRROWEN_QTEST_MAIN(SessionGateTest)
#include "tst_SessionGate.moc"
