// The start-up: its steps in order, the take-over of an older installation's data, what a
// failed step leaves behind and shows, and the progress screen's minimum time.
#include "app/StartupTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/start/DataFolderTakeover.h"
#include "app/start/SplashScreen.h"
#include "app/start/StartupErrorScreen.h"
#include "core/api/ApiError.h"
#include "core/db/OpenDb.h"
#include "core/db/ShopDataError.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using mwtest::RunningApp;
using mwtest::StartupEnv;

namespace {

using Steps = QList<QPair<double, QString>>;

// What a successful run signals, in order. The opening 0.04 "Starting up…" is missing because the
// progress value holds it from construction, and 0.97 "Opening your shop…" because it appears only
// when the whole app runs, not the controller alone.
const Steps kSteps{{0.08, "Checking your files…"},      {0.2, "Securing your data…"},
                   {0.35, "Checking your backups…"},    {0.55, "Checking your database…"},
                   {0.85, "Starting the shop engine…"}, {0.94, "Shop engine is ready"}};

// Makes the missing parent folders and replaces a file that is already there. The stream is a
// temporary, so the bytes are flushed and the file closed before the caller's next statement reads
// it.
void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so a comparison with non-empty bytes also
// proves that the file exists.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A plain database of an older installation holding one shop.
void makeOlderDatabase(const fs::path& path) {
    fs::create_directories(path.parent_path());
    auto db = mw::openShopDb(path.string(), "");
    mw::ApiDispatcher api(*db, path.parent_path().string(), mw::buildRouteTable());
    // The account made here is what the take-over tests sign in with later: owner / secret1, shown
    // as Olive. Changing these values breaks their checks.
    api.call("POST", "/setup",
             mw::Json{{"shop_name", "Old Shop"},
                      {"admin_name", "Olive"},
                      {"admin_username", "owner"},
                      {"admin_password", "secret1"}});
}

// What one start-up reported: its error text, empty on success, and the captions it went through
// in the order they were signalled. After a failure the last entry is the step that failed.
struct Run {
    QString error;
    Steps steps;
};

Run runController(mw::StartupController& controller) {
    Run run;
    QObject::connect(&controller.progress(), &mw::StartupProgressValue::changed,
                     [&](const mw::StartupProgress& p) {
                         run.steps.append({p.fraction, p.caption});
                     });
    // The spy and the progress listener are both in place before run(), so the first caption
    // cannot slip past.
    QSignalSpy finished(&controller, &mw::StartupController::finished);
    controller.run();
    // wait() looks for an emission that arrives while it waits, so this relies on finished coming
    // from the event loop after run() has returned. After 20 seconds without one the Run carries
    // its own error text, and a caller expecting an empty error fails with that text.
    if (!finished.wait(20000)) {
        run.error = "the start-up did not finish";
        return run;
    }
    run.error = finished.at(0).at(0).toString();
    return run;
}

}  // namespace

// The tests share no files: each makes its own StartupEnv or temporary folder. Those with a
// StartupEnv run the controller or the whole app, while those with a bare QTemporaryDir call
// DataFolderTakeover directly on made-up bytes.
class StartupControllerTest : public QObject {
    Q_OBJECT

  private slots:
    void firstStartRunsEveryStepInOrder();
    void secondStartOnTheSameDataTouchesNothing();
    void takesOverAnOlderInstallation();
    void takeOverCopiesOnlyWhatIsMissing();
    void takeOverKeepsWhatOnlyTheWalHolds();
    void takeOverNeverFollowsLinks();
    void takeOverStopsWithoutAnOlderDatabase();
    void takeOverRedoesACopyThatWasCutShort();
    void failedStepsSayWhatToDo_data();
    void failedStepsSayWhatToDo();
    void failureScreenShowsAfterTheMinimum();
    void failedRestoreIsShownThenDropped();
    void progressStaysUpForTheMinimum();
    void everyCaptionIsPaintedBeforeItsStepRuns();
    void startupTimings();
    void backupWorkLeavesTheProgressScreenPainting();
};

void StartupControllerTest::firstStartRunsEveryStepInOrder() {
    StartupEnv env;
    mw::StartupController controller;
    // The controller is given no path, so the StartupEnv has to exist before it is constructed.
    // This checks that the two agree on the folder.
    QCOMPARE(controller.dataPath(), env.dataPath());
    QCOMPARE(controller.progress().value(), (mw::StartupProgress{0.04, "Starting up…"}));

    const Run run = runController(controller);
    QCOMPARE(run.error, QString());
    QCOMPARE(run.steps, kSteps);
    QVERIFY(controller.database());
    QVERIFY(controller.dispatcher());
    QVERIFY(!controller.oldDatabaseFile());
    QVERIFY(fs::is_regular_file(env.data() + "/db.key"));
    QVERIFY(!mw::isPlainSqliteFile(mw::databasePathOf(env.data())));  // encrypted from its first page
    // The database is new and holds no shop yet, so the health call asks for the setup.
    QCOMPARE(controller.dispatcher()->call("GET", "/health")["needs_setup"], mw::Json(true));

    // Everything is set once: a second run changes nothing.
    mw::Db* db = controller.database();
    QSignalSpy again(&controller, &mw::StartupController::finished);
    controller.run();
    QVERIFY(again.wait(2000));
    // The second run is answered with an error rather than silence, and the same database pointer
    // afterwards shows that nothing was reopened.
    QVERIFY(!again.at(0).at(0).toString().isEmpty());
    QCOMPARE(controller.database(), db);
}

void StartupControllerTest::secondStartOnTheSameDataTouchesNothing() {
    StartupEnv env;
    env.seedShop();
    // Has to stay alive for the first half of this test: it is the running program that holds the
    // data folder while the second one tries to start.
    mw::StartupController first;
    QCOMPARE(runController(first).error, QString());

    // What the first program has under way: a backup snapshot in tmp/ and a staged restore. A
    // second program must neither shred the one nor apply the other.
    const fs::path data(env.data());
    write(data / "tmp" / "snapshot-0123456789ab.tmp", "being written");
    write(data / "restore.pending", "{\"name\":\"shop-20250101-000000.qrva\"}");
    // Read after the first start has finished, so a difference found later could only come from
    // the second one.
    const std::string database = read(data / "database.sqlite");

    {
        // The inner scope destroys the second controller before the files are compared, so
        // whatever its destructor does is covered as well.
        mw::StartupController second;
        const Run run = runController(second);
        QVERIFY2(run.error.contains("already open in another window"), qPrintable(run.error));
        // It stops at the first caption, before the steps for the key, the backups and the
        // database, which is why the snapshot and the staged restore stay as they are.
        QCOMPARE(run.steps.last().second, QString("Checking your files…"));
        QVERIFY(!second.database());
    }
    QCOMPARE(read(data / "tmp" / "snapshot-0123456789ab.tmp"), std::string("being written"));
    QVERIFY(fs::exists(data / "restore.pending"));
    QCOMPARE(read(data / "database.sqlite"), database);
    QCOMPARE(first.dispatcher()->call("GET", "/health")["needs_setup"], mw::Json(false));

    // A start-up that failed lets go of the folder at once, so the next one can open it.
    StartupEnv other;  // the data folder of the starts below
    fs::create_directories(other.data());
    write(fs::path(other.data()) / "db.key", "Xnot a key");
    mw::StartupController failed;
    QVERIFY(runController(failed).error.contains("damaged"));
    fs::remove(fs::path(other.data()) / "db.key");
    // The failed controller is still in scope here. The folder must therefore have been let go by
    // the failure itself and not by a destructor. With the bad key removed the folder holds
    // neither key nor database, so this counts as a first start.
    mw::StartupController after;
    QCOMPARE(runController(after).error, QString());
}

void StartupControllerTest::takesOverAnOlderInstallation() {
    StartupEnv env;
    const fs::path backend = fs::path(env.installDir().toStdString()) / "backend";
    makeOlderDatabase(backend / "database" / "database.sqlite");
    // Three files for three rules: a file directly in the backups folder is copied, one in a
    // sub-folder is not, and one beside the backups folder is left alone.
    write(backend / "storage" / "app" / "backups" / "notes.txt", "kept");
    write(backend / "storage" / "app" / "backups" / "old" / "inner.txt", "skipped");
    write(backend / "storage" / "app" / "other.txt", "untouched");

    mw::StartupController controller;
    const Run run = runController(controller);
    QCOMPARE(run.error, QString());
    // The take-over has no caption of its own, so the steps are the same as in a first start on an
    // empty folder.
    QCOMPARE(run.steps, kSteps);

    const fs::path data(env.data());
    QVERIFY(!mw::isPlainSqliteFile((data / "database.sqlite").string()));  // encrypted as it opened
    QCOMPARE(read(data / "backups" / "notes.txt"), std::string("kept"));
    QVERIFY(!fs::exists(data / "backups" / "old"));
    // The older database is gone once the new one opened; the rest of "backend" stays.
    QVERIFY(!fs::exists(backend / "database" / "database.sqlite"));
    QVERIFY(!controller.oldDatabaseFile());
    QCOMPARE(read(backend / "storage" / "app" / "other.txt"), std::string("untouched"));
    // Backups are copied, not moved. Of the older files checked here only the database is removed.
    QVERIFY(fs::exists(backend / "storage" / "app" / "backups" / "notes.txt"));

    auto& api = *controller.dispatcher();
    QCOMPARE(api.call("GET", "/health")["needs_setup"], mw::Json(false));
    // Signing in with the older account proves that its rows came through the copy and the
    // encryption, which the mere presence of a file would not.
    QCOMPARE(api.call("POST", "/auth/login",
                      mw::Json{{"username", "owner"}, {"password", "secret1"}})["user"]["name"],
             mw::Json("Olive"));
}

void StartupControllerTest::takeOverCopiesOnlyWhatIsMissing() {
    QTemporaryDir install;
    const fs::path root(install.path().toStdString());
    const fs::path data = root / "shop-data";
    const fs::path older = root / "backend" / "storage" / "app";
    // These bytes are only copied and compared and never opened as a database, so recognisable
    // text is enough to tell which side a file came from.
    write(root / "backend" / "database" / "database.sqlite", "SQLite format 3 older bytes");
    write(older / "backups" / "a.sqlite", "older a");
    write(older / "backups" / "b.qrva", "older b");
    write(older / "backups" / "sub" / "c.sqlite", "in a sub-folder");
    write(older / "restore.pending", "{\"older\":true}");
    // a.sqlite and restore.pending now exist on both sides and b.qrva only on the older one, so
    // one run shows both the skipping and the copying.
    write(data / "backups" / "a.sqlite", "newer a");
    write(data / "restore.pending", "{\"newer\":true}");

    const mw::DataFolderTakeover takeover(data.string(), root.string());
    // run() returns the path of the older database it took over, or nothing when there was nothing
    // to take.
    QCOMPARE(takeover.run(),
             std::optional<std::string>((root / "backend" / "database" / "database.sqlite").string()));
    QCOMPARE(read(data / "database.sqlite"), std::string("SQLite format 3 older bytes"));
    QCOMPARE(read(data / "backups" / "a.sqlite"), std::string("newer a"));  // never overwritten
    QCOMPARE(read(data / "backups" / "b.qrva"), std::string("older b"));
    QVERIFY(!fs::exists(data / "backups" / "sub"));
    // Looks for the nested file one level up as well, in case the copy flattened sub-folders
    // instead of skipping them.
    QVERIFY(!fs::exists(data / "backups" / "c.sqlite"));
    QCOMPARE(read(data / "restore.pending"), std::string("{\"newer\":true}"));
    // Copies are private to the user, and no temporary file is left.
    QCOMPARE(fs::status(data / "database.sqlite").permissions() & fs::perms::all,
             fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& e : fs::recursive_directory_iterator(data))
        QVERIFY2(e.path().filename().string().find(".partial") == std::string::npos, e.path().c_str());

    // With the database in place there is nothing more to take over.
    write(older / "backups" / "d.qrva", "later");
    // The database in the data folder decides alone: d.qrva is missing there and would qualify for
    // copying, yet it stays behind.
    QCOMPARE(takeover.run(), std::nullopt);
    QVERIFY(!fs::exists(data / "backups" / "d.qrva"));
}

void StartupControllerTest::takeOverKeepsWhatOnlyTheWalHolds() {
    // An older program that stopped without a checkpoint: its last sign-ups live only in the
    // "-wal" beside the database file.
    StartupEnv env;
    const fs::path older = fs::path(env.installDir().toStdString()) / "backend" / "database";
    const fs::path scratch = fs::path(env.installDir().toStdString()) / "scratch";
    fs::create_directories(older);
    fs::create_directories(scratch);
    {
        // Built in a scratch folder and copied while still open. Closing the last connection
        // normally makes SQLite write the "-wal" back into the database and delete it, and then
        // nothing would be left to test.
        auto db = mw::openShopDb((scratch / "database.sqlite").string(), "");
        // Without this SQLite moves the "-wal" into the database by itself once it has grown far
        // enough.
        db->execute("PRAGMA wal_autocheckpoint = 0");
        mw::ApiDispatcher api(*db, scratch.string(), mw::buildRouteTable());
        api.call("POST", "/setup",
                 mw::Json{{"shop_name", "Old Shop"},
                          {"admin_name", "Olive"},
                          {"admin_username", "owner"},
                          {"admin_password", "secret1"}});
        // Makes sure the case is real: there must be content in the "-wal" before the files are
        // copied.
        QVERIFY(fs::file_size(scratch / "database.sqlite-wal") > 0);
        // The "-shm" file is left out on purpose: it is only an index that SQLite can rebuild from
        // the "-wal".
        for (const char* name : {"database.sqlite", "database.sqlite-wal"})
            fs::copy_file(scratch / name, older / name);
    }
    // A second name for the older file shows what its removal leaves on the disk.
    fs::create_hard_link(older / "database.sqlite-wal", scratch / "wal-witness");
    // Taken now because the file will be gone after the start-up, and the check on its second name
    // needs the length.
    const auto walSize = fs::file_size(older / "database.sqlite-wal");

    mw::StartupController controller;
    QCOMPARE(runController(controller).error, QString());
    auto& api = *controller.dispatcher();
    // Had the "-wal" been left behind, the sign-up would be lost and this would ask for a new
    // setup.
    QCOMPARE(api.call("GET", "/health")["needs_setup"], mw::Json(false));
    QCOMPARE(api.call("POST", "/auth/login",
                      mw::Json{{"username", "owner"}, {"password", "secret1"}})["user"]["name"],
             mw::Json("Olive"));
    // The older plain files are overwritten before they go, the "-wal" too.
    QVERIFY(!fs::exists(older / "database.sqlite"));
    QVERIFY(!fs::exists(older / "database.sqlite-wal"));
    // Both names lead to the same bytes on disk, so the second one still shows them after the
    // first is removed. Zeros over the full former length mean that the file was overwritten in
    // place; a plain delete would leave the old content here, and cutting the file short would
    // give a shorter string.
    QCOMPARE(read(scratch / "wal-witness"), std::string(walSize, '\0'));
    for (const auto& e : fs::directory_iterator(env.data()))
        QVERIFY2(e.path().filename().string().find(".partial") == std::string::npos, e.path().c_str());
}

void StartupControllerTest::takeOverNeverFollowsLinks() {
    QTemporaryDir install;
    const fs::path root(install.path().toStdString());
    const fs::path data = root / "shop-data";
    const fs::path older = root / "backend" / "storage" / "app";
    // Stands outside both the older backup folder and the data folder, so its text could only
    // arrive there through one of the links below.
    write(root / "private" / "letters.txt", "not the shop's");
    write(root / "backend" / "database" / "database.sqlite", "SQLite format 3 older bytes");
    write(older / "backups" / "a.qrva", "older a");
    fs::create_directories(older / "backups");
    fs::create_symlink(root / "private" / "letters.txt", older / "backups" / "b.qrva");
    fs::create_symlink(root / "private" / "letters.txt", older / "restore.pending");

    const mw::DataFolderTakeover takeover(data.string(), root.string());
    QVERIFY(takeover.run().has_value());
    // The ordinary file beside the link is still copied: a link is passed over without ending the
    // take-over.
    QCOMPARE(read(data / "backups" / "a.qrva"), std::string("older a"));
    // symlink_status() looks at the entry itself. A plain exists() follows links and would miss a
    // copied link whose target is gone.
    QVERIFY(!fs::exists(fs::symlink_status(data / "backups" / "b.qrva")));
    QVERIFY(!fs::exists(fs::symlink_status(data / "restore.pending")));

    // A database that is a link is refused rather than read through it.
    QTemporaryDir other;
    const fs::path root2(other.path().toStdString());
    write(root2 / "elsewhere.sqlite", "SQLite format 3 somewhere else");
    fs::create_directories(root2 / "backend" / "database");
    fs::create_symlink(root2 / "elsewhere.sqlite", root2 / "backend" / "database" / "database.sqlite");
    // QFAIL returns from the test when run() comes back normally. An exception of another type is
    // not caught here and fails the test as well.
    try {
        mw::DataFolderTakeover((root2 / "shop-data").string(), root2.string()).run();
        QFAIL("a linked database was taken over");
    } catch (const mw::ShopDataError& e) {
        QVERIFY2(std::string(e.what()).find("is a link") != std::string::npos, e.what());
    }
    // The refusal comes without a copy left behind, so the next start does not find a database
    // that was never properly taken over.
    QVERIFY(!fs::exists(root2 / "shop-data" / "database.sqlite"));
}

void StartupControllerTest::takeOverStopsWithoutAnOlderDatabase() {
    QTemporaryDir install;
    const fs::path root(install.path().toStdString());
    const fs::path data = root / "shop-data";
    fs::create_directories(data);
    // Both of these would be worth copying if there were an older database. They show that the
    // database is what the whole take-over depends on.
    write(root / "backend" / "storage" / "app" / "backups" / "a.sqlite", "older a");
    write(root / "backend" / "storage" / "app" / "restore.pending", "{}");

    const mw::DataFolderTakeover takeover(data.string(), root.string());
    QCOMPARE(takeover.run(), std::nullopt);  // no older database at all
    write(root / "backend" / "database" / "database.sqlite", "");
    QCOMPARE(takeover.run(), std::nullopt);  // an empty one: not even the backups are copied
    QVERIFY(!fs::exists(data / "database.sqlite"));
    QVERIFY(!fs::exists(data / "backups"));
    QVERIFY(!fs::exists(data / "restore.pending"));
}

void StartupControllerTest::takeOverRedoesACopyThatWasCutShort() {
    // A start that died while copying left its temporary file and no database: the next
    // start copies again and the half copy never counts as the database.
    QTemporaryDir install;
    const fs::path root(install.path().toStdString());
    const fs::path data = root / "shop-data";
    write(root / "backend" / "database" / "database.sqlite", "SQLite format 3 the whole older file");
    // The left-over is a true beginning of the older file, cut at "the wh". If the copy were
    // continued or appended to rather than started again, the comparison of the full text below
    // would fail.
    write(data / ".database.sqlite.partial", "SQLite format 3 the wh");

    const mw::DataFolderTakeover takeover(data.string(), root.string());
    QVERIFY(takeover.run().has_value());
    QCOMPARE(read(data / "database.sqlite"), std::string("SQLite format 3 the whole older file"));
    QVERIFY(!fs::exists(data / ".database.sqlite.partial"));
}

// Each row names a kind of damage that the test builds, the caption at which the start must stop
// and a piece of the message it must show. The two bad keys differ in where they are noticed:
// "key" is refused while the key file is read, "wrong-key" gets past that step and fails only when
// the database is opened with it.
void StartupControllerTest::failedStepsSayWhatToDo_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("failedCaption");
    QTest::addColumn<QString>("expected");
    QTest::newRow("data folder blocked by a file") << "blocked"
                                                   << "Checking your files…"
                                                   << "Could not create the data folder";
    QTest::newRow("damaged key file") << "key"
                                      << "Securing your data…"
                                      << "empty or damaged";
    QTest::newRow("key of another database") << "wrong-key"
                                             << "Checking your database…"
                                             << "does not belong to it";
    QTest::newRow("key file missing") << "no-key"
                                      << "Securing your data…"
                                      << "is missing";
    QTest::newRow("damaged database") << "database"
                                      << "Checking your database…"
                                      << "Restore your latest backup";
    QTest::newRow("folder without write access") << "read-only"
                                                 << "Securing your data…"
                                                 << "Could not write the database key file";
}

void StartupControllerTest::failedStepsSayWhatToDo() {
    QFETCH(QString, damage);
    QFETCH(QString, failedCaption);
    QFETCH(QString, expected);
    StartupEnv env;
    const fs::path data(env.data());
    if (damage == "blocked") {
        // The data path itself becomes a file, so the folder of that name cannot be created.
        write(data, "a file where the folder should be");
    } else if (damage == "key") {
        fs::create_directories(data);
        write(data / "db.key", "Xnot a key");
    } else if (damage == "wrong-key") {
        // The shop is seeded first, so there is a real database whose own key is then overwritten
        // by the next line.
        env.seedShop();
        write(data / "db.key", "Pthe key of some other database");
    } else if (damage == "no-key") {
        env.seedShop();
        fs::remove(data / "db.key");
    } else if (damage == "database") {
        env.seedShop();
        // These go first because a "-wal" left beside the ruined file could still hold good pages
        // for SQLite to read. Removing a file that is not there is no error.
        fs::remove(data / "database.sqlite-wal");
        fs::remove(data / "database.sqlite-shm");
        write(data / "database.sqlite", std::string(4096, '\x5a'));
    } else if (damage == "read-only") {
        // The superuser may write in a folder whatever its mode, so the step would succeed and the
        // expected failure would never come.
        if (::geteuid() == 0)
            QSKIP("file modes do not bind the superuser");
        fs::create_directories(data);
        ::chmod(data.c_str(), 0500);
    }

    mw::StartupController controller;
    const Run run = runController(controller);
    // The mode is put back before the checks, because a failing check returns at once and the
    // folder would then stay closed to the clean-up that deletes its files.
    if (damage == "read-only")
        ::chmod(data.c_str(), 0700);
    QVERIFY2(run.error.contains(expected), qPrintable(run.error));
    // The text is meant for the shop's owner, so no piece of a database command may leak into it.
    QVERIFY(!run.error.contains("PRAGMA"));
    QCOMPARE(run.steps.last().second, failedCaption);  // no later step ran
    QVERIFY(!controller.database());
    QVERIFY(!controller.dispatcher());
    if (damage == "no-key")
        QVERIFY(!fs::exists(data / "db.key"));  // no useless new key
    // Both of these fail before the database step, so no database file may have been started.
    if (damage == "key" || damage == "blocked") {
        // Nothing half-made for the next start to misread.
        QVERIFY(!fs::exists(data / "database.sqlite"));
        // The damaged key is left exactly as it was found, not replaced by a new one.
        if (damage == "key")
            QCOMPARE(read(data / "db.key"), std::string("Xnot a key"));
    }
    if (damage == "blocked") {
        // Once the cause is mended the next start goes through.
        fs::remove(data);
        mw::StartupController next;
        QCOMPARE(runController(next).error, QString());
    }
}

void StartupControllerTest::failureScreenShowsAfterTheMinimum() {
    StartupEnv env;
    fs::create_directories(env.data());
    // A database without a key file would stop the start one step earlier, with the message that
    // the key is missing. Making the key first lets it reach the damaged database.
    mw::DbKeyStore(env.data()).loadOrCreateKey();
    write(fs::path(env.data()) / "database.sqlite", std::string(4096, '\x5a'));
    QElapsedTimer clock;
    clock.start();
    RunningApp app;
    QVERIFY(app.waitReady());
    QVERIFY(clock.elapsed() >= mw::AppRoot::minimumSplashMs);
    QVERIFY(app.root->errorText().has_value());
    // After a failed start there is no session gate, so neither the setup nor the sign-in can be
    // reached behind the error.
    QVERIFY(!app.gate());
    auto* screen = qobject_cast<mw::StartupErrorScreen*>(app.root->shopApp()->home());
    QVERIFY(screen);
    QCOMPARE(screen->findChild<QLabel*>("startupErrorTitle")->text(),
             QString("Could not open the shop data."));
    QCOMPARE(screen->errorText(), *app.root->errorText());
    QVERIFY(screen->errorText().contains("database.sqlite"));
    // The message carries file names and error details. As plain text they appear literally,
    // whereas a label left to detect the format could take some of them for markup.
    QCOMPARE(screen->findChild<QLabel*>("startupErrorText")->textFormat(), Qt::PlainText);
}

void StartupControllerTest::failedRestoreIsShownThenDropped() {
    StartupEnv env;
    env.seedShop();
    const fs::path data(env.data());
    // The named backup does exist, so the restore fails on its content and not because the file is
    // missing.
    write(data / "backups" / "shop-20250101-000000.qrva", "QRVA but nothing a backup holds");
    write(data / "restore.pending", "{\"name\":\"shop-20250101-000000.qrva\"}");
    {
        // The scope ends the app before the next controller starts. While it lived it could still
        // hold the data folder, and the second start would be turned away.
        RunningApp app;
        QVERIFY(app.waitReady());
        auto* screen = qobject_cast<mw::StartupErrorScreen*>(app.root->shopApp()->home());
        QVERIFY(screen);
        QVERIFY2(screen->errorText().contains("The backup shop-20250101-000000.qrva could not be restored: "),
                 qPrintable(screen->errorText()));
        QVERIFY(screen->errorText().contains("left as it was"));
    }
    // Said once: the next start opens the shop as it was.
    QVERIFY(!fs::exists(data / "restore.pending"));
    mw::StartupController next;
    QCOMPARE(runController(next).error, QString());
    // The seeded shop is still there, which bears out the promise that the data was left as it
    // was.
    QCOMPARE(next.dispatcher()->call("GET", "/health")["needs_setup"], mw::Json(false));
}

void StartupControllerTest::progressStaysUpForTheMinimum() {
    StartupEnv env;
    QElapsedTimer clock;
    clock.start();
    // The window is left for the test to show, so the listener below is connected before the first
    // step is signalled.
    RunningApp app(QSize(1100, 760), false);
    QList<mw::StartupProgress> seen;
    QObject::connect(&app.controller->progress(), &mw::StartupProgressValue::changed,
                     [&](const mw::StartupProgress& p) { seen.append(p); });
    app.root->show();
    QVERIFY(app.root->splash());
    QVERIFY(app.waitReady());
    QVERIFY(clock.elapsed() >= mw::AppRoot::minimumSplashMs);
    // Six steps of the controller and one more for opening the shop: seven in all, and the last
    // one is checked next.
    QCOMPARE(seen.size(), kSteps.size() + 1);
    QCOMPARE(seen.last(), (mw::StartupProgress{0.97, "Opening your shop…"}));
    QVERIFY(app.gate());
    // deleteLater() takes effect only when its event is delivered. This delivers those events now,
    // so the next line does not depend on another turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!app.root->splash());  // released once replaced
}

// Records the caption of every frame the progress screen paints.
class PaintedCaptions : public QObject {
  public:
    // Keeps the pointer without owning the screen. It is compared with the sender of an event and
    // read only while that screen is being painted, so it is not used after the screen is gone.
    explicit PaintedCaptions(mw::SplashScreen* splash) : splash_(splash) { splash->installEventFilter(this); }
    QStringList captions;

  protected:
    // Sees the paint event just before the screen handles it. Repeated frames with the same
    // caption are kept as one entry, so the list stays a history of changes and its last entry is
    // the caption painted most recently.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == splash_ && event->type() == QEvent::Paint &&
            (captions.isEmpty() || captions.last() != splash_->caption()))
            captions.append(splash_->caption());
        // False lets the event go on to the screen; true would swallow the paint itself.
        return false;
    }

  private:
    mw::SplashScreen* splash_;
};

void StartupControllerTest::everyCaptionIsPaintedBeforeItsStepRuns() {
    StartupEnv env;
    RunningApp app(QSize(1100, 760), false);
    // The filter is installed before the window is shown, so the very first frame is recorded too.
    PaintedCaptions painted(app.root->splash());
    // A step runs between its caption and the next one; by then its caption must be on screen.
    QStringList missed;
    QString previous;
    QObject::connect(
        &app.controller->progress(), &mw::StartupProgressValue::changed, [&](const mw::StartupProgress& p) {
            // When "Securing your data…" is signalled, the step before it has just ended, so the
            // last painted caption must be "Checking your files…". The first signal has no
            // predecessor and is passed over.
            if (!previous.isEmpty() && (painted.captions.isEmpty() || painted.captions.last() != previous))
                missed.append(previous);
            previous = p.caption;
        });
    app.root->show();
    QVERIFY(app.waitReady());
    QVERIFY2(missed.isEmpty(), qPrintable("not painted before the step ran: " + missed.join(", ") +
                                          "; painted: " + painted.captions.join(", ")));
    QStringList captions;
    for (const auto& step : kSteps)
        captions.append(step.second);
    // The check above would also pass if no signal ever came. This one demands that all six
    // captions really appeared on the screen.
    for (const QString& caption : captions)
        QVERIFY2(painted.captions.contains(caption), qPrintable(caption));
}

// Milliseconds since this process started, from the kernel's start time.
double msSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The command name stands in parentheses and may itself contain spaces or brackets, so
    // counting fields is reliable only after the last closing one.
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Skips the bracket and the space after it, which leaves the third field of the line as the
    // first one read.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    // Field 22 is the start time in clock ticks since boot. Counting begins at 3 because the
    // process id and the name are already behind.
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            startTicks = std::stoull(field);
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    // Both times count from boot. With an uptime of 500.25 s, 50000 start ticks and 100 ticks a
    // second this gives 500250 - 500000 = 250 ms.
    return uptime * 1000.0 - startTicks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Run by hand: MIRROWEN_TIMINGS=1 ./tst_StartupController startupTimings
void StartupControllerTest::startupTimings() {
    if (qEnvironmentVariableIsEmpty("MIRROWEN_TIMINGS"))
        QSKIP("set MIRROWEN_TIMINGS=1 to print the start-up figures");
    // Taken once before the loop, since the second round would also count the time of the first.
    const double beforeFirst = msSinceProcessStart();
    for (const bool firstStart : {true, false}) {
        StartupEnv env;
        // The seeded shop is what makes the second round a later start that ends on the sign-in
        // screen.
        if (!firstStart)
            env.seedShop();
        QElapsedTimer clock;
        QList<QPair<QString, qint64>> marks;
        qint64 ready = 0;
        qint64 shown = 0;
        {
            // The app lives in its own scope, so it has closed the database and let go of the
            // folder before the same file is opened again for the floor.
            RunningApp app(QSize(1100, 760), false);
            QObject::connect(&app.controller->progress(), &mw::StartupProgressValue::changed,
                             [&](const mw::StartupProgress& p) {
                                 marks.append({p.caption, clock.nsecsElapsed()});
                             });
            QObject::connect(app.root.get(), &mw::AppRoot::ready, [&] { ready = clock.nsecsElapsed(); });
            // Started after the listeners are connected and directly before show(), so all marks
            // count from the moment the window is asked for.
            clock.start();
            app.root->show();
            const auto wanted = firstStart ? mw::SessionGate::View::Setup : mw::SessionGate::View::Login;
            QVERIFY(app.waitView(wanted));
            QVERIFY(app.gate()->screen()->isVisible());
            // Read only after the wanted screen is known to be visible, so it covers the gate's
            // work as well as the start-up.
            shown = clock.nsecsElapsed();
        }

        // The floor: a keyed open of the same database with its schema check, nothing else.
        const std::string key = mw::DbKeyStore(env.data()).loadOrCreateKey();
        QElapsedTimer floorClock;
        floorClock.start();
        auto floorDb = mw::openShopDb(mw::databasePathOf(env.data()), key);
        const double floorMs = floorClock.nsecsElapsed() / 1e6;
        floorDb.reset();

        auto ms = [](qint64 ns) { return QString::number(ns / 1e6, 'f', 1); };
        qInfo().noquote() << (firstStart ? "First start (new shop, ends on the setup screen):"
                                         : "Later start (ends on the sign-in screen):");
        if (firstStart)
            qInfo().noquote() << "  process start to this window:" << QString::number(beforeFirst, 'f', 0)
                              << "ms";
        qInfo().noquote() << "  window shown to first step:" << ms(marks.first().second) << "ms";
        // A step lasts from its own caption to the next one. The final caption has no successor
        // and serves only as an end point.
        for (int i = 0; i + 1 < marks.size(); ++i)
            qInfo().noquote() << "  " << marks[i].first.leftJustified(28)
                              << ms(marks[i + 1].second - marks[i].second) << "ms";
        const qint64 steps = marks.last().second - marks.first().second;
        // The time from the ready signal to the first visible screen, which is free of the minimum
        // wait. With the last mark at 200 ms, ready at 900 and the view at 950, the gate took 50
        // ms, the wait was 700 and the total without the minimum is 250.
        const qint64 gate = shown - ready;
        qInfo().noquote() << "  all steps" << ms(steps) << "ms; floor (keyed open + schema check)"
                          << QString::number(floorMs, 'f', 1) << "ms; ratio"
                          << QString::number(steps / 1e6 / floorMs, 'f', 2);
        qInfo().noquote() << "  waiting out the 0.9 s minimum" << ms(ready - marks.last().second)
                          << "ms; gate to first view" << ms(gate) << "ms";
        qInfo().noquote() << "  window shown to first view without the minimum:"
                          << ms(marks.last().second + gate) << "ms (with it" << ms(shown) << "ms)";
    }
}

// Converting a big old backup at start-up runs on a worker: the window keeps running while
// "Checking your backups…" is up, and the next step starts when the conversion is done.
void StartupControllerTest::backupWorkLeavesTheProgressScreenPainting() {
    StartupEnv env;
    env.seedShop();
    const fs::path old = fs::path(env.data()) / "backups" / "shop-20240101-000000.sqlite";
    {
        fs::create_directories(old.parent_path());
        // The scope closes this connection before the start-up runs, so the backup is a finished
        // file that nobody else has open.
        auto db = mw::openShopDb(old.string(), "");
        db->execute("CREATE TABLE filler (b BLOB)");
        // Counts from 1 to 600 and stores 100000 random bytes for each number, about 60 MB in all.
        // The size keeps the conversion going long enough for the timer to tick during it, and
        // random data cannot be squeezed small.
        db->execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
            "INSERT INTO filler SELECT randomblob(100000) FROM n");
    }
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // The timer fires only while the event loop of this thread is turning, so its ticks measure
    // whether the window could have painted.
    timer.start(10);
    // Stays at -1 if the database step is never reached, which fails the check below.
    int ticksInBackups = -1;
    mw::StartupController controller;
    int started = 0;
    QObject::connect(&controller.progress(), &mw::StartupProgressValue::changed,
                     [&](const mw::StartupProgress& p) {
                         // The difference between the two captions leaves out ticks from earlier
                         // steps: 3 ticks at the start of the backups and 20 at the database step
                         // count as 17.
                         if (p.caption == "Checking your backups…")
                             started = ticks;
                         else if (p.caption == "Checking your database…")
                             ticksInBackups = ticks - started;
                     });
    const Run run = runController(controller);
    QCOMPARE(run.error, QString());
    // Five ticks of 10 ms mean that the loop kept turning for some 50 ms. Work done on this thread
    // would hold the timer back until it was over.
    QVERIFY2(ticksInBackups >= 5, qPrintable(QString::number(ticksInBackups)));
    // The converted backup keeps the name with the new ending, and the plain one is gone by the
    // time the start-up finishes.
    QVERIFY(fs::exists(old.parent_path() / "shop-20240101-000000.qrva"));
    QVERIFY(!fs::exists(old));
}

MIRROWEN_QTEST_MAIN(StartupControllerTest)
#include "tst_StartupController.moc"
