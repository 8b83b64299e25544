// Pictures of the first screens for a person to look at: the progress screen, the failure
// screen, the first-run setup and the sign-in, light and dark, English and Urdu. They are
// written under $MIRROWEN_SHOTS_DIR/startup.
#include "app/StartupTestEnv.h"
#include "screens/support/ScreenActions.h"
#include "support/QtTestRegistry.h"

#include "app/start/SplashScreen.h"
#include "app/start/StartupProgressValue.h"
#include "app/state/PreferenceStore.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <fstream>

using mwtest::RunningApp;
using mwtest::StartupEnv;
using View = mw::SessionGate::View;

// Each row of screens() runs four blocks in order, and each block starts from its own StartupEnv,
// so no screen inherits another's files. save() grabs a widget into folder_ and also fails on
// unreadable text. initTestCase() must set folder_ first; when the variable is empty, its QSKIP
// skips every picture.
class StartupScreenshots : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void screens_data();
    void screens();

  private:
    bool save(QWidget* widget, const QString& name);
    QString folder_;
};

void StartupScreenshots::initTestCase() {
    const QString base = qEnvironmentVariable("MIRROWEN_SHOTS_DIR");
    if (base.isEmpty())
        QSKIP("MIRROWEN_SHOTS_DIR is not set");
    folder_ = base + "/startup";
    QVERIFY(QDir().mkpath(folder_));
}

bool StartupScreenshots::save(QWidget* widget, const QString& name) {
    // Widgets given to deleteLater() stay until their event is delivered; delivering it here keeps
    // replaced ones out of the picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mwtest::settleLayouts();
    // The file is written before the text is judged, so a picture that fails is still there to
    // look at.
    if (!widget->grab().save(folder_ + "/" + name + ".png"))
        return false;
    // What a person could not read fails the picture; the look's tag is not part of its place.
    QString place = "startup/" + name;
    // "startup/setup-checks-dark-ur" becomes "startup/setup-checks", so all four looks share one
    // place.
    place.remove(QRegularExpression("-?(light|dark)-[a-z]{2}"));
    const QString unreadable = mwtest::whyUnreadable(widget->window(), place, true);
    if (!unreadable.isEmpty())
        qWarning().noquote() << name << ": text a person cannot read:\n" << unreadable;
    return unreadable.isEmpty();
}

void StartupScreenshots::screens_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("language");
    for (const char* theme : {"light", "dark"})
        for (const char* language : {"en", "ur"})
            QTest::newRow(qPrintable(QString("%1-%2").arg(theme, language))) << theme << language;
}

void StartupScreenshots::screens() {
    QFETCH(QString, theme);
    QFETCH(QString, language);
    const QString tag = theme + "-" + language;
    // Must run before RunningApp is built, so that the app starts with this theme and language
    // already stored.
    auto prepare = [&](const StartupEnv& env) {
        mw::PreferenceStore prefs(env.preferencesFile());
        prefs.setValue("theme_mode", theme);
        prefs.setValue("ui_language", language);
    };

    // The progress screen draws its own dark page in every theme.
    {
        StartupEnv env;
        // Both splashes point at this value, so it is declared outside the loop and outlives them.
        mw::StartupProgressValue value({0.55, "Checking your database…"});
        for (const QSize size : {QSize(1280, 800), QSize(600, 820)}) {
            mw::SplashScreen splash(&value);
            splash.resize(size);
            splash.freezeClock(0.2);
            QVERIFY(
                save(&splash, QString("progress-%1-%2x%3").arg(tag).arg(size.width()).arg(size.height())));
        }
    }
    {
        StartupEnv env;
        prepare(env);
        // An ofstream does not create folders, so the data folder has to exist before the files
        // are written.
        QDir().mkpath(env.dataPath());
        mw::DbKeyStore(env.data()).loadOrCreateKey();
        // A key exists, but the database is 4096 letters Z, which leads to the failure screen. The
        // unnamed stream closes at the end of this statement, before the app starts.
        std::ofstream(env.data() + "/database.sqlite", std::ios::binary) << std::string(4096, 'Z');
        RunningApp app(QSize(1100, 720));
        QVERIFY(app.waitReady());
        QVERIFY(app.root->errorText());
        QVERIFY(save(app.root.get(), "failure-" + tag));
    }
    {
        StartupEnv env;
        prepare(env);
        RunningApp app(QSize(1100, 900));
        QVERIFY(app.waitView(View::Setup));
        QVERIFY(save(app.root.get(), "setup-" + tag));
        // Nothing has been typed yet, so this click brings out the form's checks for the second
        // picture.
        QTest::mouseClick(app.find<QPushButton>("createShopButton"), Qt::LeftButton);
        QVERIFY(save(app.root.get(), "setup-checks-" + tag));
    }
    {
        StartupEnv env;
        // With a shop in place the app opens at the sign-in; without one it would open at the
        // setup, as above.
        env.seedShop();
        prepare(env);
        RunningApp app(QSize(1200, 760));
        QVERIFY(app.waitView(View::Login));
        QVERIFY(save(app.root.get(), "signin-" + tag));
        QTest::keyClicks(app.find<QLineEdit>("usernameEdit"), "owner");
        QTest::keyClicks(app.find<QLineEdit>("passwordEdit"), "wrong-one");
        QTest::mouseClick(app.find<QPushButton>("signInButton"), Qt::LeftButton);
        // The box may not exist until the sign-in is refused, so it is looked up again on each
        // try.
        QTRY_VERIFY(app.find<QWidget>("signInErrorBox") && app.find<QWidget>("signInErrorBox")->isVisible());
        app.root->resize(760, 760);
        QVERIFY(save(app.root.get(), "signin-error-narrow-" + tag));
    }
}

MIRROWEN_QTEST_MAIN(StartupScreenshots)
#include "tst_StartupScreenshots.moc"
