// Pictures of the signed-in window for a person to look at: the frame wide and narrow,
// light and dark, English and Urdu, the command palette over it, and a manual topic.
// They are written under $MIRROWEN_SHOTS_DIR/frame.
#include "app/FrameTestEnv.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/frame/CommandPalette.h"
#include "app/frame/NavigationFrame.h"
#include "app/frame/ScreenRegistry.h"
#include "app/manual/ManualScreen.h"

#include <QLineEdit>
#include <QPainter>

class FrameScreenshots : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void frame_data();
    void frame();
    void cleanupTestCase();

  private:
    bool save(const QPixmap& picture, const QString& name) {
        return picture.save(folder_ + "/" + name + ".png");
    }
    // The picture of the window, and what a person could not read on it (written to the log).
    bool saveChecked(QWidget* window, const QString& place, const QString& tag) {
        // Read back where the layouts leave it, not halfway through them.
        mwtest::settleLayouts();
        if (!save(grabSettled(window), place + "-" + tag))
            return false;
        const QString unreadable = mwtest::whyUnreadable(window, "frame/" + place, true);
        if (!unreadable.isEmpty())
            qWarning().noquote() << place << tag << ": text a person cannot read:\n" << unreadable;
        return unreadable.isEmpty();
    }
    static QPixmap grabSettled(QWidget* widget) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mwtest::settleLayouts();
        return widget->grab();
    }
    QString folder_;
};

void FrameScreenshots::initTestCase() {
    const QString base = qEnvironmentVariable("MIRROWEN_SHOTS_DIR");
    if (base.isEmpty())
        QSKIP("MIRROWEN_SHOTS_DIR is not set");
    folder_ = base + "/frame";
    QVERIFY(QDir().mkpath(folder_));
}

void FrameScreenshots::cleanupTestCase() {
    mwtest::FrameTestEnv::useTheme(mw::ThemeBrightness::Light, "en");
}

void FrameScreenshots::frame_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("language");
    for (const char* theme : {"light", "dark"})
        for (const char* language : {"en", "ur"})
            QTest::newRow(qPrintable(QString("%1-%2").arg(theme, language))) << theme << language;
}

void FrameScreenshots::frame() {
    QFETCH(QString, theme);
    QFETCH(QString, language);
    const QString tag = theme + "-" + language;
    mwtest::FrameTestEnv env;
    env.signInAs("Owner");
    QTRY_VERIFY(!env.state->shop().shopProfile().empty());
    mwtest::FrameTestEnv::useTheme(theme == "dark" ? mw::ThemeBrightness::Dark : mw::ThemeBrightness::Light,
                                   language);
    env.state->till().setShiftLoaded(true);
    env.state->till().setCurrentShift(mw::Json{{"id", 1}});

    mw::NavigationFrame frame(*env.state);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The till screens, the size the program opens at last (tillScreenSizes ends with it).
    for (const QSize size : mwtest::tillScreenSizes()) {
        mwtest::placeOnScreen(&frame, size);
        QTRY_COMPARE(frame.size(), size);
        QVERIFY(saveChecked(&frame, "frame-wide-" + mwtest::sizeTag(size), tag));
    }

    // The palette over the window, with a query typed.
    frame.openPalette();
    auto* palette = frame.window()->findChild<mw::CommandPalette*>();
    QVERIFY(palette);
    QTest::keyClicks(palette->findChild<QLineEdit*>("paletteField"), language == "en" ? "s" : QString());
    mwtest::settleLayouts();
    QPixmap composite = grabSettled(&frame);
    {
        QPainter p(&composite);
        p.fillRect(composite.rect(), QColor(15, 23, 42, 70));
        p.drawPixmap(frame.mapFromGlobal(palette->pos()), palette->grab());
    }
    QVERIFY(save(composite, "palette-" + tag));
    palette->reject();

    frame.openSection("Help");
    auto* manual = qobject_cast<mw::ManualScreen*>(frame.currentScreen());
    QVERIFY(manual);
    manual->chooseTopic("till");
    QVERIFY(saveChecked(&frame, "manual-till", tag));

    frame.openSection("Checkout");
    frame.resize(420, 860);
    QTRY_VERIFY(!frame.isWide());
    QVERIFY(save(grabSettled(&frame), "frame-narrow-" + tag));
    frame.openSection("Help");
    frame.selectIndex(static_cast<int>(frame.allowed().size()) - 1);
    QVERIFY(save(grabSettled(&frame), "manual-narrow-" + tag));
}

MIRROWEN_QTEST_MAIN(FrameScreenshots)
#include "tst_FrameScreenshots.moc"
