/*
 * Turns a test's rows into looks and its screens into PNG files. A _data function writes each look
 * as its tag, the test function turns the tag back into a Look and applies it to the application,
 * and saving a picture puts the same tag in the file's name. A picture counts as taken only when
 * its window also comes to rest and its texts can be read. Two environment variables steer the
 * run: one names the folder, the other widens the set of hard looks.
 */
#include "screens/support/Screenshots.h"

#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace mwtest {

// The shop comes first with its own dash, so "hard-dark-ur" holds "hard-" while
// "hardcomma-dark-en" does not: the two kinds of row stay apart when a tag is searched for either
// text.
QString Look::tag() const {
    return (shop.isEmpty() ? QString() : shop + QLatin1Char('-')) +
           (brightness == mw::ThemeBrightness::Dark ? QStringLiteral("dark-") : QStringLiteral("light-")) +
           language;
}

QList<Look> screenshotLooks() {
    return {{mw::ThemeBrightness::Light, "en", QString()},
            {mw::ThemeBrightness::Dark, "en", QString()},
            {mw::ThemeBrightness::Light, "ur", QString()},
            {mw::ThemeBrightness::Dark, "ur", QString()}};
}

// Set but empty counts as unset; a value of "0" switches it on.
bool everyHardLook() {
    return !qEnvironmentVariableIsEmpty("MIRROWEN_EVERY_HARD_LOOK");
}

QList<Look> hardShopLooks() {
    if (everyHardLook()) {
        // A look over the hard shop in each language and theme, at every till size (a run by hand:
        // four times the hard rows of CI).
        QList<Look> every;
        // Four languages in two themes make eight looks, and the two comma looks below bring the
        // list to ten.
        for (const char* language : {"en", "ur", "hi", "bn"})
            for (const auto brightness : {mw::ThemeBrightness::Light, mw::ThemeBrightness::Dark})
                every.append({brightness, language, "hard"});
        every.append({mw::ThemeBrightness::Dark, "en", "hardcomma"});
        every.append({mw::ThemeBrightness::Light, "ur", "hardcomma"});
        return every;
    }
    // Four rows instead of eight, chosen so that each pairing of theme with language, theme with
    // shop and language with shop still occurs once.
    return {{mw::ThemeBrightness::Light, "en", "hard"},
            {mw::ThemeBrightness::Dark, "ur", "hard"},
            {mw::ThemeBrightness::Dark, "en", "hardcomma"},
            {mw::ThemeBrightness::Light, "ur", "hardcomma"}};
}

void applyLook(const Look& look) {
    ScreenTestEnv::useLook(look.brightness, look.language);
}

bool shotsWanted() {
    return !qEnvironmentVariableIsEmpty("MIRROWEN_SHOTS_DIR") && !commaShopRun();
}

void addLookRows(bool hardShopToo) {
    QTest::addColumn<QString>("look");
    for (const Look& look : screenshotLooks() + (hardShopToo ? hardShopLooks() : QList<Look>()))
        QTest::newRow(qPrintable(look.tag())) << look.tag();
}

void addSizeAndLookRows(const QList<QSize>& sizes) {
    QTest::addColumn<QString>("look");
    QTest::addColumn<QSize>("size");
    for (const QSize size : sizes)
        for (const Look& look : screenshotLooks())
            QTest::newRow(qPrintable(sizeTag(size) + "-" + look.tag())) << look.tag() << size;
    // For the three till sizes this adds 4 rows to the 12 above, or 30 when every hard look is
    // wanted.
    for (const QSize size : sizes)
        if (size == QSize(1024, 600) || everyHardLook())
            for (const Look& look : hardShopLooks())
                QTest::newRow(qPrintable(sizeTag(size) + "-" + look.tag())) << look.tag() << size;
}

Look fetchLook() {
    QFETCH(QString, look);
    // The tag is compared with freshly built lists, so a row's look must come from one of these
    // two functions to be found and applied.
    for (const Look& l : screenshotLooks() + hardShopLooks()) {
        if (l.tag() == look) {
            applyLook(l);
            return l;
        }
    }
    return {};
}

QList<QSize> tillScreenSizes() {
    return {QSize(1024, 600), QSize(1366, 768), QSize(1280, 800)};
}

QString sizeTag(QSize size) {
    return QString::number(size.width()) + QStringLiteral("x") + QString::number(size.height());
}

QList<QSize> picturedSizes(const Look& look, const QList<QSize>& sizes) {
    if (look.shop.isEmpty() || everyHardLook())
        return sizes;
    // A test that pictures only 1366x768 gets an empty list here and so takes no picture of a hard
    // look.
    return sizes.contains(QSize(1024, 600)) ? QList<QSize>{QSize(1024, 600)} : QList<QSize>{};
}

void placeOnScreen(QWidget* window, QSize size) {
    QScreen* chosen = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().size() == size)
            chosen = screen;
    }
    window->setScreen(chosen);
    const QRect room = chosen->availableGeometry();
    // The screen was matched by its full size, but a panel may take part of it: 1024x600 with 560
    // px of height available gives a window of 1024x560.
    window->setGeometry(QRect(room.topLeft(), size.boundedTo(room.size())));
}

QString saveScreenshot(QWidget* widget, const QString& folder, const QString& name, const Look& look,
                       bool wholeWindow) {
    if (!widget)
        return {};
    const QString base = qEnvironmentVariable("MIRROWEN_SHOTS_DIR");
    const QString dir = (base.isEmpty() ? QDir::currentPath() + "/screenshots" : base) + "/" + folder;
    if (!QDir().mkpath(dir))
        return {};
    // Widgets given to deleteLater() would otherwise still stand in the picture, and the layouts
    // must settle after they are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mwtest::settleLayouts();
    QWidget* target = wholeWindow ? widget->window() : widget;
    const QString path = dir + "/" + name + "-" + look.tag() + ".png";
    // Saved before the checks below, so a picture that fails them is still on disk to look at.
    if (!target->grab().save(path))
        return {};
    // A window that keeps laying itself out burns the till's processor while it stands idle.
    if (const QStringList restless = whyNeverAtRest(widget->window()); !restless.isEmpty()) {
        qWarning().noquote() << QStringLiteral("%1 (%2): the window never comes to rest:\n%3")
                                    .arg(folder + "/" + name, look.tag(), restless.join(QLatin1Char('\n')));
        return {};
    }
    // Each picture is also read back from its window: what a person could not read fails it.
    QElapsedTimer clock;
    clock.start();
    // The whole window is read even when only one widget in it was grabbed.
    const QString unreadable = whyUnreadable(widget->window(), folder + "/" + name, true);
    if (timingsWanted())
        qInfo().noquote()
            << QStringLiteral("check of %1: %2 ms").arg(folder + "/" + name).arg(clock.nsecsElapsed() / 1e6);
    if (!unreadable.isEmpty()) {
        qWarning().noquote() << QStringLiteral("%1 (%2): text a person cannot read:\n%3")
                                    .arg(folder + "/" + name, look.tag(), unreadable);
        return {};
    }
    return path;
}

}  // namespace mwtest
