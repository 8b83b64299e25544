// The frame's look where a run of the program showed faults: the narrow bar labels every
// destination, the command palette is a rounded card over a dimmed window, and the till's
// status reads on the dark bar.
#include "../FrameTestEnv.h"
#include "screens/support/ScreenActions.h"
#include "support/Contrast.h"
#include "support/QtTestRegistry.h"

#include "app/frame/CommandPalette.h"
#include "app/frame/NavigationFrame.h"

#include <QLabel>
#include <QToolButton>
#include <QtTest>

class FrameLook : public QObject {
    Q_OBJECT

  private slots:
    void narrowBarLabelsEveryDestination();
    void paletteIsARoundedCardOverADimmedWindow_data();
    void paletteIsARoundedCardOverADimmedWindow();
    void tillStatusReadsOnTheDarkBar();
    void cleanupTestCase() { mwtest::FrameTestEnv::useTheme(mw::ThemeBrightness::Light, "en"); }
};

void FrameLook::narrowBarLabelsEveryDestination() {
    mwtest::FrameTestEnv env;
    env.signInAs("Owner");
    mwtest::FrameTestEnv::useTheme(mw::ThemeBrightness::Light, "en");
    mw::NavigationFrame frame(*env.state);
    frame.resize(420, 760);  // ten destinations, 42 pixels each
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTRY_COMPARE(frame.findChildren<QToolButton*>(QRegularExpression("^bottomNav_")).size(), 10);
    const auto buttons = frame.findChildren<QToolButton*>(QRegularExpression("^bottomNav_"));
    for (auto* b : buttons) {
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY2(!b->text().isEmpty(), qPrintable(b->objectName()));
        QVERIFY(!b->icon().isNull());
    }
}

void FrameLook::paletteIsARoundedCardOverADimmedWindow_data() {
    QTest::addColumn<int>("brightness");
    QTest::newRow("light") << int(mw::ThemeBrightness::Light);
    QTest::newRow("dark") << int(mw::ThemeBrightness::Dark);
}

void FrameLook::paletteIsARoundedCardOverADimmedWindow() {
    QFETCH(int, brightness);
    mwtest::FrameTestEnv env;
    env.signInAs("Owner");
    mwtest::FrameTestEnv::useTheme(mw::ThemeBrightness(brightness), "en");
    mw::NavigationFrame frame(*env.state);
    frame.resize(1280, 800);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QColor before = frame.grab().toImage().pixelColor(900, 700);

    frame.openPalette();
    auto* palette = frame.window()->findChild<mw::CommandPalette*>();
    QVERIFY(palette);
    QTRY_VERIFY(palette->isVisible());
    // Outside its rounded corner the card lets the window through; inside it is the card.
    const QImage card = palette->grab().toImage();
    QCOMPARE(qAlpha(card.pixel(1, 1)), 0);
    QCOMPARE(card.pixelColor(card.width() / 2, card.height() - 4), mw::ActiveTheme::get().colors.surface);
    // The window behind is dimmed.
    auto* dim = frame.findChild<QWidget*>("paletteDim");
    QVERIFY(dim && dim->isVisible());
    QCOMPARE(dim->geometry(), frame.rect());
    const QColor after = frame.grab().toImage().pixelColor(900, 700);
    QVERIFY2(after.lightness() < before.lightness(), qPrintable(before.name() + " " + after.name()));

    palette->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!frame.findChild<QWidget*>("paletteDim"));
}

// Open and closed, the pill's words stand at least 4.5 : 1 against its own fill on the dark bar,
// also after a live switch from light.
void FrameLook::tillStatusReadsOnTheDarkBar() {
    for (const bool open : {true, false}) {
        mwtest::FrameTestEnv env;
        env.signInAs("Owner");
        mwtest::FrameTestEnv::useTheme(mw::ThemeBrightness::Light, "en");
        mw::NavigationFrame frame(*env.state);
        frame.resize(1280, 800);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        env.state->till().setShiftLoaded(true);
        env.state->till().setCurrentShift(open ? mw::Json{{"id", 1}} : mw::Json());
        auto* pill = frame.findChild<QLabel*>("tillStatus");
        QVERIFY(pill);
        QTRY_VERIFY(pill->isVisible());
        mwtest::FrameTestEnv::useTheme(mw::ThemeBrightness::Dark, "en");
        mwtest::settleLayouts();
        const QRect at(pill->mapTo(&frame, QPoint(0, 0)), pill->size());
        const QImage image = frame.grab(at).toImage();
        // The fill inside the round end, then the dot and the words after it.
        const QColor fill = image.pixelColor(6, image.height() / 2);
        const double contrast = mwtest::strongestContrast(image, image.rect().adjusted(10, 3, -10, -3), fill);
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2 : 1").arg(pill->text()).arg(contrast)));
    }
}

MIRROWEN_QTEST_MAIN(FrameLook)
#include "tst_FrameLook.moc"
