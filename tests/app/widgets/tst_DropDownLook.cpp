// How a drop-down looks and opens, in both themes and both directions: its face is the field's
// own with one clear chevron (no bevelled button), and its list opens with every choice in
// view and the current one marked.
#include "app/StartupTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/start/ShopSetupScreen.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QScrollBar>
#include <QtTest>

namespace {

// Opens the shop setup screen in each pairing of light or dark with English or Urdu, and judges
// its drop-downs by the pixels they paint. One test looks at the closed field, the other at the
// open list. Both install the test environment, then the language and theme, and only then build
// the screen, so it is created under the look being tested. Colours are compared by the sum of
// their red, green and blue differences, with a tolerance that leaves room for smoothed edges.
int colourDistance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The box around the pixels of region that stand out from the fill.
QRect markedBox(const QImage& image, const QRect& region, const QColor& fill, int* count) {
    // Starts as a null rectangle, and united() with a null one returns the other, so the first
    // pixel found sets the box. If nothing stands out, the box stays null and the count 0.
    QRect box;
    *count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. A pixel that
    // differs by 13 in each channel sums to 39 and passes as fill; 14 in each gives 42 and is
    // marked.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (colourDistance(image.pixelColor(x, y), fill) > 40) {
                box = box.united(QRect(x, y, 1, 1));
                ++*count;
            }
    return box;
}

}  // namespace

class DropDownLook : public QObject {
    Q_OBJECT

  private slots:
    // A slot, but not run as a test: QtTest passes over slots whose names end in _data.
    void cases_data();
    // QtTest finds a test's rows by the test's name plus _data, so each test needs its own
    // forwarder to the shared table.
    void faceIsFlatWithOneChevron_data() { cases_data(); }
    void faceIsFlatWithOneChevron();
    void listShowsEveryChoiceAndMarksTheCurrent_data() { cases_data(); }
    void listShowsEveryChoiceAndMarksTheCurrent();

  private:
    void prepare(const QString& theme, const QString& language);
};

void DropDownLook::cases_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("language");
    for (const char* theme : {"light", "dark"})
        for (const char* language : {"en", "ur"})
            QTest::newRow(qPrintable(QString("%1-%2").arg(theme, language))) << theme << language;
}

void DropDownLook::prepare(const QString& theme, const QString& language) {
    mw::applyUiLanguage(language);
    mw::applyTheme(
        *qApp,
        mw::buildTheme(theme == "light" ? mw::ThemeBrightness::Light : mw::ThemeBrightness::Dark, language));
}

void DropDownLook::faceIsFlatWithOneChevron() {
    QFETCH(QString, theme);
    QFETCH(QString, language);
    mwtest::StartupEnv env;
    prepare(theme, language);
    mw::ShopSetupScreen setup([] {});
    setup.resize(900, 700);
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    const QColor fill = mw::ActiveTheme::get().colors.inputFill;
    for (const char* name : {"languageCombo", "countryCombo"}) {
        auto* box = setup.findChild<QComboBox*>(name);
        QVERIFY(box);
        const QImage face = box->grab().toImage();
        // The arrow's end of the field, inside its rounded border.
        const bool rtl = box->layoutDirection() == Qt::RightToLeft;
        // A strip 40 wide that stops 3 pixels short of the trailing edge and 4 short of top and
        // bottom, which keeps the border out of the count. For a face 300 by 40 it covers x 257 to
        // 296 left to right, or 3 to 42 right to left, and y 4 to 35.
        const QRect end =
            rtl ? QRect(3, 4, 40, face.height() - 8) : QRect(face.width() - 43, 4, 40, face.height() - 8);
        int count = 0;
        const QRect arrow = markedBox(face, end, fill, &count);
        const QString seen = QString("%1: %2 pixels in %3x%4 at %5,%6")
                                 .arg(name)
                                 .arg(count)
                                 .arg(arrow.width())
                                 .arg(arrow.height())
                                 .arg(arrow.x())
                                 .arg(arrow.y());
        // A bevelled button draws edges the whole height of the field; a small arrow is under 9 wide.
        QVERIFY2(count > 8 && arrow.width() >= 10 && arrow.width() <= 16 && arrow.height() <= 10,
                 qPrintable(seen));
        // The arrow must sit near mid-height: in a face 40 high its centre may lie from 17 to 23.
        QVERIFY2(std::abs(arrow.center().y() - face.height() / 2) <= 3, qPrintable(seen));
    }
}

void DropDownLook::listShowsEveryChoiceAndMarksTheCurrent() {
    QFETCH(QString, theme);
    QFETCH(QString, language);
    mwtest::StartupEnv env;
    prepare(theme, language);
    mw::ShopSetupScreen setup([] {});
    setup.resize(900, 700);
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    auto* box = setup.findChild<QComboBox*>("languageCombo");
    QVERIFY(box);
    // Makes sure the list is long enough for the checks of its height and its marks to mean
    // something.
    QVERIFY(box->count() >= 5);
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    QAbstractItemView* list = box->view();
    QCoreApplication::processEvents();

    // A scroll range of 0 means there is nothing to scroll to; the loop below then checks that no
    // row is cut off at the edges.
    QCOMPARE(list->verticalScrollBar()->maximum(), 0);
    const QRect viewport = list->viewport()->rect();
    for (int row = 0; row < box->count(); ++row) {
        const QRect r = list->visualRect(list->model()->index(row, box->modelColumn()));
        QVERIFY2(viewport.contains(r), qPrintable(QString("row %1 at %2..%3 of %4")
                                                      .arg(row)
                                                      .arg(r.top())
                                                      .arg(r.bottom())
                                                      .arg(viewport.height())));
    }

    // The current row, and only it, carries the mark in the primary colour at its trailing end.
    const QImage picture = list->viewport()->grab().toImage();
    const QColor primary = mw::ActiveTheme::get().colors.primary;
    // Counts the pixels near the primary colour in the 32 columns at the row's trailing end. A row
    // over x 0 to 199 is searched from 168 to 199 left to right, or from 0 to 31 right to left.
    // visualRect() answers in viewport coordinates and the picture is of the viewport, so no shift
    // is needed.
    auto marked = [&](int row) {
        const QRect r = list->visualRect(list->model()->index(row, box->modelColumn()));
        const QRect end = list->layoutDirection() == Qt::RightToLeft
                              ? QRect(r.left(), r.top(), 32, r.height())
                              : QRect(r.right() - 31, r.top(), 32, r.height());
        int near = 0;
        for (int y = end.top(); y <= end.bottom(); ++y)
            for (int x = end.left(); x <= end.right(); ++x)
                near += colourDistance(picture.pixelColor(x, y), primary) < 60;
        return near;
    };
    for (int row = 0; row < box->count(); ++row) {
        // The current row needs at least 6 such pixels, while a single one fails any other row, so
        // a highlight in the primary colour reaching the end of a wrong row is caught too.
        if (row == box->currentIndex())
            QVERIFY2(marked(row) >= 6, qPrintable(QString("current row %1 unmarked").arg(row)));
        else
            QVERIFY2(marked(row) == 0, qPrintable(QString("row %1 marked").arg(row)));
    }
    box->hidePopup();
}

MIRROWEN_QTEST_MAIN(DropDownLook)
#include "tst_DropDownLook.moc"
