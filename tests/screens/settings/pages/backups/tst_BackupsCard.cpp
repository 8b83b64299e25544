// The backups card against the real backend: the five newest of a long list with their sizes
// and times, "Back up now" with its busy button and its failure, and the restore: nothing sent
// on Cancel, a staged restore that ends with "Close the app" (exit code 0), the backend's
// refusal of a name that is gone.
#include "screens/settings/SettingsTestSupport.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "screens/settings/pages/backups/BackupsCard.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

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

}  // namespace

class BackupsCardTest : public QObject {
    Q_OBJECT

  private slots:
    void showsTheFiveNewest();
    void backUpNowAddsOneAndSaysSo();
    void restoreAsksStagesAndCloses();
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
             QStringLiteral("Saved in: /data/backups"));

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
    QCOMPARE(env.calls().count("POST", "/backups"), 1);
    QVERIFY(button->isEnabled());
    QVERIFY(mwtest::child<QLabel>(&card, "backupsLast")->text().startsWith("Last backup: 20"));
    QCOMPARE(shownNames(&card).size(), 1);

    env.calls().failing = {"POST /backups"};
    mwtest::clearSnacks(&card);
    mwtest::click(&card, "backUpNow");
    QCOMPARE(mwtest::nextSnack(&card), QStringLiteral("Backup failed: connection lost"));
    QVERIFY(button->isEnabled());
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
    QVERIFY2(asked.startsWith("Everything entered after \"" + name + "\" was made"), qPrintable(asked));
    QTest::qWait(20);
    QCOMPARE(env.calls().count("POST", "/backups/" + name.toStdString() + "/restore"), 0);

    // Confirmed: staged, then the ready dialog whose one button ends the program with 0.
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
    mwtest::click(&card, "backupRestore");
    QVERIFY(confirm.ran());
    QVERIFY(QTest::qWaitFor([&] { return exitCode.has_value(); }, 5000));
    QVERIFY(sawReady);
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

MIRROWEN_QTEST_MAIN(BackupsCardTest)
#include "tst_BackupsCard.moc"
