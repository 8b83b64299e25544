#pragma once
// Pictures of screens for a person to look at: PNGs under $MIRROWEN_SHOTS_DIR (the build's
// "screenshots" folder when CTest runs them), one per look: light and dark, English and Urdu.
//
//   void MyShots::sell_data() { mwtest::addLookRows(); }
//   void MyShots::sell() {
//       const mwtest::Look look = mwtest::fetchLook();   // also applies it
//       ... build the screen, show it ...
//       QVERIFY(mwtest::saveScreenshot(&screen, "sell", "selling", look));
//   }
// A test run without MIRROWEN_SHOTS_DIR (or the comma-shop run) should QSKIP: see shotsWanted().
#include "app/theme/Theme.h"

#include <QList>
#include <QSize>
#include <QString>

class QWidget;

namespace mwtest {

struct Look {
    mw::ThemeBrightness brightness = mw::ThemeBrightness::Light;
    QString language = QStringLiteral("en");
    // "" for the seeded shop, "hard" or "hardcomma" for the hard shop (ScreenTestEnv.h), which
    // the row's tag names for the ScreenTestEnv the test makes.
    QString shop;
    QString tag() const;  // "light-en", "dark-ur", "hard-light-en", ...
};

// light-en, dark-en, light-ur, dark-ur.
QList<Look> screenshotLooks();
// The same themes and languages over the hard shop, two of them a comma shop: hard-light-en,
// hard-dark-ur, hardcomma-dark-en, hardcomma-light-ur. With MIRROWEN_EVERY_HARD_LOOK set (a run
// by hand), English, Urdu, Hindi and Bengali in both themes, at every size a test pictures.
QList<Look> hardShopLooks();
// Applies the look (language, theme) to the whole application.
void applyLook(const Look& look);

// True when pictures are to be written: MIRROWEN_SHOTS_DIR is set and this is not the comma run.
bool shotsWanted();

// For a Qt Test _data function: one row per look, column "look" (its tag), and with
// `hardShopToo` one per look of the hard shop (a test that takes its pictures at the till sizes
// takes these at 1024x600 only: picturedSizes).
void addLookRows(bool hardShopToo = false);
// One row per size and look, columns "look" and "size" ("1024x600-light-en"), and at 1024x600
// (when it is one of them) one per look of the hard shop.
void addSizeAndLookRows(const QList<QSize>& sizes);
// In the test function of those rows: the row's look, applied.
Look fetchLook();

// The screens a till runs on: a small touch screen, an old 1366 x 768 till and the size the
// program opens at. The picture runs get one test screen of each (support/till-screens.json).
QList<QSize> tillScreenSizes();
// "1024x600".
QString sizeTag(QSize size);
// Of the sizes a test takes its pictures at, those it takes for the look: 1024x600 alone over
// the hard shop.
QList<QSize> picturedSizes(const Look& look, const QList<QSize>& sizes);
// Puts the window on the test screen of that size (the primary screen when the run has none)
// and gives it the screen's whole available area, as a maximised till window has.
void placeOnScreen(QWidget* window, QSize size);

// Lets layouts, deferred deletes and a first paint settle, grabs the widget (its window when
// `wholeWindow`), and writes <shots>/<folder>/<name>-<tag>.png. Answers the file's path, or an
// empty text when it could not be written or its window shows text a person cannot read
// (whyUnreadable, at the place "<folder>/<name>"; the findings are written to the test's log).
QString saveScreenshot(QWidget* widget, const QString& folder, const QString& name, const Look& look,
                       bool wholeWindow = false);

}  // namespace mwtest
