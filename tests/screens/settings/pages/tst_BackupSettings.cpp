// The automatic backup card against the real backend: what Save stores, the check it starts
// (a copy of a fresh backup, once, and no backup at all with the switch off), and a load that
// failed: no form, so automatic backup is never switched off by a save.
#include "screens/settings/SettingsTestSupport.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "screens/settings/pages/autobackup/BackupSettingsScreen.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using mw::Json;

namespace {

// Asks the backend for its list instead of looking at files. The tests take this number before and
// after a save to see whether a backup was made.
std::size_t backupCount(mwtest::ScreenTestEnv& env) {
    return env.call("GET", "/backups")["data"].size();
}

}  // namespace

// Checks the automatic backup card by saving it and then looking at what followed: the stored
// settings, the number of backups, the files in the copy folder and the status label. Saving also
// starts a check that runs on after the notice, so the tests wait for it before they compare. Each
// slot has its own environment and loads the page only after the settings are in place.
class BackupSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void savingOffStoresItAndMakesNoBackup();
    void savingOnCopiesTheFreshBackupOnce();
    void aFailedLoadNeverSwitchesItOff();
};

void BackupSettingsTest::savingOffStoresItAndMakesNoBackup() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.setAppSettings(Json{{"backup.auto", "1"}, {"backup.copy_dir", "/old/place"}});
    env.signInAs("owner");
    mw::BackupSettingsScreen page;
    page.show();
    QVERIFY(mwtest::pageLoaded(page.page()));
    auto* on = mwtest::child<QCheckBox>(&page, "autoBackupSwitch");
    QVERIFY(on->isChecked());
    QCOMPARE(mwtest::fieldEdit(&page, "backupCopyDir")->text(), QStringLiteral("/old/place"));
    // The count and the last status are taken before the save, since the environment may already
    // hold values of its own; only a change would show that a backup ran.
    const auto before = backupCount(env);
    const auto statusBefore = env.state().backups().lastBackupStatus();
    on->setChecked(false);
    mwtest::retype(mwtest::fieldEdit(&page, "backupCopyDir"), "");
    mwtest::clearSnacks(&page);
    mwtest::click(&page, "autoBackupSave");
    QCOMPARE(mwtest::nextSnack(&page), QStringLiteral("Settings saved."));
    QCOMPARE(mwtest::storedAppSettings(env)["backup.auto"], Json("0"));
    // An emptied folder removes the key altogether instead of storing an empty text.
    QVERIFY(!mwtest::storedAppSettings(env).contains("backup.copy_dir"));
    // Gives a check wrongly started by the save time to act; compared at once, the numbers would
    // be equal either way.
    QTest::qWait(50);
    QCOMPARE(backupCount(env), before);
    QCOMPARE(env.state().backups().lastBackupStatus(), statusBefore);
    QVERIFY2(!mwtest::child<QLabel>(&page, "autoBackupStatus")->isVisible(),
             qPrintable(mwtest::child<QLabel>(&page, "autoBackupStatus")->text()));
}

void BackupSettingsTest::savingOnCopiesTheFreshBackupOnce() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.signInAs("owner");
    // Makes a backup just before the count, so the newest one is fresh when Save starts its check
    // and only the copy is left to do.
    env.call("POST", "/backups");
    const auto before = backupCount(env);
    QTemporaryDir copies;
    // Neither subfolder exists yet, so the copy can only succeed if the path is created on the
    // way.
    const QString folder = copies.path() + "/usb/shop";
    mw::BackupSettingsScreen page;
    page.show();
    QVERIFY(mwtest::pageLoaded(page.page()));
    QVERIFY(!mwtest::child<QCheckBox>(&page, "autoBackupSwitch")->isChecked());
    mwtest::child<QCheckBox>(&page, "autoBackupSwitch")->setChecked(true);
    mwtest::retype(mwtest::fieldEdit(&page, "backupCopyDir"), "  " + folder + "  ");
    // The second save starts the check again with the copy already in place. One file at the end
    // shows that it was not copied twice under another name.
    for (int round = 0; round < 2; ++round) {
        mwtest::clearSnacks(&page);
        mwtest::click(&page, "autoBackupSave");
        QCOMPARE(mwtest::nextSnack(&page), QStringLiteral("Settings saved."));
        // Waiting inside the loop keeps the second check from meeting the first one still running.
        QVERIFY(QTest::qWaitFor([&] { return !env.state().backups().backupRunning(); }, 5000));
    }
    QCOMPARE(mwtest::storedAppSettings(env)["backup.auto"], Json("1"));
    // Stored without the spaces typed around it, which would otherwise be part of the path.
    QCOMPARE(mwtest::storedAppSettings(env)["backup.copy_dir"], Json(folder.toStdString()));
    // The newest backup is fresh: no new one, one copy of it, and the status under the button.
    QCOMPARE(backupCount(env), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    auto* status = mwtest::child<QLabel>(&page, "autoBackupStatus");
    // The label may follow a little after the backup itself has ended, so it gets its own wait.
    QVERIFY(QTest::qWaitFor([&] { return status->isVisible(); }, 3000));
    QCOMPARE(status->text(), QStringLiteral("Backup copied to ") + folder);
}

void BackupSettingsTest::aFailedLoadNeverSwitchesItOff() {
    mwtest::ScreenTestEnv env({.seedCatalog = false});
    env.setAppSettings(Json{{"backup.auto", "1"}});
    env.signInAs("owner");
    // Only reading fails, so a PUT sent by mistake would succeed and really change the stored
    // switch.
    env.calls().failing = {"GET /app-settings"};
    mw::BackupSettingsScreen page;
    page.show();
    QVERIFY(mwtest::pageFailed(page.page()));
    QVERIFY(!mwtest::child<QPushButton>(&page, "autoBackupSave"));
    // Called directly because the button is missing. Saving from a form that was not loaded could
    // store the switch as off.
    page.save();
    // Lets a PUT sent in the background reach the count before it is compared with zero.
    QTest::qWait(20);
    QCOMPARE(env.calls().count("PUT", "/app-settings"), 0);
    QCOMPARE(mwtest::storedAppSettings(env)["backup.auto"], Json("1"));
    env.calls().failing.clear();
    mwtest::click(&page, "errorRetryButton");
    QVERIFY(mwtest::pageLoaded(page.page()));
    QVERIFY(mwtest::child<QCheckBox>(&page, "autoBackupSwitch")->isChecked());
}

MIRROWEN_QTEST_MAIN(BackupSettingsTest)
#include "tst_BackupSettings.moc"
