// The frame's look where a run of the program showed faults: the narrow bar labels every
// destination, and the command palette is a rounded card over a dimmed window.
#include "../FrameTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/frame/CommandPalette.h"
#include "app/frame/NavigationFrame.h"

#include <QToolButton>
#include <QtTest>

class FrameLook : public QObject {
    Q_OBJECT

  private slots:
    void narrowBarLabelsEveryDestination();
    void paletteIsARoundedCardOverADimmedWindow_data();
    void paletteIsARoundedCardOverADimmedWindow();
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
    QTest::qWait(20);
    const auto buttons = frame.findChildren<QToolButton*>(QRegularExpression("^bottomNav_"));
    QCOMPARE(buttons.size(), 10);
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

MIRROWEN_QTEST_MAIN(FrameLook)
#include "tst_FrameLook.moc"
