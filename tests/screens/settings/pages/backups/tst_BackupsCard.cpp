// The backups card against the real backend: the five newest of a long list with their sizes
// and times, "Back up now" with its busy button and its failure, written off the window's
// thread with the route's refusal and audit row, and the restore: nothing sent on Cancel, a
// staged restore that ends with "Close the app" (exit code 0), the backend's refusal of a name
// that is gone.
#include "screens/settings/SettingsTestSupport.h"
#include "screens/support/DrawnTexts.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "screens/settings/pages/backups/BackupsCard.h"

#include "app/jobs/JobRunner.h"
#include "app/state/AppState.h"
#include "core/db/Db.h"
#include "i18n/TextRuns.h"

#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <chrono>
#include <memory>

#include <optional>

using mw::Json;

namespace {

QStringList shownNames(QWidget* card) {
    QStringList out;
    for (auto* label : card->findChildren<QLabel*>("backupName"))
        if (!label->isHidden())
            out << label->text();
    return out;
}

QStringList shownSubtitles(QWidget* card) {
    QStringList out;
    for (auto* label : card->findChildren<QLabel*>("backupSubtitle"))
        if (!label->isHidden())
            out << label->text();
    return out;
}

bool listed(mw::BackupsCard& card, std::size_t count) {
    return QTest::qWaitFor([&] { return card.backups().size() == count && !card.backingUp(); }, 5000);
}

std::size_t backupsOnDisk(mwtest::ScreenTestEnv& env) {
    return env.call("GET", "/backups")["data"].size();
}

// A database big enough that its backup takes a while.
void fillTheDatabase(mwtest::ScreenTestEnv& env) {
    env.db().execute("CREATE TABLE filler (b BLOB)");
    env.db().execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO filler SELECT randomblob(100000) FROM n");
}

Json backupAudits(mwtest::ScreenTestEnv& env) {
    return env.db().select(
        "SELECT user_id, approver_id, action, entity_type, entity_id, meta FROM audit_logs "
        "WHERE action = 'backup.create' ORDER BY id");
}

// Presses Restore under parent and confirms it; answers whether the ready dialog came and its one
// button ended the program (through the exit hook that sets exitCode).
bool restoreAndClose(QWidget* parent, const std::optional<int>& exitCode) {
    bool sawReady = false;
    std::optional<mwtest::ModalAction> ready;
    auto confirm = mwtest::whenModal<QDialog>([&](QDialog* d) {
        // The ready dialog follows once the request has answered.
        ready = mwtest::whenModal<QDialog>([&](QDialog* r) {
            sawReady = r->objectName() == QStringLiteral("restoreReady");
            mwtest::click(r, "restoreReady_close");
        });
        mwtest::click(d, "restoreConfirm_ok");
    });
    mwtest::click(parent, "backupRestore");
    return confirm.ran() && QTest::qWaitFor([&] { return exitCode.has_value(); }, 5000) && sawReady;
}

}  // namespace

class BackupsCardTest : public QObject {
    Q_OBJECT

  private slots:
    void showsTheFiveNewest();
    void backUpNowAddsOneAndSaysSo();
    void anAutomaticBackupShowsAtOnce();
    void restoreAsksStagesAndCloses();
    void backUpNowLeavesTheWindowRunning();
    void aCardClosedMeanwhileHearsNothing();
    void backUpNowNeedsTheSettingsPermission();
    void backUpNowKeepsThePageWhereItIs();
    void aBackupMadeUnderAFormerNameIsMarkedAndRestores();
    void cleanup() { mw::BackupsCard::setExit({}); }
};

void BackupsCardTest::showsTheFiveNewest() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    // Twelve backups on disk, as the backend lists them (newest first).
    env.calls().rewrite = [](const std::string& key, Json& reply) {
        if (key != "GET /backups")
            return;
        Json list = Json::array();
        for (int i = 12; i >= 1; --i)
            list.push_back(Json{{"name", "shop-" + std::to_string(i) + ".qrbk"},
                                {"size", i == 12 ? 1536 : (i == 11 ? 500 : 2048 * i)},
                                {"created_at", "2026-12-" + std::to_string(10 + i) + "T09:0" +
                                                   std::to_string(i % 10) + ":33+05:00"}});
        reply = Json{{"data", list}, {"folder", "/data/backups"}};
    };
    mw::BackupsCard card;
    card.show();
    card.loadBackups();
    QVERIFY(listed(card, 12));
    QCOMPARE(shownNames(&card),
             (QStringList{"shop-12.qrbk", "shop-11.qrbk", "shop-10.qrbk", "shop-9.qrbk", "shop-8.qrbk"}));
    QCOMPARE(shownSubtitles(&card).value(0), QStringLiteral("2 KB · 2026-12-22 09:02"));
    QCOMPARE(shownSubtitles(&card).value(1), QStringLiteral("0 KB · 2026-12-21 09:01"));
    QCOMPARE(mwtest::child<QLabel>(&card, "backupsLast")->text(),
             QStringLiteral("Last backup: 2026-12-22 09:02"));
    QCOMPARE(mwtest::child<QLabel>(&card, "backupsFolder")->text(),
             QStringLiteral("Saved in: ") + mw::leftToRightRun(QStringLiteral("/data/backups")));
    QVERIFY(card.findChildren<QLabel*>("backupMadeAs").isEmpty());

    // In Urdu the lines are Urdu, with or without backups: no English word is left in them.
    if (!mwtest::commaShopRun()) {
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("ur"));
        QStringList english;
        for (const bool any : {true, false}) {
            if (!any)
                env.calls().failing = {"GET /backups"};
            mw::BackupsCard urdu;
            urdu.show();
            urdu.loadBackups();
            QVERIFY(listed(urdu, any ? 12 : 0));
            // The time of the last backup reads as written after the Urdu words, not turned
            // round into "22-12-2026".
            if (any) {
                const QStringList drawn = mwtest::drawnLines(mwtest::child<QLabel>(&urdu, "backupsLast"));
                QVERIFY2(
                    mwtest::withoutBlanks(drawn.join(QString())).contains(QStringLiteral("2026-12-2209:02")),
                    qPrintable(drawn.join(QStringLiteral(" / "))));
            }
            for (const char* name : {"backupsLast", "backupsFolder"}) {
                const QString text = mwtest::child<QLabel>(&urdu, name)->text();
                for (const QString& word :
                     text.split(QRegularExpression(QStringLiteral("[^A-Za-z]+")), Qt::SkipEmptyParts))
                    if (word != QStringLiteral("data") && word != QStringLiteral("backups"))
                        english << word;
            }
        }
        env.calls().failing = {};
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char(' '))));
    }

    // A list that fails leaves an empty card; the folder stays as it was.
    env.calls().rewrite = {};
    env.calls().failing = {"GET /backups"};
    card.loadBackups();
    QVERIFY(listed(card, 0));
    QCOMPARE(mwtest::child<QLabel>(&card, "backupsLast")->text(), QStringLiteral("No backups yet."));
    QVERIFY(shownNames(&card).isEmpty());
    QCOMPARE(card.folder(), std::optional<QString>("/data/backups"));
}

void BackupsCardTest::backUpNowAddsOneAndSaysSo() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    mw::BackupsCard card;
    card.show();
    card.loadBackups();
    QVERIFY(listed(card, 0));
    QCOMPARE(mwtest::child<QLabel>(&card, "backupsLast")->text(), QStringLiteral("No backups yet."));
    auto* button = mwtest::child<QPushButton>(&card, "backUpNow");
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(mwtest::nextSnack(&card), QStringLiteral("Backup saved."));
    QVERIFY(listed(card, 1));
    // In process the file is written on a worker, not through the route.
    QCOMPARE(env.calls().count("POST", "/backups"), 0);
    QCOMPARE(backupsOnDisk(env), 1u);
    QVERIFY(button->isEnabled());
    QVERIFY(mwtest::child<QLabel>(&card, "backupsLast")->text().startsWith("Last backup: 20"));
    QCOMPARE(shownNames(&card).size(), 1);

    // Over HTTP the route makes it, and its failure is told.
    env.calls().overHttp = true;
    mwtest::clearSnacks(&card);
    mwtest::click(&card, "backUpNow");
    QCOMPARE(mwtest::nextSnack(&card), QStringLiteral("Backup saved."));
    QCOMPARE(env.calls().count("POST", "/backups"), 1);
    QCOMPARE(backupAudits(env).size(), 2u);

    env.calls().failing = {"POST /backups"};
    mwtest::clearSnacks(&card);
    mwtest::click(&card, "backUpNow");
    QCOMPARE(mwtest::nextSnack(&card), QStringLiteral("Backup failed: connection lost"));
    QVERIFY(button->isEnabled());
}

void BackupsCardTest::anAutomaticBackupShowsAtOnce() {
    if (mwtest::commaShopRun())
        QSKIP("no amounts here: the plain run covers it");
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    env.call("PUT", "/app-settings", Json{{"values", Json{{"backup.auto", "1"}}}});
    mw::BackupsCard card;
    card.show();
    card.loadBackups();
    QVERIFY(listed(card, 0));
    // The program's own timers make it, while the card stands open.
    mw::AppState& state = env.state();
    state.setBackupIntervals(std::chrono::milliseconds(1), std::chrono::hours(1));
    state.startTimers();
    const bool shown = listed(card, 1);
    state.clearTimers();
    QVERIFY(shown);
    QVERIFY(mwtest::child<QLabel>(&card, "backupsLast")->text().startsWith("Last backup: 20"));
    QCOMPARE(shownNames(&card).size(), 1);
    QVERIFY(state.backups().lastBackupStatus().value_or("").startsWith("Automatic backup made"));
}

void BackupsCardTest::backUpNowLeavesTheWindowRunning() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    env.call("POST", "/backups");  // the route's own row, to compare with
    // The next file is named for a later second.
    const qint64 madeIn = QDateTime::currentSecsSinceEpoch();
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentSecsSinceEpoch() > madeIn, 2000);
    env.call("PUT", "/app-settings", Json{{"values", Json{{"backup.auto", "1"}}}});
    fillTheDatabase(env);
    mw::BackupsCard card;
    card.show();
    card.loadBackups();
    QVERIFY(listed(card, 1));
    const int listsBefore = env.calls().count("GET", "/backups");

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    auto* button = mwtest::child<QPushButton>(&card, "backUpNow");
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(card.backingUp());
    QVERIFY(!button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    card.backUpNow();  // a second press however it comes starts nothing
    // The automatic backup waits for this one instead of making its own.
    mw::AppState::instance().runAutomaticBackup();
    QVERIFY(!mw::AppState::instance().backups().backupRunning());
    const int ticksAtStart = ticks;
    QVERIFY(QTest::qWaitFor([&] { return ticks >= ticksAtStart + 3 || !card.backingUp(); }, 30000));
    QVERIFY2(card.backingUp(), "the window kept running while the backup was written");
    QVERIFY(!button->isEnabled());

    QCOMPARE(mwtest::nextSnack(&card, 30000), QStringLiteral("Backup saved."));
    QVERIFY(listed(card, 2));
    QVERIFY(button->isEnabled());
    QCOMPARE(env.calls().count("GET", "/backups"), listsBefore + 1);
    QCOMPARE(backupsOnDisk(env), 2u);

    // The same row the route writes, for the new file.
    const Json audits = backupAudits(env);
    QCOMPARE(audits.size(), 2u);
    Json routeRow = audits[0];
    Json cardRow = audits[1];
    const Json cardMeta = Json::parse(cardRow["meta"].get<std::string>());
    const Json routeMeta = Json::parse(routeRow["meta"].get<std::string>());
    QCOMPARE(QString::fromStdString(cardMeta.value("file", std::string())), shownNames(&card).value(0));
    QCOMPARE(cardMeta["size"], card.backups().front()["size"]);
    QCOMPARE(cardMeta.size(), routeMeta.size());
    cardRow.erase("meta");
    routeRow.erase("meta");
    QCOMPARE(QString::fromStdString(cardRow.dump()), QString::fromStdString(routeRow.dump()));
}

void BackupsCardTest::aCardClosedMeanwhileHearsNothing() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    fillTheDatabase(env);
    auto card = std::make_unique<mw::BackupsCard>();
    card->show();
    mwtest::click(card.get(), "backUpNow");
    QVERIFY(card->backingUp());
    card.reset();
    QVERIFY(mw::JobRunner::waitForIdle(30000));
    QTest::qWait(20);
    // Nothing asked for the list of a card that is gone; the backup and its row still landed.
    QCOMPARE(env.calls().count("GET", "/backups"), 0);
    QCOMPARE(backupsOnDisk(env), 1u);
    QCOMPARE(backupAudits(env).size(), 1u);
}

void BackupsCardTest::backUpNowNeedsTheSettingsPermission() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("cashier");
    mw::BackupsCard card;
    card.show();
    mwtest::click(&card, "backUpNow");
    QCOMPARE(mwtest::nextSnack(&card),
             QStringLiteral("Backup failed: Missing permission: Change shop settings, backups"));
    QVERIFY(!card.backingUp());
    QVERIFY(mwtest::child<QPushButton>(&card, "backUpNow")->isEnabled());
    QVERIFY(mw::JobRunner::waitForIdle(5000));
    QCOMPARE(backupsOnDisk(env), 0u);
    QCOMPARE(backupAudits(env).size(), 0u);
}

void BackupsCardTest::backUpNowKeepsThePageWhereItIs() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    // The card at the foot of a long page, under a button scrolled out of sight.
    QScrollArea page;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->addWidget(new QPushButton(QStringLiteral("Above")));
    layout->addSpacing(1500);
    auto* card = new mw::BackupsCard;
    layout->addWidget(card);
    page.setWidget(column);
    page.setWidgetResizable(true);
    page.setFocusPolicy(Qt::NoFocus);  // the next control in the focus chain is the one above
    page.resize(600, 400);
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    card->loadBackups();
    QVERIFY(listed(*card, 0));
    QScrollBar* bar = page.verticalScrollBar();
    bar->setValue(bar->maximum());
    const int where = bar->value();
    auto* button = mwtest::child<QPushButton>(card, "backUpNow");
    button->setFocus();
    QVERIFY(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(mwtest::nextSnack(card), QStringLiteral("Backup saved."));
    QCOMPARE(bar->value(), where);
}

void BackupsCardTest::restoreAsksStagesAndCloses() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    env.call("POST", "/backups");
    std::optional<int> exitCode;
    mw::BackupsCard::setExit([&exitCode](int code) { exitCode = code; });
    mw::BackupsCard card;
    card.show();
    card.loadBackups();
    QVERIFY(listed(card, 1));
    const QString name = shownNames(&card).value(0);

    QString asked;
    auto cancel = mwtest::whenModal<QDialog>([&](QDialog* d) {
        asked = mwtest::child<QLabel>(d, "restoreConfirmText")->text();
        mwtest::click(d, "restoreConfirm_cancel");
    });
    mwtest::click(&card, "backupRestore");
    QVERIFY(cancel.ran());
    QVERIFY2(asked.startsWith("Everything entered after \"" + mw::leftToRightRun(name) + "\" was made"),
             qPrintable(asked));
    QTest::qWait(20);
    QCOMPARE(env.calls().count("POST", "/backups/" + name.toStdString() + "/restore"), 0);

    // Confirmed: staged, then the ready dialog whose one button ends the program with 0.
    QVERIFY(restoreAndClose(&card, exitCode));
    QCOMPARE(*exitCode, 0);
    QCOMPARE(env.calls().count("POST", "/backups/" + name.toStdString() + "/restore"), 1);
    // The list on the card is as it was.
    QCOMPARE(env.calls().count("GET", "/backups"), 1);
    QCOMPARE(shownNames(&card), QStringList{name});

    // A name that is gone: the backend's message, no ready dialog.
    auto gone = mwtest::whenModal<QDialog>([&](QDialog* d) { mwtest::click(d, "restoreConfirm_ok"); });
    exitCode.reset();
    card.restoreBackup("shop-gone.qrbk");
    QVERIFY(gone.ran());
    const QString refused = mwtest::nextSnack(&card);
    QVERIFY2(refused == "That backup no longer exists." || refused == "Not a backup file name.",
             qPrintable(refused));
    QVERIFY(!exitCode);
}

void BackupsCardTest::aBackupMadeUnderAFormerNameIsMarkedAndRestores() {
    if (mwtest::commaShopRun())
        QSKIP("no numbers here: the plain run covers it");
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    env.call("PUT", "/settings",
             Json{{"name", "Corner Shp"},
                  {"currency_symbol", "$"},
                  {"currency_code", "USD"},
                  {"default_tax_rate", 0}});
    env.call("POST", "/backups");
    // The typo fixed: the backup made before stays on the card, marked with the name it was made as.
    env.call("PUT", "/settings",
             Json{{"name", "Corner Shop"},
                  {"currency_symbol", "$"},
                  {"currency_code", "USD"},
                  {"default_tax_rate", 0}});
    std::optional<int> exitCode;
    mw::BackupsCard::setExit([&exitCode](int code) { exitCode = code; });
    mw::BackupsCard card;
    card.show();
    card.loadBackups();
    QVERIFY(listed(card, 1));
    card.resize(card.sizeHint());  // a window of its own: no window manager sizes it
    auto* row = mwtest::child<QWidget>(&card, "backupRow");
    auto* mark = row->findChild<QLabel*>("backupMadeAs");
    QVERIFY(mark);
    QCOMPARE(mark->text(), QStringLiteral("Made as Corner Shp"));
    QCOMPARE(mark->textFormat(), Qt::PlainText);
    QVERIFY(QTest::qWaitFor([&] { return mwtest::whyNotShownWhole(mark).isEmpty(); }, 2000));
    QCOMPARE(mwtest::whyTextClipped(&card), QString());
    QVERIFY(restoreAndClose(row, exitCode));
}

MIRROWEN_QTEST_MAIN(BackupsCardTest)
#include "tst_BackupsCard.moc"
