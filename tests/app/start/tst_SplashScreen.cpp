// The start-up progress screen: its layout choice, the shown percentage and how it moves,
// and the bar's fill.
#include "app/start/SplashScreen.h"
#include "app/start/StartupProgressValue.h"
#include "support/QtTestRegistry.h"

#include <QAbstractAnimation>
#include <QElapsedTimer>
#include <QImage>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Drives every animation by hand while it lives: time moves only when the test steps it.
class SteppedAnimationDriver : public QAnimationDriver {
  public:
    SteppedAnimationDriver() { install(); }
    ~SteppedAnimationDriver() override { uninstall(); }
    qint64 elapsed() const override { return now_; }
    // Animations start at the next turn of the event loop, so each step lets it turn first.
    void step(qint64 ms) {
        QCoreApplication::processEvents();
        now_ += ms;
        advance();
    }

  private:
    qint64 now_ = 0;
};

}  // namespace

class SplashScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void layoutFollowsTheSpace_data();
    void layoutFollowsTheSpace();
    void shownValueIsClampedAndRounded_data();
    void shownValueIsClampedAndRounded();
    void percentageCountsUpToTheNewFraction();
    void emptyBarHasNoFill();
    void outlivesItsProgressValue();
    void waitsForThePaintButNeverForever();
    void finishedStepsCountAtOnce();
};

void SplashScreenTest::layoutFollowsTheSpace_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("compact");
    QTest::newRow("760 by 600") << QSize(760, 600) << false;  // ratio 1.27
    QTest::newRow("760 by 700") << QSize(760, 700) << true;   // ratio 1.09
    QTest::newRow("759 wide") << QSize(759, 300) << true;
    QTest::newRow("ratio exactly 1.2") << QSize(1200, 1000) << false;
    QTest::newRow("large") << QSize(1920, 1080) << false;
    QTest::newRow("no height") << QSize(1000, 0) << true;
}

void SplashScreenTest::layoutFollowsTheSpace() {
    QFETCH(QSize, size);
    QFETCH(bool, compact);
    QCOMPARE(mw::SplashScreen::isCompactFor(size), compact);
}

void SplashScreenTest::shownValueIsClampedAndRounded_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QString>("percent");
    QTest::newRow("above one") << 1.5 << "100%";
    QTest::newRow("below zero") << -0.2 << "0%";
    QTest::newRow("half rounds up") << 0.345 << "35%";
    QTest::newRow("just under half") << 0.3449 << "34%";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0%";
    QTest::newRow("start") << 0.04 << "4%";
}

void SplashScreenTest::shownValueIsClampedAndRounded() {
    QFETCH(double, fraction);
    QFETCH(QString, percent);
    mw::StartupProgressValue value({fraction, "Starting up…"});
    mw::SplashScreen splash(&value);
    QCOMPARE(splash.percentText(), percent);  // the first value shows at once
    QVERIFY(splash.shownValue() >= 0 && splash.shownValue() <= 1);
}

void SplashScreenTest::percentageCountsUpToTheNewFraction() {
    // Time moves only when the test steps it, so a loaded machine cannot skip the frames between.
    SteppedAnimationDriver driver;
    mw::StartupProgressValue value({0.35, "Checking your backups…"});
    mw::SplashScreen splash(&value);
    splash.resize(1100, 680);
    splash.show();
    QCOMPARE(splash.percentText(), QString("35%"));
    value.set({0.55, "Checking your database…"});
    QCOMPARE(splash.caption(), QString("Checking your database…"));
    QCOMPARE(splash.percentText(), QString("35%"));  // it moves, it does not jump
    QList<int> seen;
    for (int elapsed = 0; elapsed < 700; elapsed += 15) {
        driver.step(15);
        const int p = splash.percentText().chopped(1).toInt();
        if (seen.isEmpty() || seen.last() != p)
            seen.append(p);
    }
    QCOMPARE(seen.last(), 55);
    for (int i = 1; i < seen.size(); ++i)
        QVERIFY(seen[i] > seen[i - 1]);
    int between = 0;
    for (int p : seen)
        between += p > 35 && p < 55;
    QVERIFY2(between >= 3, qPrintable(QString::number(between)));
}

void SplashScreenTest::emptyBarHasNoFill() {
    // At 1100 by 680 the design is drawn at scale 1: the bar runs from x 64, y 604, 6 high.
    auto barStart = [](double fraction) {
        mw::StartupProgressValue value({fraction, "Starting up…"});
        mw::SplashScreen splash(&value);
        splash.resize(1100, 680);
        splash.freezeClock(0.9);  // the shine stands away from the bar's start
        return splash.grab().toImage().pixelColor(70, 607);
    };
    const QColor empty = barStart(0);
    const QColor filled = barStart(0.5);
    QVERIFY2(empty.red() < 90, qPrintable(empty.name()));
    QVERIFY2(filled.red() > 200 && filled.green() < 160, qPrintable(filled.name()));
}

void SplashScreenTest::outlivesItsProgressValue() {
    auto value = std::make_unique<mw::StartupProgressValue>(mw::StartupProgress{0.2, "Securing your data…"});
    mw::SplashScreen splash(value.get());
    QVERIFY(splash.clockRunning());
    value.reset();
    splash.resize(800, 500);
    splash.grab();  // draws with the last value it saw
    QCOMPARE(splash.caption(), QString("Securing your data…"));
}

void SplashScreenTest::waitsForThePaintButNeverForever() {
    // The fallbacks are long and the waits for them longer still, so a step that runs early
    // shows a fault, never a slow machine.
    constexpr int kNever = 600000;
    constexpr int kFallback = 1500;
    mw::StartupProgressValue value({0.2, "Securing your data…"});
    QObject context;
    int ran = 0;
    auto step = [&] { ++ran; };

    // Nothing shows the value: the step runs at the next turn of the event loop.
    value.whenShown(&context, step, kNever);
    QCOMPARE(ran, 0);
    QTRY_COMPARE_WITH_TIMEOUT(ran, 1, 10000);

    {
        mw::SplashScreen splash(&value);
        splash.resize(800, 500);
        splash.show();
        QVERIFY(value.isWatched());
        value.set({0.35, "Checking your backups…"});
        value.whenShown(&context, step, kNever);
        QTRY_COMPARE_WITH_TIMEOUT(ran, 2, 10000);  // after its paint: the fallback is far off

        // A window that never paints (minimised) holds the start-up only for the fallback.
        splash.setUpdatesEnabled(false);
        value.set({0.55, "Checking your database…"});
        QElapsedTimer waited;
        waited.start();
        value.whenShown(&context, step, kFallback);
        QTest::qWait(60);
        QCOMPARE(ran, 2);
        QTRY_COMPARE_WITH_TIMEOUT(ran, 3, 20000);
        QVERIFY2(waited.elapsed() >= kFallback * 9 / 10, qPrintable(QString::number(waited.elapsed())));

        // A caption other than the current one is not the one awaited.
        waited.restart();
        value.whenShown(&context, step, kFallback);
        value.notePainted("Securing your data…");
        QTest::qWait(60);
        QCOMPARE(ran, 3);
        QTRY_COMPARE_WITH_TIMEOUT(ran, 4, 20000);
        QVERIFY2(waited.elapsed() >= kFallback * 9 / 10, qPrintable(QString::number(waited.elapsed())));

        // Hiding the screen lets a waiting step go on.
        value.whenShown(&context, step, kNever);
    }
    QVERIFY(!value.isWatched());
    QTRY_COMPARE_WITH_TIMEOUT(ran, 5, 10000);
}

void SplashScreenTest::finishedStepsCountAtOnce() {
    // Quick steps follow one another without a turn of the event loop for the animation.
    mw::StartupProgressValue value({0.04, "Starting up…"});
    mw::SplashScreen splash(&value);
    for (double f : {0.08, 0.2, 0.35})
        value.set({f, "a quick step"});
    value.set({0.55, "Checking your database…"});
    QCOMPARE(splash.percentText(), QString("35%"));  // the way to 55% is still to come
    QTRY_COMPARE(splash.percentText(), QString("55%"));
}

MIRROWEN_QTEST_MAIN(SplashScreenTest)
#include "tst_SplashScreen.moc"
