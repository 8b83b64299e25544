// The shared app state against a real backend: permissions and modules, signing in and out,
// the shop profile it loads, and the automatic backup with its 20-hour rule and second copy.
#include "app/AppTestBackend.h"
#include "app/CountingApiClient.h"
#include "app/client/DispatcherApiClient.h"
#include "app/jobs/JobRunner.h"
#include "app/state/AppState.h"
#include "core/db/DataPaths.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "support/QtTestRegistry.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <filesystem>

namespace fs = std::filesystem;
using mw::Json;

namespace {

// The fixed "now" of every test. Backup ages are counted back from it, and it is in UTC so that
// they do not depend on the machine's time zone.
const QDateTime kNow(QDate(2025, 3, 14), QTime(10, 0), Qt::UTC);

// Gives the text form that FixedClock is set with. It converts to UTC first, so a local time and
// its UTC equal give the same text.
std::string utcText(const QDateTime& t) {
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

}  // namespace

// Each test gets a fresh shop from init(), with an AppState that talks to the backend's dispatcher
// in the same process. Most tests sign in through a helper, act on the state, and then check the
// result from outside with the owner's token, which works whoever is signed in. Signing in and
// backing up both finish later through the event loop, so the helpers wait for the profile or for
// backupRunning() to end before anything is compared. The backup tests first switch to English
// because they compare whole messages.
class TestAppState : public QObject {
    Q_OBJECT

    std::unique_ptr<mwtest::TempConfigHome> config;
    std::unique_ptr<mwtest::AppTestBackend> backend;
    // Declared after the backend, so it is destroyed before it: the state's client holds a
    // reference to the backend's dispatcher.
    std::unique_ptr<mw::AppState> state;
    std::unique_ptr<mwtest::FixedClock> clock;
    // The token that setupShop() returns. Calls made with it bypass the state, so they neither
    // need nor change who is signed in there.
    std::string owner;

    void makeState() {
        // When a state is already there, the new one is built before the old one is destroyed, so
        // both exist for a moment. Tests that need the old one gone first call state.reset()
        // themselves.
        state =
            std::make_unique<mw::AppState>(std::make_unique<mw::DispatcherApiClient>(*backend->dispatcher));
    }

    void signInAndSettle() {
        state->signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
        // signIn() returns before the shop profile is there. An empty profile means it is still on
        // its way, and its arrival also sets the language and the money format.
        QTRY_VERIFY(!state->shop().shopProfile().empty());
    }

    // For the backup checks, whose messages are then in English (the shop speaks Spanish).
    void signInSpeakingEnglish() {
        signInAndSettle();
        // Has to come after the wait: the arriving profile applies the shop's Spanish and would
        // undo an earlier switch.
        mw::applyUiLanguage(QStringLiteral("en"));
    }

    // A cashier of the shop ("cashier" / "secret1") signed in, with English messages.
    void signInAsCashier() {
        // The role holds "pos.sell" alone, so this user lacks "settings.manage". Its id is taken
        // from the reply, because the new user has to name it.
        const Json role =
            backend->call("POST", "/roles", Json{{"name", "Till"}, {"permissions", {"pos.sell"}}}, owner);
        cashierId = backend
                        ->call("POST", "/users",
                               Json{{"name", "Cas"},
                                    {"username", "cashier"},
                                    {"password", "secret1"},
                                    {"role_id", role["data"]["id"]}},
                               owner)["data"]["id"]
                        .get<std::int64_t>();
        state->signIn(QStringLiteral("cashier"), QStringLiteral("secret1"));
        QTRY_VERIFY(!state->shop().shopProfile().empty());
        mw::applyUiLanguage(QStringLiteral("en"));
    }
    // Set by signInAsCashier() and compared with the user in the activity log; 0 until then.
    std::int64_t cashierId = 0;

    QString status() { return state->backups().lastBackupStatus().value_or(QStringLiteral("<none>")); }

    // One automatic-backup check to its end: its files are made off the window's thread.
    void runBackupCheck() {
        // The call returns while the files are still being made. When a check has nothing to do,
        // backupRunning() is already false and the wait ends at once.
        state->runAutomaticBackup();
        QTRY_VERIFY_WITH_TIMEOUT(!state->backups().backupRunning(), 30000);
    }

    // About 60 MB of rows, so that a backup takes a while.
    void fillTheDatabase() {
        // The recursion counts i from 1 to 600 and stops there, since 600 fails i < 600. That
        // gives 600 rows of 100,000 random bytes, 60,000,000 in all, and random bytes would not
        // shrink under compression.
        backend->db->execute("CREATE TABLE filler (b BLOB)");
        backend->db->execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
            "INSERT INTO filler SELECT randomblob(100000) FROM n");
    }

    void setSettings(const Json& values) {
        // Settings that are not named keep their value: copyFolderThatCannotBeMade() later sends
        // only the folder and relies on "backup.auto" still being on.
        backend->call("PUT", "/app-settings", Json{{"values", values}}, owner);
    }

    // Reads the list with the owner's token, so it also works after a sign-out or while a cashier
    // is signed in. Tests take entry 0 as the newest.
    Json backups() { return backend->call("GET", "/backups", Json::object(), owner)["data"]; }

    // A backup whose file is `ageSeconds` old by the time the check runs at kNow.
    std::string backupAged(qint64 ageSeconds) {
        // The clock is set back while the backup is made, so the backend dates it in the past, and
        // then returned to kNow. The file itself gets the real time from the system, so its
        // modification time is set by hand as well. An age of 71,940 seconds (19h59m) gives
        // 2025-03-13 14:01 UTC.
        const QDateTime made = kNow.addSecs(-ageSeconds);
        clock->set(utcText(made));
        const Json reply = backend->call("POST", "/backups", Json::object(), owner)["data"];
        clock->set(utcText(kNow));
        const std::string name = reply["name"].get<std::string>();
        QFile file(QString::fromStdString((fs::path(reply["folder"].get<std::string>()) / name).string()));
        // setFileTime() works only on an open file. QVERIFY cannot be used here, because it
        // returns without a value and this function has to return a name, so a failure ends the
        // program.
        if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(made, QFileDevice::FileModificationTime)) {
            qFatal("could not age the backup");
        }
        return name;
    }

  private slots:
    void init() {
        config = std::make_unique<mwtest::TempConfigHome>();
        backend = std::make_unique<mwtest::AppTestBackend>();
        clock = std::make_unique<mwtest::FixedClock>(utcText(kNow));
        // These choices show up later: India gives lakh grouping, "es" gives Spanish, and the
        // restaurant profile brings the "tables" module. The clock is fixed before this call, so
        // the shop is made at kNow.
        owner = backend->setupShop(
            Json{{"country_code", "IN"}, {"language", "es"}, {"business_profile", "restaurant"}});
        makeState();
    }
    void cleanup() {
        // The state goes first because its client still refers to the backend's dispatcher.
        state.reset();
        clock.reset();
        backend.reset();
        config.reset();
        // Language and money format belong to the whole process and survive a sign-out, so without
        // these two lines the next test would begin in Spanish with lakh grouping.
        mw::applyUiLanguage(QStringLiteral("en"));
        mw::MoneyFormat::setCurrent(mw::MoneyFormat());
    }

    void permissions_data() {
        // "test" chooses the question: "has" passes the whole permission in a, "can" passes area
        // and action in a and b, and "open" passes the area in a. Only "can" uses b.
        QTest::addColumn<QString>("granted");  // JSON list
        QTest::addColumn<QString>("test");     // has, can, open
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("expected");
        QTest::newRow("area wildcard") << R"(["catalog.*"])"
                                       << "has"
                                       << "catalog.manage"
                                       << "" << true;
        QTest::newRow("other area") << R"(["catalog.*"])"
                                    << "has"
                                    << "pos.sell"
                                    << "" << false;
        QTest::newRow("can through wildcard") << R"(["catalog.*"])"
                                              << "can"
                                              << "catalog"
                                              << "view" << true;
        QTest::newRow("open through wildcard") << R"(["catalog.*"])"
                                               << "open"
                                               << "catalog"
                                               << "" << true;
        // "catalog.manage" covers the other actions of its area: "delete" is allowed although it
        // was never granted by name.
        QTest::newRow("can through manage") << R"(["catalog.manage"])"
                                            << "can"
                                            << "catalog"
                                            << "delete" << true;
        QTest::newRow("open other area") << R"(["catalog.manage"])"
                                         << "open"
                                         << "reports"
                                         << "" << false;
        QTest::newRow("exact") << R"(["pos.sell"])"
                               << "has"
                               << "pos.sell"
                               << "" << true;
        // "posx" begins with the letters "pos" but is another area, so a plain test of the first
        // letters would wrongly open it.
        QTest::newRow("prefix is no area") << R"(["posx.sell"])"
                                           << "open"
                                           << "pos"
                                           << "" << false;
        // A lone "*" has no area in front of it, yet it must satisfy all three questions, even for
        // a permission that no list names.
        QTest::newRow("star has") << R"(["*"])"
                                  << "has"
                                  << "anything.at_all"
                                  << "" << true;
        QTest::newRow("star can") << R"(["*"])"
                                  << "can"
                                  << "stock"
                                  << "edit" << true;
        QTest::newRow("star open") << R"(["*"])"
                                   << "open"
                                   << "reports"
                                   << "" << true;
        // The wildcard also covers the bare area name, so a permission written without a dot is
        // held through "backup.*".
        QTest::newRow("no dot") << R"(["backup.*"])"
                                << "has"
                                << "backup"
                                << "" << true;
        QTest::newRow("nothing") << "[]"
                                 << "can"
                                 << "catalog"
                                 << "view" << false;
    }
    void permissions() {
        QFETCH(QString, granted);
        QFETCH(QString, test);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, expected);
        // The user is set directly, without a sign-in, so the answer depends on this permission
        // list alone and not on a role in the backend.
        state->setUser(Json{{"id", 5}, {"name", "Sam"}, {"permissions", Json::parse(granted.toStdString())}});
        const bool result = test == QStringLiteral("has")   ? state->user().hasPermission(a)
                            : test == QStringLiteral("can") ? state->user().can(a, b)
                                                            : state->user().canOpen(a);
        QCOMPARE(result, expected);
    }

    // Signing in has two stages. The user is there when signIn() returns, announced by one signal
    // of SignedInUser; the shop follows from the event loop with one signal of ShopState. Code
    // that needs modules, language or money format has to wait for the second.
    void signInLoadsTheShop() {
        QSignalSpy changed(&state->user(), &mw::SignedInUser::changed);
        QSignalSpy shopChanged(&state->shop(), &mw::ShopState::changed);
        QVERIFY(!state->shop().hasModule(QStringLiteral("tables")));  // no profile yet
        state->signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
        QCOMPARE(changed.count(), 1);
        // Nothing has run the event loop yet, so a count of 1 here would mean that signIn() itself
        // had waited for the profile.
        QCOMPARE(shopChanged.count(), 0);
        QVERIFY(state->user().userId() && state->user().tenantId());
        QCOMPARE(state->user().userName(), QStringLiteral("Olive Owner"));
        QVERIFY(state->preferences().contains(QStringLiteral("auth_token")));

        // The profile follows from the event loop: money format, language, modules.
        QTRY_COMPARE(shopChanged.count(), 1);
        // Still one: the profile's arrival is announced by the shop alone, so listeners to the
        // user are not called twice for one sign-in.
        QCOMPARE(changed.count(), 1);
        QVERIFY(mw::MoneyFormat::current().lakhGrouping);
        QCOMPARE(mw::currentLanguageCode(), QStringLiteral("es"));
        QCOMPARE(state->preferences().value(QStringLiteral("ui_language")), QStringLiteral("es"));
        QVERIFY(state->shop().hasModule(QStringLiteral("tables")));
        QVERIFY(!state->shop().hasModule(QStringLiteral("no_such_module")));
    }

    void refusedSignIn() {
        QSignalSpy changed(&state->user(), &mw::SignedInUser::changed);
        // The refusal leaves signIn() as an exception and not as a later signal, so the caller has
        // to catch it. No user is set and no change is announced.
        QVERIFY_THROWS_EXCEPTION(mw::ApiError,
                                 state->signIn(QStringLiteral("owner"), QStringLiteral("nope")));
        QVERIFY(!state->user().signedIn());
        QCOMPARE(changed.count(), 0);
    }

    void signOutForgetsTheUser() {
        signInAndSettle();
        // Started so that the check below proves that signing out stops the timer; a timer never
        // started would pass it too.
        state->startTimers();
        QSignalSpy changed(&state->user(), &mw::SignedInUser::changed);
        state->signOut();
        QCOMPARE(changed.count(), 1);
        QVERIFY(!state->user().signedIn() && !state->user().userName() &&
                state->user().permissions().isEmpty());
        QVERIFY(state->shop().shopProfile().empty());
        QVERIFY(!state->backupTimerActive());
        QVERIFY(!state->preferences().contains(QStringLiteral("auth_token")));
        QVERIFY(!state->api().token());
        // Kept across a sign-out.
        QVERIFY(mw::MoneyFormat::current().lakhGrouping);
        QCOMPARE(mw::currentLanguageCode(), QStringLiteral("es"));
    }

    void restoreOnTheNextStart() {
        signInAndSettle();
        makeState();  // the next start: a new state over the same preferences
        // The dispatcher outlives the state and may still hold the token of the first sign-in.
        // Clearing it means that restoreSession() has to supply the one kept in the preferences.
        backend->dispatcher->token.reset();
        QVERIFY(state->restoreSession());
        QCOMPARE(state->user().userName(), QStringLiteral("Olive Owner"));

        // The backend never issued this token. Restoring then returns false without throwing and
        // removes the stored token, so the next start does not try it again.
        state->preferences().setValue(QStringLiteral("auth_token"),
                                      QStringLiteral("1|notthetokenatallnotthetokenatallnotthet"));
        makeState();
        QVERIFY(!state->restoreSession());
        QVERIFY(!state->preferences().contains(QStringLiteral("auth_token")));
    }

    void firstRunSetup() {
        // The backend from init() already has a shop. This one has none, so the setup is needed;
        // the token in owner belongs to the earlier backend and is not used in this test.
        backend = std::make_unique<mwtest::AppTestBackend>();
        makeState();
        QVERIFY(state->checkNeedsSetup());
        state->createShop(QStringLiteral("Tea Corner"), std::nullopt, QStringLiteral("Ann"),
                          QStringLiteral("ann"), QStringLiteral("secret1"), QStringLiteral("PK"),
                          QStringLiteral("general"), QStringLiteral("ur"));
        // Creating the shop also signs its owner in and keeps the token, so no separate signIn()
        // follows.
        QVERIFY(state->user().signedIn());
        QVERIFY(state->preferences().contains(QStringLiteral("auth_token")));
        QVERIFY(!state->checkNeedsSetup());
        // As after a sign-in, the language arrives with the profile and has to be waited for.
        QTRY_COMPARE(mw::currentLanguageCode(), QStringLiteral("ur"));
        // A second setup is refused and passed on.
        QVERIFY_THROWS_EXCEPTION(
            mw::ApiError,
            state->createShop(QStringLiteral("Again"), std::nullopt, QStringLiteral("B"),
                              QStringLiteral("bob"), QStringLiteral("secret1"), QStringLiteral("PK"),
                              QStringLiteral("general"), QStringLiteral("en")));
    }

    void setLanguageStoresItEverywhere() {
        signInAndSettle();
        QSignalSpy changed(&state->shop(), &mw::ShopState::changed);
        // One call changes four places: the running translation, the preference, the loaded
        // profile and the backend's profile. The checks follow without a wait, so all four must be
        // done when it returns.
        state->setLanguage(QStringLiteral("hi"));
        QCOMPARE(mw::currentLanguageCode(), QStringLiteral("hi"));
        QCOMPARE(state->preferences().value(QStringLiteral("ui_language")), QStringLiteral("hi"));
        QCOMPARE(state->shop().shopProfile()["language"].get<std::string>(), std::string("hi"));
        QCOMPARE(backend->call("GET", "/shop-profile", Json::object(), owner)["data"]["language"]
                     .get<std::string>(),
                 std::string("hi"));
        QCOMPARE(changed.count(), 0);  // the language change rebuilds the screens by itself
    }

    // The 20-hour rule and the second copy. Ages are seconds before "now" of the newest
    // backup's file; -1 means there is none yet.
    void automaticBackup_data() {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("withCopyFolder");
        QTest::addColumn<bool>("copiedAlready");
        QTest::addColumn<bool>("madeOne");
        QTest::addColumn<QString>("outcome");  // "made", "copied" or "" (no message)
        // 71,940 seconds is one minute under the 72,000 of 20 hours, so no new backup is due. The
        // missing copy is still made, because copying does not depend on a new backup.
        QTest::newRow("19h59m, copy pending")
            << qint64(19 * 3600 + 59 * 60) << true << false << false << "copied";
        QTest::newRow("19h59m, no copy folder")
            << qint64(19 * 3600 + 59 * 60) << false << false << false << "";
        // The limit itself counts as due: at exactly 72,000 seconds a new backup is made.
        QTest::newRow("exactly 20h") << qint64(20 * 3600) << false << false << true << "made";
        // A backup and its copy in one check leave a single message, and the copy's message wins
        // over "made".
        QTest::newRow("exactly 20h, copied too") << qint64(20 * 3600) << true << false << true << "copied";
        QTest::newRow("none yet") << qint64(-1) << false << false << true << "made";
        QTest::newRow("fresh and copied") << qint64(3600) << true << true << false << "";
    }
    void automaticBackup() {
        QFETCH(qint64, age);
        QFETCH(bool, withCopyFolder);
        QFETCH(bool, copiedAlready);
        QFETCH(bool, madeOne);
        QFETCH(QString, outcome);
        signInSpeakingEnglish();
        const fs::path copies = backend->dir.path() / "second drive" / "copies";
        // The folder is given with spaces around it, which must be trimmed, and has a space
        // inside, which must stay. Neither "second drive" nor "copies" exists yet, so the check
        // has to create both levels.
        setSettings(Json{{"backup.auto", "1"},
                         {"backup.copy_dir", withCopyFolder ? "  " + copies.string() + " " : ""}});
        const std::size_t before = age < 0 ? 0 : 1;
        if (age >= 0) {
            const std::string name = backupAged(age);
            if (copiedAlready) {
                fs::create_directories(copies);
                // The content differs from the real backup on purpose: a file of the same name is
                // enough to count as copied, and the row expects no message.
                mwtest::writeFile(copies / name, "already there");
            }
        }

        QSignalSpy changed(&state->backups(), &mw::BackupStatus::changed);
        runBackupCheck();
        // One signal for each finished check, even in the rows where nothing was made or copied. A
        // check that never starts gives none, as automaticBackupOffOrSignedOut() shows.
        QCOMPARE(changed.count(), 1);
        QVERIFY(!state->backups().backupRunning());
        const Json list = backups();
        // For example, a backup of exactly 20 hours gives 1 + 1 = 2, one of 19h59m stays at 1, and
        // the row without any gives 0 + 1 = 1.
        QCOMPARE(list.size(), before + (madeOne ? 1 : 0));
        const std::string newest = list[0]["name"].get<std::string>();
        QCOMPARE(fs::exists(copies / newest), withCopyFolder);
        if (withCopyFolder && !copiedAlready) {
            QCOMPARE(mwtest::readFile(copies / newest),
                     mwtest::readFile(fs::path(mw::backupsDirOf(backend->dir.str())) / newest));
            // Any other name in the folder would be a leftover from copying, so the finished copy
            // has to be the only entry.
            for (const auto& entry : fs::directory_iterator(copies)) {
                QVERIFY2(entry.path().filename() == newest, "a temporary file was left behind");
            }
        }

        // The message shows local time, so the expected text is worked out from kNow. In Karachi,
        // five hours ahead of UTC, 10:00 becomes 15:00; that fixed value is compared only when TZ
        // names the zone.
        const QString local = kNow.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        if (qgetenv("TZ") == "Asia/Karachi")
            QCOMPARE(local, QStringLiteral("2025-03-14 15:00"));
        if (outcome == QStringLiteral("made")) {
            QCOMPARE(status(), QStringLiteral("Automatic backup made: ") + local);
        } else if (outcome == QStringLiteral("copied")) {
            QCOMPARE(status(), QStringLiteral("Backup copied to ") + QString::fromStdString(copies.string()));
        } else {
            QVERIFY(!state->backups().lastBackupStatus());
        }
    }

    void automaticBackupOffOrSignedOut() {
        signInSpeakingEnglish();
        setSettings(Json{{"backup.auto", "0"}});
        QSignalSpy changed(&state->backups(), &mw::BackupStatus::changed);
        runBackupCheck();
        QCOMPARE(changed.count(), 0);
        QVERIFY(backups().empty());

        // Switched on again before the sign-out, so that the missing user is the only thing left
        // to stop the second check.
        setSettings(Json{{"backup.auto", "1"}});
        state->signOut();
        // Drops anything announced during the sign-out, so that only the check's own signals are
        // counted.
        changed.clear();
        runBackupCheck();
        QCOMPARE(changed.count(), 0);
        QVERIFY(backups().empty());
    }

    void copyFolderThatCannotBeMade() {
        signInSpeakingEnglish();
        // "a file" is a regular file, so no folder can be created beneath it and the copy has to
        // fail on any system.
        mwtest::writeFile(backend->dir.path() / "a file", "x");
        setSettings(Json{{"backup.auto", "1"},
                         {"backup.copy_dir", (backend->dir.path() / "a file" / "copies").string()}});
        runBackupCheck();
        QVERIFY2(status().startsWith(QStringLiteral("Automatic backup problem: ")), qPrintable(status()));
        // The failed copy does not undo the backup: it is kept, and only the status reports the
        // problem.
        QCOMPARE(backups().size(), 1u);

        // The next check makes up the copy, without a second backup.
        const fs::path good = backend->dir.path() / "copies";
        setSettings(Json{{"backup.copy_dir", good.string()}});
        runBackupCheck();
        QCOMPARE(status(), QStringLiteral("Backup copied to ") + QString::fromStdString(good.string()));
        QCOMPARE(backups().size(), 1u);
        QVERIFY(fs::exists(good / backups()[0]["name"].get<std::string>()));
    }

    // Cashiers lack "settings.manage", which the backup routes ask for; the program's own backup
    // runs whoever is signed in, and says who in the activity log.
    void automaticBackupUnderACashier() {
        // Done with the owner's token before the cashier signs in, since the cashier could not
        // change these settings.
        setSettings(
            Json{{"backup.auto", "1"}, {"backup.copy_dir", (backend->dir.path() / "copies").string()}});
        signInAsCashier();
        runBackupCheck();
        QVERIFY2(status().startsWith(QStringLiteral("Backup copied to ")), qPrintable(status()));
        const Json list = backups();
        QCOMPARE(list.size(), 1u);
        QVERIFY(fs::exists(backend->dir.path() / "copies" / list[0]["name"].get<std::string>()));
        const Json audit = backend->db->selectOne(
            "SELECT user_id, meta FROM audit_logs WHERE action = 'backup.create'", Json::array());
        // The log names the signed-in cashier and not the owner, although the cashier could not
        // have asked for the backup through the routes.
        QCOMPARE(audit["user_id"], Json(cashierId));
        // meta is stored as JSON text in its column, so it has to be decoded before its file name
        // can be compared with the list.
        QVERIFY(mw::decodeJson(audit["meta"].get<std::string>())["file"] == list[0]["name"]);
        // The routes still answer only to those who may manage settings.
        try {
            // Uses the cashier's own token from the state. The call is expected to throw; reaching
            // the next line means that the route let the cashier in.
            backend->call("GET", "/backups", Json::object(), *state->api().token());
            QFAIL("the cashier listed the backups");
        } catch (const mw::ApiError& e) {
            QCOMPARE(e.status, 403);
        }
    }

    // Over HTTP only the routes are there: a cashier's check fails, and the failure outlives the
    // program for the backup card to show.
    void automaticBackupOverTheRoutes() {
        setSettings(Json{{"backup.auto", "1"}});
        mw::DispatcherApiClient inner(*backend->dispatcher);
        auto counting = std::make_unique<mwtest::CountingApiClient>(inner);
        // The state takes ownership of the client below, so this plain pointer is only good while
        // that state lives.
        auto* calls = counting.get();
        state = std::make_unique<mw::AppState>(std::move(counting));
        signInAsCashier();
        runBackupCheck();
        // The check begins by asking for the list and is refused there. One call also shows that
        // it does not try again.
        QCOMPARE(calls->count("GET", "/backups"), 1);
        QCOMPARE(
            status(),
            QStringLiteral("Automatic backup problem: Missing permission: Change shop settings, backups"));
        QVERIFY(backups().empty());
        // The old state is gone before the new one is made, and nobody signs in to the new one, so
        // the message can only come from what was stored.
        state.reset();
        makeState();
        QCOMPARE(
            status(),
            QStringLiteral("Automatic backup problem: Missing permission: Change shop settings, backups"));

        // The owner's check over the same routes makes the backup.
        counting = std::make_unique<mwtest::CountingApiClient>(inner);
        // The earlier client went with its state, so the pointer has to be set again; the new
        // client also starts counting from zero.
        calls = counting.get();
        state = std::make_unique<mw::AppState>(std::move(counting));
        signInSpeakingEnglish();
        runBackupCheck();
        QCOMPARE(calls->count("POST", "/backups"), 1);
        QCOMPARE(backups().size(), 1u);
        QVERIFY2(status().startsWith(QStringLiteral("Automatic backup made: ")), qPrintable(status()));
    }

    // A big shop's backup holds a worker, not the window: the window keeps running, a second
    // check meanwhile makes no second backup, and the status comes when the files are done.
    void aBigBackupLeavesTheWindowRunning() {
        signInSpeakingEnglish();
        const fs::path copies = backend->dir.path() / "copies";
        setSettings(Json{{"backup.auto", "1"}, {"backup.copy_dir", copies.string()}});
        // Without this much data the backup could be over before the checks below see it running.
        fillTheDatabase();
        int ticks = 0;
        QTimer timer;
        // The timer fires on this thread's event loop, so its ticks go on only while that loop is
        // free. A backup written on this thread would hold them up.
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        QSignalSpy changed(&state->backups(), &mw::BackupStatus::changed);
        state->runAutomaticBackup();
        QVERIFY(state->backups().backupRunning());
        // No signal at the start: the change is announced when the files are done, so a listener
        // finds the final status.
        QCOMPARE(changed.count(), 0);
        state->runAutomaticBackup();  // the next timer's check while this one runs
        const int ticksAtStart = ticks;
        QTRY_VERIFY_WITH_TIMEOUT(!state->backups().backupRunning(), 30000);
        // At 10 ms a tick, three ticks need roughly 30 ms of running loop while the backup is
        // being written.
        QVERIFY2(ticks - ticksAtStart >= 3, "the window kept running while the backup was written");
        // The second call added no signal of its own: it was dropped while the first ran, not
        // queued to run after it.
        QCOMPARE(changed.count(), 1);
        const Json list = backups();
        QCOMPARE(list.size(), 1u);
        QCOMPARE(status(), QStringLiteral("Backup copied to ") + QString::fromStdString(copies.string()));
        QVERIFY(fs::exists(copies / list[0]["name"].get<std::string>()));
        const Json audit = backend->db->selectOne(
            "SELECT COUNT(*) AS n FROM audit_logs WHERE action = 'backup.create'", Json::array());
        QCOMPARE(audit["n"], Json(1));
    }

    // The program closes while its backup is written: the backup still lands whole, and nothing
    // is told to the state that has gone.
    void aStateGoneFirstHearsNothing() {
        signInSpeakingEnglish();
        setSettings(Json{{"backup.auto", "1"}});
        fillTheDatabase();
        state->runAutomaticBackup();
        QVERIFY(state->backups().backupRunning());
        // Destroys the state in the middle of the backup. The job must not need it any more,
        // because it goes on writing.
        state.reset();
        // The state can no longer be asked whether a backup is running, so the wait is for the job
        // runner itself.
        QVERIFY(mw::JobRunner::waitForIdle(30000));
        // Runs the event loop a little longer, so that anything the finished job posted is
        // delivered now, while the state is gone.
        QTest::qWait(20);
        const Json list = backups();
        QCOMPARE(list.size(), 1u);
        makeState();
        // Unlike the failure in automaticBackupOverTheRoutes(), nothing was stored here: the state
        // that would have recorded the result was already gone.
        QVERIFY(!state->backups().lastBackupStatus());
    }

    void timers() {
        signInSpeakingEnglish();
        setSettings(Json{{"backup.auto", "1"}});
        // The first value is the delay before the first check, the second the time between later
        // ones.
        state->setBackupIntervals(std::chrono::milliseconds(20), std::chrono::milliseconds(60));
        state->startTimers();
        QVERIFY(state->backupTimerActive());
        QTRY_COMPARE(backups().size(), 1u);
        // Room for about three more checks at 60 ms. Each finds a backup far younger than 20 hours
        // and makes none.
        QTest::qWait(200);  // later ticks find the fresh backup
        QCOMPARE(backups().size(), 1u);
        state->signOut();
        QVERIFY(!state->backupTimerActive());
    }

    void signOutBeforeTheFirstCheck() {
        signInSpeakingEnglish();
        setSettings(Json{{"backup.auto", "1"}});
        // The first check is due after 100 ms and the wait below lasts 300, so it would have run
        // if the sign-out had not cancelled it. The ten-minute interval keeps later checks out of
        // the test.
        state->setBackupIntervals(std::chrono::milliseconds(100), std::chrono::minutes(10));
        state->startTimers();
        state->signOut();
        QTest::qWait(300);
        QVERIFY(backups().empty());
        QVERIFY(!state->backups().lastBackupStatus());
    }

    void instance() {
        QCOMPARE(&mw::AppState::instance(), state.get());
        // Destroying the state also clears the shared instance. After that instanceOrNull() gives
        // null and instance() throws, so code that may run while the program closes has to use the
        // first. cleanup() resets the empty pointer again, which does nothing.
        state.reset();
        QVERIFY(!mw::AppState::instanceOrNull());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, mw::AppState::instance());
    }
};

MIRROWEN_QTEST_MAIN(TestAppState)
#include "tst_AppState.moc"
