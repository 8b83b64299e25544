// A switch of light and dark while screens are open: what is already shown takes the new
// theme's colours, sampled from the pixels the screens paint.
#include "../FrameTestEnv.h"
#include "screens/support/ScreenActions.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "app/start/SignInScreen.h"
#include "app/start/StartupErrorScreen.h"
#include "app/theme/SurfaceColors.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

using mw::ThemeBrightness;

int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

QColor over(QColor top, qreal alpha, QColor below) {
    return QColor::fromRgbF(top.redF() * alpha + below.redF() * (1 - alpha),
                            top.greenF() * alpha + below.greenF() * (1 - alpha),
                            top.blueF() * alpha + below.blueF() * (1 - alpha));
}

// What the window shows where the widget stands, parents' backgrounds included.
QImage shot(QWidget* w) {
    return w->window()->grab(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size())).toImage();
}

// The colour most of the widget's pixels have (its background), and whether some pixel comes
// close to `ink` (its text or icon).
QColor background(QWidget* w) {
    const QImage image = shot(w);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > most)
            most = it.value(), best = it.key();
    return QColor(best);
}

bool hasInk(QWidget* w, QColor ink, int tolerance = 40) {
    const QImage image = shot(w);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (distance(QColor(image.pixel(x, y)), ink) <= tolerance)
                return true;
    return false;
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mwtest::settleLayouts();
}

}  // namespace

class LiveTheme : public QObject {
    Q_OBJECT

  private slots:
    void shownScreensFollowTheSwitch_data();
    void shownScreensFollowTheSwitch();
    void cleanupTestCase() { mwtest::FrameTestEnv::useTheme(ThemeBrightness::Light, "en"); }
};

void LiveTheme::shownScreensFollowTheSwitch_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("light to dark") << int(ThemeBrightness::Light) << int(ThemeBrightness::Dark);
    QTest::newRow("dark to light") << int(ThemeBrightness::Dark) << int(ThemeBrightness::Light);
}

void LiveTheme::shownScreensFollowTheSwitch() {
    QFETCH(int, from);
    QFETCH(int, to);
    mwtest::FrameTestEnv env;
    env.signInAs("Owner");
    mwtest::FrameTestEnv::useTheme(ThemeBrightness(from), "en");

    mw::NavigationFrame frame(*env.state);
    frame.resize(1280, 800);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.openSection("Help");
    mw::SignInScreen signIn([] {});
    signIn.resize(1000, 700);
    signIn.show();
    QVERIFY(QTest::qWaitForWindowExposed(&signIn));
    mw::StartupErrorScreen failure("The shop database could not be opened.");
    failure.resize(800, 500);
    failure.show();
    QVERIFY(QTest::qWaitForWindowExposed(&failure));
    const QColor oldError = mw::ActiveTheme::get().colors.error;
    settle();
    auto* goTo = frame.findChild<QPushButton*>("goToBox");
    QVERIFY(goTo);
    const int goToWidth = goTo->width();

    mwtest::FrameTestEnv::useTheme(ThemeBrightness(to), "en");
    settle();
    const mw::Theme& theme = mw::ActiveTheme::get();
    const auto& c = theme.colors;
    const mw::SurfaceColors surface = mw::surfaceColorsOf();

    // The manual's index: an entry not shown reads in the new text colour on the new card.
    auto* entry = frame.findChild<QWidget*>("help_topic_dashboard");
    QVERIFY(entry);
    QVERIFY2(distance(background(entry), c.surface) < 12, qPrintable(background(entry).name()));
    QVERIFY2(hasInk(entry, c.text), "the index entry's title keeps the old text colour");
    auto* heading = frame.findChild<QWidget*>("manualIndexCard");
    QVERIFY(heading && distance(background(heading), c.surface) < 12);

    // The top bar: the "Go to..." box keeps its size and takes the new subtle fill; the
    // divider and the avatar's initial take the new colours.
    QCOMPARE(goTo->width(), goToWidth);
    QVERIFY2(distance(background(goTo), surface.subtle) < 12, qPrintable(background(goTo).name()));
    auto* divider = frame.findChild<QFrame*>("topBarDivider");
    QVERIFY(divider && distance(background(divider), c.border) < 12);
    auto* initial = frame.findChild<QLabel*>("userInitial");
    QVERIFY(initial && hasInk(initial, c.primary, 30));
    QVERIFY(hasInk(initial, over(c.primary, 0.16, c.surface), 16));

    // The sign-in page and its muted subtitle.
    auto* subtitle = signIn.findChild<QLabel*>("signInSubtitle");
    QVERIFY(subtitle && hasInk(subtitle, c.muted, 30));
    const QColor page = ThemeBrightness(to) == ThemeBrightness::Light ? QColor(Qt::white) : c.surface;
    QVERIFY2(distance(background(subtitle), page) < 12, qPrintable(background(subtitle).name()));
    auto* password = signIn.findChild<QWidget*>("passwordEdit");
    QVERIFY(password && distance(background(password), c.inputFill) < 12);

    // The start-up failure screen's symbol.
    auto* symbol = failure.findChild<QLabel*>("startupErrorSymbol");
    QVERIFY(symbol);
    QVERIFY2(hasInk(symbol, c.error, 30) && !hasInk(symbol, oldError, 30),
             "the failure symbol keeps the old colour");
}

MIRROWEN_QTEST_MAIN(LiveTheme)
#include "tst_LiveTheme.moc"
