// The building blocks of every screen: the record table with thousands of rows, avatars,
// empty and error views, chips, tabs, dialog results and snack bars, and a screenshot of
// them all in the light and the dark theme.
#include "app/AppTestBackend.h"
#include "app/client/DispatcherApiClient.h"
#include "app/state/AppState.h"
#include "app/state/PictureStore.h"
#include "app/tables/RecordTable.h"
#include "app/tables/RecordTableShadow.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/SurfaceColors.h"
#include "app/theme/Theme.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "app/widgets/feedback/ErrorRetryView.h"
#include "app/widgets/feedback/Pill.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/feedback/StatusChip.h"
#include "app/widgets/forms/DialogActions.h"
#include "app/widgets/forms/SectionCard.h"
#include "app/widgets/lists/PageHeader.h"
#include "app/widgets/lists/SearchField.h"
#include "app/widgets/lists/SectionTabs.h"
#include "app/widgets/pictures/EntityAvatar.h"
#include "i18n/Translation.h"
#include "screens/support/ScreenActions.h"
#include "support/QtTestRegistry.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <thread>

using mw::Json;

namespace {

// Builds the shared widgets from made-up rows, texts and themes and checks what they measure,
// paint and report back. The column and row helpers feed the table tests as well as the gallery
// page, which the last test saves as one picture per theme. Checks of geometry or pixels first
// wait until the window is exposed or paint it at once, and changes that may arrive through the
// event loop are polled for. The theme and the interface language hold for the whole process, so a
// test that changes one ends by setting it again for the tests after it.
std::vector<mw::RecordTableColumn> productColumns() {
    return {{QStringLiteral("Product"), 3},
            {QStringLiteral("SKU"), 1},
            {QStringLiteral("Stock"), 1, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Status"), 1, Qt::AlignLeft | Qt::AlignVCenter, 120}};
}

std::vector<mw::RecordTableModel::Row> manyRows(int n) {
    std::vector<mw::RecordTableModel::Row> rows;
    rows.reserve(static_cast<std::size_t>(n));
    // Stock counts 0 to 39 and starts over. Rows 0, 7, 14 and so on are Low, so the five rows of
    // the gallery show one Low pill and four OK ones.
    for (int i = 0; i < n; ++i) {
        rows.push_back(
            {QStringLiteral("Product %1").arg(i), QStringLiteral("SKU-%1").arg(i), QString::number(i % 40),
             i % 7 == 0 ? mw::RecordTableCell::pill(QStringLiteral("Low"), mw::toneColor(mw::Tone::warning))
                        : mw::RecordTableCell::pill(QStringLiteral("OK"), mw::toneColor(mw::Tone::success))});
    }
    return rows;
}

}  // namespace

// Qt Test runs the private slots as tests, apart from those ending in _data, which fill the table
// for the slot of the same name. The gallery builder stands above the slots section so that it is
// not taken for a test.
class TestSharedViews : public QObject {
    Q_OBJECT

    QWidget* gallery(QWidget* parent) {
        auto* page = new QWidget(parent);
        // The colours are read once, while the page is built, so the theme has to be set before
        // the gallery is made; a later change would leave this palette as it is.
        const mw::SurfaceColors c = mw::surfaceColorsOf();
        // A plain child widget does not fill itself with its palette's Window colour unless told
        // to; without this the page colour set below would not reach the picture.
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, c.page);
        page->setPalette(pal);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);
        auto* add = new QPushButton(QStringLiteral("Add product"));
        auto* exportButton = new QPushButton(QStringLiteral("Export"));
        exportButton->setProperty("variant", "outlined");
        column->addWidget(new mw::PageHeader(QStringLiteral("Products"),
                                             QStringLiteral("Everything you sell, with its price and stock"),
                                             {exportButton, add}));
        auto* stack = new QStackedWidget;
        stack->addWidget(new QWidget);
        stack->addWidget(new QWidget);
        column->addWidget(
            new mw::SectionTabs(stack, {QStringLiteral("Products"), QStringLiteral("Categories")}));
        column->addWidget(new mw::SearchField(QStringLiteral("Search products"), {}, 320));

        auto* chips = new QWidget;
        auto* chipRow = new QHBoxLayout(chips);
        chipRow->setContentsMargins(0, 0, 0, 0);
        for (auto tone :
             {mw::Tone::neutral, mw::Tone::brand, mw::Tone::success, mw::Tone::warning, mw::Tone::danger})
            chipRow->addWidget(new mw::StatusChip(mw::toneText(tone), tone));
        chipRow->addWidget(new mw::Pill(QStringLiteral("PIN set"), mw::toneColor(mw::Tone::success)));
        chipRow->addWidget(
            new mw::EntityAvatar(QStringLiteral("product"), 3, QStringLiteral("Green Tea"), 44, 10));
        chipRow->addWidget(
            new mw::EntityAvatar(QStringLiteral("customer"), 0, QStringLiteral("ada"), 44, 22));
        chipRow->addStretch(1);
        column->addWidget(chips);

        auto* table = new mw::RecordTable(productColumns(), manyRows(5), [](int) {});
        // Header, five rows and 4 px over, so the column layout cannot squeeze rows out of the
        // picture. The 5 has to follow the number given to manyRows above.
        table->setMinimumHeight(mw::RecordTable::headerHeight + 5 * table->rowHeight() + 4);
        column->addWidget(table);

        auto* cards = new QHBoxLayout;
        cards->addWidget(new mw::SectionCard(
            QStringLiteral("Nothing here"),
            new mw::EmptyStateView(mw::ViewIcons::plus(32, Qt::black), QStringLiteral("No suppliers yet"),
                                   QStringLiteral("Add the people you buy from."),
                                   QStringLiteral("Add supplier"), [] {})));
        cards->addWidget(new mw::SectionCard(
            new mw::ErrorRetryView(QStringLiteral("Could not load staff.\nConnection lost"), [] {})));
        column->addLayout(cards);
        return page;
    }

  private slots:
    // Counts child widgets to show that the rows are painted by one view: if even a single widget
    // were made per row, 5000 rows would go far past the limit of 30.
    void recordTableHoldsThousandsOfRowsInOneView() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        std::vector<int> clicked;
        auto* table =
            new mw::RecordTable(productColumns(), manyRows(5000), [&](int row) { clicked.push_back(row); });
        layout->addWidget(table);
        window.resize(900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(table->model()->rowCount(), 5000);
        QCOMPARE(table->view()->model(), table->model());
        // A handful of widgets for the whole table, however many rows.
        QVERIFY(table->findChildren<QWidget*>().size() < 30);
        // indexWidget gives the widget laid over a cell, and null when the view paints the cell
        // itself.
        QCOMPARE(table->view()->indexWidget(table->model()->index(10, 0)), nullptr);

        // visualRect answers in the viewport's coordinates, so the click must go to the viewport
        // and not to the table view, whose origin differs by the header. Row 3 is near the top and
        // therefore on screen without scrolling.
        const QRect row3 = table->view()->visualRect(table->model()->index(3, 1));
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, row3.center());
        QCOMPARE(clicked, std::vector<int>{3});

        // Scrolling to the end does not make widgets either.
        table->view()->scrollToBottom();
        // Lets the layout and paint events queued by the scroll run, so that widgets made late
        // would be counted too.
        QTest::qWait(10);
        QVERIFY(table->findChildren<QWidget*>().size() < 30);

        table->setRows({});
        QCOMPARE(table->model()->rowCount(), 0);
    }

    void recordTableMakesOnlyTheRowsItShows() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Keeps the row number of each call to the source in order, repeats included; its size
        // tells how much work was done and a count of one number tells whether a row was made
        // twice.
        std::vector<std::size_t> made;
        auto* table = new mw::RecordTable(productColumns(), 20000, [&](std::size_t row) {
            made.push_back(row);
            // One row of the first screenful fails, so the exception comes up while the table is
            // asking for rows to show. The table has to hold it back, since an exception must not
            // pass through Qt's event handling.
            if (row == 7)
                throw std::runtime_error("unreadable");
            return mw::RecordTableModel::Row{QStringLiteral("Item %1").arg(row),
                                             QStringLiteral("S%1").arg(row)};
        });
        layout->addWidget(table);
        window.resize(900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // repaint paints before it returns, unlike update, so the rows on screen have been asked
        // for when the counts below are read.
        table->view()->viewport()->repaint();

        QCOMPARE(table->model()->rowCount(), 20000);
        QVERIFY(!made.empty());
        // A screenful, each made once however often it is painted or asked for.
        QVERIFY2(made.size() < 40, qPrintable(QString::number(made.size())));
        // The count after the first full paint is the base line: painting the same rows again, or
        // reading row 3 through the model, must not add to it.
        const std::size_t shown = made.size();
        table->view()->viewport()->repaint();
        QCOMPARE(made.size(), shown);
        QCOMPARE(table->model()->data(table->model()->index(3, 1)).toString(), QStringLiteral("S3"));
        QCOMPARE(made.size(), shown);
        // A row far down is made when it is asked for; the one that threw shows empty.
        QCOMPARE(table->model()->cell(19999, 0)->text, QStringLiteral("Item 19999"));
        QCOMPARE(table->model()->cell(7, 0), nullptr);
        QVERIFY(!table->model()->data(table->model()->index(7, 0)).isValid());
        // Row 7 has been asked for by the painting, by cell() and by data(), yet its source ran
        // once: a row that failed is remembered as failed and not tried again.
        QCOMPARE(std::count(made.begin(), made.end(), std::size_t{7}), 1);

        table->view()->scrollToBottom();
        table->view()->viewport()->repaint();
        // The 40 leaves room for row 19999, made above, and for the screenful at the end. A table
        // that made the rows it scrolled past would add thousands.
        QVERIFY(made.size() < shown + 40);
        // Rows given as a list afterwards replace the source.
        table->setRows({{QStringLiteral("Only")}});
        QCOMPARE(table->model()->rowCount(), 1);
        QCOMPARE(table->model()->cell(0, 0)->text, QStringLiteral("Only"));
        // One row is left, so row 1 lies past the end and gives null instead of going back to the
        // old source, which could still have made it.
        QCOMPARE(table->model()->cell(1, 0), nullptr);
    }

    // Widths measured away from the table (as a worker measures thousands of rows) are taken as
    // they are, in the font they were measured in, and give the columns measuring in place gives.
    void recordTableTakesCellWidthsMeasuredElsewhere() {
        const std::vector<mw::RecordTableColumn> columns{
            {QStringLiteral("Reference"), 3},
            {QStringLiteral("Amount"), 1, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Sales total"), 1, Qt::AlignRight | Qt::AlignVCenter}};
        const std::vector<mw::RecordTableModel::Row> rows{
            {QStringLiteral("PO-1"), QStringLiteral("Rs 5.00"), QStringLiteral("1")},
            {QStringLiteral("PO-2"), QStringLiteral("-Rs 1,250,000.00"),
             mw::RecordTableCell::pill(QStringLiteral("Late"), Qt::red)}};
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Taken on the window's thread before the worker starts, because widgets may not be
        // touched from another thread. The worker sees only this copy, the rows and the number of
        // columns.
        const QFont font = window.font();
        mw::RecordTableCellWidths measured;
        // The worker writes into a local of this function. The join in the same statement makes
        // that sound: the thread has ended before the value is read or the locals go away, so no
        // lock is needed.
        std::thread([&] {
            measured = mw::RecordTableCellWidths::measure(rows, columns.size(), font);
        }).join();
        mw::RecordTableCellWidths claimed = measured;
        // 300 px is far more than the longest amount here needs, so a column that gets that wide
        // can only have taken the handed number and not measured for itself.
        claimed.byColumn[1] = {0, 300};
        mw::RecordTableCellWidths otherFont = claimed;
        // Still carries the false 300, but says it was measured in a font twice the size. As that
        // is not the table's font, the widths must be dropped and measured again.
        otherFont.font.setPointSizeF(font.pointSizeF() * 2);
        // Four tables of the same rows: one measures for itself, one gets true widths, one gets
        // the false 300 in the right font, and one gets it in the wrong font. The first is the
        // yardstick for the second and the fourth.
        auto* plain = new mw::RecordTable(columns, rows, {}, 52, &window);
        auto* taken = new mw::RecordTable(columns, rows, measured, {}, 52, &window);
        auto* trusting = new mw::RecordTable(columns, rows, claimed, {}, 52, &window);
        auto* remeasured = new mw::RecordTable(columns, rows, otherFont, {}, 52, &window);
        for (mw::RecordTable* t : {plain, taken, trusting, remeasured})
            layout->addWidget(t);
        window.resize(700, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto widths = [](mw::RecordTable* t) {
            return QList<int>{t->view()->columnWidth(0), t->view()->columnWidth(1),
                              t->view()->columnWidth(2)};
        };
        QCOMPARE(widths(taken), widths(plain));
        // Were the mismatched font overlooked, the Amount column here would have come out at 300
        // or more and differed from the plain table.
        QCOMPARE(widths(remeasured), widths(plain));
        // What was handed is what the table went by: it shaped no text of its own.
        QVERIFY2(trusting->view()->columnWidth(1) >= 300,
                 qPrintable(QString::number(trusting->view()->columnWidth(1))));
    }

    // Three tables share one narrow window: one with its rows given as a list, one that makes rows
    // as they are shown, and one with nothing but right-aligned columns, where no text column can
    // take up the slack.
    void recordTableFiguresTakeTheirWidthFirst() {
        const QString wide = QStringLiteral("-Rs 1,250,000.00");
        const std::vector<mw::RecordTableColumn> columns{
            {QStringLiteral("Reference"), 3},
            {QStringLiteral("Amount"), 1, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Sales total"), 1, Qt::AlignRight | Qt::AlignVCenter}};
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        std::vector<mw::RecordTableModel::Row> rows{{QStringLiteral("PO-20261217-0001 with a long note"),
                                                     QStringLiteral("Rs 5.00"), QStringLiteral("1")},
                                                    {QStringLiteral("PO-2"), wide, QStringLiteral("12")}};
        auto* listed = new mw::RecordTable(columns, rows);
        // Rows made as they are shown: the wide one far down is made after the table measured.
        auto* lazy = new mw::RecordTable(columns, 400, [&](std::size_t row) {
            return mw::RecordTableModel::Row{QStringLiteral("Ref %1").arg(row),
                                             row == 399 ? wide : QStringLiteral("Rs 1.00"),
                                             QStringLiteral("1")};
        });
        // The flexes are 1 and 3, and both columns hold figures, so the width left over has to go
        // to them.
        auto* figuresOnly =
            new mw::RecordTable({{QStringLiteral("Units"), 1, Qt::AlignRight | Qt::AlignVCenter},
                                 {QStringLiteral("Revenue"), 3, Qt::AlignRight | Qt::AlignVCenter}},
                                {{QStringLiteral("3"), QStringLiteral("Rs 9.00")}});
        for (mw::RecordTable* t : {listed, lazy, figuresOnly})
            layout->addWidget(t);
        // Room for every label and figure, not for the long reference.
        window.resize(420, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The least width a column may have: its label or its widest cell, whichever is more, plus
        // 32 px. The label is measured in upper case and in the header's own font, because that is
        // how it is shown.
        const auto needs = [](mw::RecordTable* t, int column) {
            const QFont header = t->view()->horizontalHeader()->font();
            int need =
                QFontMetrics(header).horizontalAdvance(t->model()->columns()[column].label.toUpper()) + 32;
            // Looks only at cells that exist already. Asking with cell() would make all 400 rows
            // of the lazy table and spoil the check that measuring makes none.
            for (int r = 0; r < t->model()->rowCount(); ++r)
                if (const mw::RecordTableCell* cell = t->model()->madeCell(r, column))
                    need = std::max(need, QFontMetrics(t->view()->font()).horizontalAdvance(cell->text) + 32);
            return need;
        };
        const auto widthOf = [](mw::RecordTable* t, int column) { return t->view()->columnWidth(column); };
        // The figures and their labels whole; the reference gets the rest, its label whole, and
        // elides its text.
        QVERIFY2(widthOf(listed, 1) >= needs(listed, 1), qPrintable(QStringLiteral("%1 %2 %3 %4 %5")
                                                                        .arg(widthOf(listed, 0))
                                                                        .arg(widthOf(listed, 1))
                                                                        .arg(widthOf(listed, 2))
                                                                        .arg(needs(listed, 1))
                                                                        .arg(needs(listed, 2))));
        QVERIFY(widthOf(listed, 2) >= needs(listed, 2));
        // The widths fill the viewport to the pixel: no gap at the right and nothing to scroll
        // sideways.
        QCOMPARE(widthOf(listed, 0) + widthOf(listed, 1) + widthOf(listed, 2),
                 listed->view()->viewport()->width());
        // Narrower than the long reference in row 0, which proves that the text column is the one
        // that gave way.
        QVERIFY(widthOf(listed, 0) < QFontMetrics(listed->view()->font()).horizontalAdvance(rows[0][0].text));
        const QFontMetrics header(listed->view()->horizontalHeader()->font());
        QVERIFY(widthOf(listed, 0) >= header.horizontalAdvance(QStringLiteral("REFERENCE")) + 32);
        // A filter fits the figures it shows; rows given anew are measured afresh, never taken
        // from what the earlier rows measured.
        const int wideWidth = widthOf(listed, 1);
        // Row 0 holds the short Rs 5.00, so with the long amount filtered out the column must
        // shrink, though not below its label.
        listed->showOnly({0});
        QVERIFY(widthOf(listed, 1) >= needs(listed, 1));
        QVERIFY(widthOf(listed, 1) < wideWidth);
        // The two amounts change places, so row 0 now holds the long one. A table that still
        // remembered the short width measured for row 0 would stay narrow after the same filter.
        std::swap(rows[0][1], rows[1][1]);
        listed->setRows(rows);
        listed->showOnly({0});
        QCOMPARE(widthOf(listed, 1), wideWidth);
        // Handing the rows over again lifts the filter, so needs() below looks at both of them.
        listed->setRows(rows);

        // The lazy table has met only Rs 1.00 so far; the long amount in row 399 has not been made
        // and cannot count yet.
        QVERIFY(widthOf(lazy, 1) < needs(listed, 1));
        lazy->view()->scrollToBottom();
        lazy->view()->viewport()->repaint();
        // Painting the last rows makes row 399, and the column then has to widen. That may come
        // with a later turn of the event loop, so the check is repeated until it holds or times
        // out.
        QTRY_VERIFY(widthOf(lazy, 1) >= needs(lazy, 1));
        QVERIFY(lazy->model()->madeCell(200, 1) == nullptr);  // measuring made no other rows

        // Figures alone share the whole width by flex, beyond their own.
        QCOMPARE(widthOf(figuresOnly, 0) + widthOf(figuresOnly, 1), figuresOnly->view()->viewport()->width());
        // Wider than label and figure need, so the spare width was shared out and did not stay
        // empty at the right.
        QVERIFY(widthOf(figuresOnly, 1) > needs(figuresOnly, 1));
    }

    void recordTableShadowFollowsTheTheme() {
        // Calling back() is allowed because the light theme has shadows; the dark theme's list is
        // empty and would have no last element.
        const mw::CardShadow shadow = mw::SurfaceColors::shadowsOf(mw::ThemeBrightness::Light).back();
        const QImage image = mw::RecordTableShadow::shadowImage(shadow, 16, QSize(100, 60));
        // The blur rounded up to whole pixels is added on all four sides. A blur of 24, for
        // example, would make the image of a 100 by 60 card 148 by 108.
        const int pad = static_cast<int>(std::ceil(shadow.blur));
        QCOMPARE(image.size(), QSize(100 + 2 * pad, 60 + 2 * pad));
        const auto alphaAt = [&image](int x, int y) { return qAlpha(image.pixel(x, y)); };
        // Full under the card, fading to nothing at the edge of the blur, the same on each side.
        QCOMPARE(alphaAt(image.width() / 2, image.height() / 2), shadow.color.alpha());
        QCOMPARE(alphaAt(0, image.height() / 2), 0);
        QCOMPARE(alphaAt(image.width() / 2, 0), 0);
        // Counted from 0, the pixel opposite column x is width - 1 - x; without the 1 the two
        // samples would not lie at equal distances from the edges.
        QCOMPARE(alphaAt(pad / 2, image.height() / 2),
                 alphaAt(image.width() - 1 - pad / 2, image.height() / 2));
        // The first sample is halfway through the blur, the second 4 px inside the card, so the
        // shadow must grow denser on the way in.
        QVERIFY(alphaAt(pad / 2, image.height() / 2) < alphaAt(pad + 4, image.height() / 2));

        // Remembered so that the last line can give the following tests the brightness they would
        // have had.
        const mw::ThemeBrightness before = mw::ActiveTheme::get().brightness;
        // The active theme and the application's look are set by separate calls. Setting one alone
        // would leave widgets that ask for the active theme at odds with the style around them.
        const auto useTheme = [](mw::ThemeBrightness brightness) {
            const mw::Theme theme = mw::buildTheme(brightness, QStringLiteral("en"));
            mw::ActiveTheme::set(theme);
            mw::applyTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()), theme);
        };
        useTheme(mw::ThemeBrightness::Light);
        mw::RecordTable table(productColumns(), manyRows(3));
        auto* effect = qobject_cast<mw::RecordTableShadow*>(table.graphicsEffect());
        QVERIFY(effect);
        // Qt paints the blur and the offset outside the card too.
        const QRectF card(0, 0, 100, 60);
        // A widget effect that paints outside its stated bounds is cut off or leaves traces
        // behind. With an offset of 0,8 and a pad of 24 the rectangle would run from -24,-16 to
        // 124,92.
        QCOMPARE(effect->boundingRectFor(card),
                 card.united(card.translated(shadow.offset).adjusted(-pad, -pad, pad, pad)));
        useTheme(mw::ThemeBrightness::Dark);
        // The dark theme has no shadows, so the effect must go altogether and not stay as one that
        // paints nothing. From here on the pointer above is stale, since a widget deletes the
        // effect it gives up.
        QTRY_VERIFY(!table.graphicsEffect());
        // A new application theme also reaches the header's font; the bold must outlast the change
        // in both directions.
        QVERIFY(table.view()->horizontalHeader()->font().bold());
        useTheme(mw::ThemeBrightness::Light);
        // Fetched anew from the table because the way back to light needs a new effect object.
        QTRY_VERIFY(qobject_cast<mw::RecordTableShadow*>(table.graphicsEffect()));
        QVERIFY(table.view()->horizontalHeader()->font().bold());
        useTheme(before);
    }

    void aNamedRecordTableKeepsItsCard() {
        // Every page names its table; the card's look must not hang on the name.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* table = new mw::RecordTable(productColumns(), manyRows(1));
        table->setObjectName(QStringLiteral("productsTable"));
        layout->addWidget(table);
        window.resize(500, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = table->grab().toImage();
        // With a single row in a window 400 px high, 30 px above the lower edge lies well below
        // the row, where nothing but the card itself is painted.
        const QPoint belowTheRows(table->width() / 2, table->height() - 30);
        QCOMPARE(QColor(shot.pixel(belowTheRows)), mw::surfaceColorsOf().card);
        // The topmost line of pixels is the border. It is read in the middle, away from the
        // corners.
        QCOMPARE(QColor(shot.pixel(table->width() / 2, 0)), mw::surfaceColorsOf().border);
    }

    void recordTableCellsAndWidths() {
        // One row is shorter than the four columns and one is longer. Both are accepted: cells
        // that were not given have no data, and the fifth text adds no column.
        mw::RecordTable table(productColumns(),
                              {{QStringLiteral("Only a name")}, {"A", "B", "C", "D", "beyond the columns"}});
        QCOMPARE(table.model()->columnCount(), 4);
        QCOMPARE(table.model()->data(table.model()->index(0, 0)).toString(), QStringLiteral("Only a name"));
        QVERIFY(!table.model()->data(table.model()->index(0, 2)).isValid());
        QCOMPARE(table.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("SKU"));
        QCOMPARE(table.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("PRODUCT"));
        QCOMPARE(
            table.model()->data(table.model()->index(1, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignRight | Qt::AlignVCenter);
        // 120 fixed; the Stock figures take their label's width, the rest of 480 is shared 3:1.
        const std::vector<int> widths = table.columnWidths(600);
        QCOMPARE(widths[3], 120);
        QCOMPARE(widths[0] + widths[1] + widths[2], 480);
        // 96 is a fifth of 480, what Stock would get if the three flexes 3, 1 and 1 shared alike.
        // Less than that shows that a figures column takes its need and no share.
        QVERIFY(widths[2] < 96);
        QCOMPARE(widths[0], (480 - widths[2]) * 3 / 4);
        // Narrower than every label and figure needs, each column keeps its need and the table
        // scrolls sideways; a pixel short of them is no different: no text column gives way
        // under its label.
        const std::vector<int> needs = table.columnWidths(50);
        QCOMPARE(needs[3], 120);
        const QFontMetrics header(table.view()->horizontalHeader()->font());
        for (int c = 0; c < 3; ++c) {
            const QString label = table.model()->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(needs[c] >= header.horizontalAdvance(label) + 32, qPrintable(label));
        }
        const int needed = needs[0] + needs[1] + needs[2] + needs[3];
        // At the exact minimum and one pixel below it the widths are equal. The missing pixel is
        // left to the sideways scroll bar and not taken from a column.
        QCOMPARE(table.columnWidths(needed - 1), needs);
        QCOMPARE(table.columnWidths(needed), needs);
        // With 40 px to spare the text column grows again, so the minimum is a floor and not a
        // fixed layout.
        QVERIFY(table.columnWidths(needed + 40)[0] > needs[0]);
        table.resize(needed / 2, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QTRY_VERIFY(table.view()->horizontalScrollBar()->maximum() > 0);
        table.hide();

        // A column that may give way is left out before anything scrolls, and only then; where
        // the table must scroll all the same, it is back.
        std::vector<mw::RecordTableColumn> columns{
            {QStringLiteral("Name"), 3},
            {QStringLiteral("Maker"), 1},
            {QStringLiteral("Amount"), 1, Qt::AlignRight | Qt::AlignVCenter}};
        // Set before the table is built from these columns. The other two keep their default and
        // stay in view at any width.
        columns[1].givesWay = 1;
        mw::RecordTable giving(columns, {{"Tea", "Acme", "Rs 5.00"}});
        const std::vector<int> least = giving.columnWidths(50);
        QVERIFY(least[1] >= header.horizontalAdvance(QStringLiteral("MAKER")) + 32);
        // The width at which Maker has to go. With least widths of 90, 80 and 100 this is 190: at
        // 190 the answer is 90, 0, 100, while at 189 even that does not fit, so all three come
        // back and the table scrolls.
        const int withoutMaker = least[0] + least[2];
        QCOMPARE(giving.columnWidths(withoutMaker), (std::vector<int>{least[0], 0, least[2]}));
        QCOMPARE(giving.columnWidths(withoutMaker - 1), least);
        // Exactly enough for all three: Maker returns at its least width, and the sum still fills
        // the table.
        const std::vector<int> roomy = giving.columnWidths(withoutMaker + least[1]);
        QCOMPARE(roomy[1], least[1]);
        QCOMPARE(roomy[0] + roomy[1] + roomy[2], withoutMaker + least[1]);
        // 10 px over is too little for Maker, which needs its label and 32 px more, so the live
        // table hides the column. 250 px over is enough to bring it back.
        giving.resize(withoutMaker + 10, 200);
        giving.show();
        QVERIFY(QTest::qWaitForWindowExposed(&giving));
        QTRY_VERIFY(giving.view()->isColumnHidden(1));
        QCOMPARE(giving.view()->horizontalScrollBar()->maximum(), 0);
        giving.resize(withoutMaker + 250, 200);
        QTRY_VERIFY(!giving.view()->isColumnHidden(1));

        // Only some rows, in a chosen order; a stale index shows nothing, new rows show whole.
        table.showOnly({1, 7, 0});
        QCOMPARE(table.model()->rowCount(), 3);
        QCOMPARE(table.model()->data(table.model()->index(0, 3)).toString(), QStringLiteral("D"));
        QCOMPARE(table.model()->cell(1, 0), nullptr);
        QCOMPARE(table.model()->data(table.model()->index(2, 0)).toString(), QStringLiteral("Only a name"));
        // New rows drop the filter. Had the old list of three stayed in force, the count would be
        // 3 and place 1 would be blank.
        table.setRows({{"X"}, {"Y"}});
        QCOMPARE(table.model()->rowCount(), 2);
        QCOMPARE(table.model()->data(table.model()->index(1, 0)).toString(), QStringLiteral("Y"));
    }

    void avatarInitialsAndColours_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("two words in blanks") << "  ada   lovelace "
                                             << "AL";
        QTest::newRow("one word") << "tea"
                                  << "T";
        QTest::newRow("third word ignored") << "green tea leaves"
                                            << "GT";
        QTest::newRow("blanks only") << "   "
                                     << "?";
        QTest::newRow("empty") << ""
                               << "?";
        // The e and its accent are two code points but one letter to the reader. Cutting after the
        // first code point would lose the accent.
        QTest::newRow("accent as two code points")
            << QString::fromUtf8("e\u0301clair x") << QString::fromUtf8("E\u0301X");
        // This sign takes two UTF-16 units, so an initial taken as a single QChar would be half a
        // character.
        QTest::newRow("emoji") << QString::fromUtf8("\U0001F600 shop") << QString::fromUtf8("\U0001F600S");
        // Initials come from letters, digits and picture signs, never from marks between words.
        QTest::newRow("dash between words") << "Tea - green"
                                            << "TG";
        QTest::newRow("ampersand") << "Bread & Butter"
                                   << "BB";
        QTest::newRow("bracket before a word") << "Soap (large)"
                                               << "SL";
        QTest::newRow("quote before a word") << "\"Best\" Rice"
                                             << "BR";
        QTest::newRow("digits") << "2 Brothers"
                                << "2B";
        // Two words with a dash between them in a script without capitals: the first letter of
        // each is taken as it stands.
        QTest::newRow("urdu") << QString::fromUtf8("\u0686\u0627\u0626\u06D2 - \u062E\u0627\u0646\u06C1")
                              << QString::fromUtf8("\u0686\u062E");
        QTest::newRow("marks only") << "- & -"
                                    << "?";
    }

    void avatarInitialsAndColours() {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(mw::EntityAvatar::initialsOf(name), initials);
    }

    void avatarColourFollowsIdAndNameLength() {
        // The colours are pinned because a picture-less avatar should look the same from run to
        // run; a changed rule or colour list shows up here. Zero, a negative id and an empty name
        // must get a colour as well.
        QCOMPARE(mw::EntityAvatar::colorFor(0, QStringLiteral("Tea")), QColor("#8B5CF6"));
        QCOMPARE(mw::EntityAvatar::colorFor(-3, QStringLiteral("Tea")), QColor("#D9480F"));
        QCOMPARE(mw::EntityAvatar::colorFor(5, QStringLiteral("Tea")), QColor("#2F6BFF"));
        // The lowest 64-bit number has no positive counterpart, so making it positive by negation
        // would overflow. It must still lead to a colour.
        QCOMPARE(mw::EntityAvatar::colorFor(std::numeric_limits<std::int64_t>::min(), QString()),
                 QColor("#2F6BFF"));
    }

    void avatarShowsOnlyRealPictures() {
        // Declared first and so destroyed last: the temporary settings folder stays until the
        // backend and the state are gone.
        mwtest::TempConfigHome config;
        mwtest::AppTestBackend backend;
        const std::string owner = backend.setupShop();
        // The client is built on the backend's dispatcher, so the state stands after the backend
        // here and is destroyed before it.
        mw::AppState state(std::make_unique<mw::DispatcherApiClient>(*backend.dispatcher));
        state.signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
        // Creates the product through the API and gives back the id the server chose, which the
        // picture calls and the avatars then use.
        auto addProduct = [&](const char* name) {
            return backend
                .call("POST", "/products", Json{{"name", name}, {"cost_price", 1}, {"sale_price", 2}},
                      owner)["data"]["id"]
                .get<std::int64_t>();
        };
        const auto good = addProduct("Good");
        const auto bad = addProduct("Bad");
        // A real PNG made in memory, so the good case needs no file from outside.
        QImage image(6, 6, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Both uploads claim image/png, so the stated type cannot tell them apart; only the bytes
        // can.
        auto put = [&](std::int64_t id, const QByteArray& bytes) {
            backend.call("PUT", "/media/product/" + std::to_string(id),
                         Json{{"mime", "image/png"}, {"data", bytes.toBase64().toStdString()}}, owner);
        };
        put(good, png);
        put(bad, QByteArray("<svg onload=alert(1)>"));
        mw::EntityAvatar withPicture(QStringLiteral("product"), good, QStringLiteral("Good"));
        mw::EntityAvatar withJunk(QStringLiteral("product"), bad, QStringLiteral("Bad"));
        // Waits until the product pictures have been loaded. Before that no avatar could show one,
        // and the check that the second avatar has none would prove nothing.
        QTRY_VERIFY(mw::PictureStore::of(state).isLoaded(QStringLiteral("product")));
        QVERIFY(withPicture.showsPicture());
        QVERIFY(!withJunk.showsPicture());
        withJunk.grab();  // paints the initials without failing
    }

    void emptyStateButtonNeedsLabelAndAction() {
        int runs = 0;
        // Label and action are both given, so the button exists and a click runs the action
        // exactly once.
        mw::EmptyStateView both(QIcon(), QStringLiteral("No staff accounts"), QStringLiteral("Add cashiers."),
                                QStringLiteral("Add staff"), [&] { ++runs; });
        auto* button = both.findChild<QPushButton*>(QStringLiteral("emptyStateAction"));
        QVERIFY(button);
        button->click();
        QCOMPARE(runs, 1);
        // A label without an action makes no button, since a click would do nothing. The missing
        // message leaves no label behind either, not even an empty one that would take up room.
        mw::EmptyStateView labelOnly(QIcon(), QStringLiteral("Nothing"), std::nullopt, QStringLiteral("Add"));
        QVERIFY(!labelOnly.findChild<QPushButton*>());
        QVERIFY(!labelOnly.findChild<QLabel*>(QStringLiteral("emptyStateMessage")));
        // Texts are shown as given, never as markup.
        mw::EmptyStateView markup(QIcon(), QStringLiteral("<b>bold</b>"));
        QCOMPARE(markup.findChild<QLabel*>(QStringLiteral("emptyStateTitle"))->textFormat(), Qt::PlainText);
    }

    void errorRetryRunsTheRetry() {
        int runs = 0;
        // The count goes up before the throw, so one run shows both that the click reached the
        // retry and that the view held the exception back.
        mw::ErrorRetryView view(QStringLiteral("Could not load."), [&] {
            ++runs;
            throw std::runtime_error("still down");  // must not leave the click
        });
        auto* button = view.findChild<QPushButton*>(QStringLiteral("errorRetryButton"));
        QCOMPARE(button->text(), QStringLiteral("Retry"));
        button->click();
        QCOMPARE(runs, 1);
        // Set before the second view is made, whose button must then carry the Spanish word. Its
        // retry is empty, as the button is only read and not clicked.
        mw::applyUiLanguage(QStringLiteral("es"));
        mw::ErrorRetryView spanish(QStringLiteral("x"), {});
        QCOMPARE(spanish.findChild<QPushButton*>(QStringLiteral("errorRetryButton"))->text(),
                 QStringLiteral("Reintentar"));
        // The language holds for the whole process; tests that run later expect English texts.
        mw::applyUiLanguage(QStringLiteral("en"));
    }

    void statusChipWrapsOntoTwoLinesAtMost() {
        mw::StatusChip chip(
            QStringLiteral("Delivered in part, the rest of the order is still waiting at the supplier's "
                           "warehouse for the next lorry"),
            mw::Tone::success);
        // The chip gets the height it asks for at 160 px, so a missing line cannot be blamed on a
        // size chosen by the test. The sentence is far too long for two lines of that width, so
        // the second must end in an ellipsis.
        chip.resize(160, chip.heightForWidth(160));
        const QStringList lines = chip.visibleLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[1].endsWith(QChar(0x2026)));
        QCOMPARE(mw::toneText(mw::Tone::success), QStringLiteral("Tone.success"));
        mw::StatusChip shortChip(QStringLiteral("Paid"), mw::Tone::brand);
        // At its own preferred size a short text has to fit on one line uncut; a hint that left
        // out part of the padding would show up as an ellipsis.
        shortChip.resize(shortChip.sizeHint());
        QCOMPARE(shortChip.visibleLines(), QStringList{QStringLiteral("Paid")});
    }

    void tabsMoveTheirPages() {
        QStackedWidget stack;
        stack.addWidget(new QWidget);
        stack.addWidget(new QWidget);
        mw::SectionTabs tabs(&stack, {QStringLiteral("Staff"), QStringLiteral("Roles")});
        // The link works both ways: a click on a tab turns the page, and a page turned by other
        // code moves the tabs. Without the second half the marked tab and the visible page could
        // drift apart.
        tabs.findChild<QPushButton*>(QStringLiteral("sectionTab_1"))->click();
        QCOMPARE(stack.currentIndex(), 1);
        stack.setCurrentIndex(0);
        QCOMPARE(tabs.currentIndex(), 0);
        // The index and the button's checked state are separate, and the user sees the latter, so
        // both are checked.
        QVERIFY(tabs.findChild<QPushButton*>(QStringLiteral("sectionTab_0"))->isChecked());
    }

    void tabsTakeTheScrollBarsRoomOnlyWhenTheyOverflow() {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        // No stack is given: the tabs can be moved without pages, which lets this test look at the
        // strip alone.
        auto* tabs = new mw::SectionTabs(
            nullptr,
            {QStringLiteral("Checkout"), QStringLiteral("Sales History"), QStringLiteral("Profit & loss")});
        column->addWidget(tabs);
        column->addStretch(1);
        auto* strip = tabs->findChild<QWidget*>(QStringLiteral("sectionTabsStrip"));
        auto* scroll = tabs->findChild<QScrollArea*>();
        QVERIFY(strip && scroll);
        page.resize(900, 300);
        page.show();
        // Nor in the first frame, painted before the event loop's next turn: a page that then
        // sends its request on the window's thread keeps that frame up until the reply.
        (void)page.grab();
        QVERIFY2(!scroll->horizontalScrollBar()->isVisible(),
                 "the first frame showed a bar the tabs do not need");
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The tabs fit: no bar, nor room for one.
        const int stripHeight = strip->sizeHint().height();
        QTRY_COMPARE(tabs->height(), stripHeight);
        QCOMPARE(strip->height(), stripHeight);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());

        // Narrower than the labels: the bar shows under the whole strip and reaches the last tab.
        page.resize(strip->minimumWidth() / 2, 300);
        QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
        // The viewport keeps the full height of the strip. A bar drawn inside the old height would
        // cover the lower part of the tabs.
        QTRY_COMPARE(scroll->viewport()->height(), stripHeight);
        QCOMPARE(strip->height(), stripHeight);
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);

        // The chosen tab is scrolled into view, and the bar's handle stands out from its groove.
        tabs->setCurrentIndex(2);
        auto* last = tabs->findChild<QPushButton*>(QStringLiteral("sectionTab_2"));
        // The tab's rectangle is carried over into the viewport's coordinates; its own geometry is
        // relative to its parent and would not change with scrolling.
        QTRY_VERIFY(scroll->viewport()->rect().contains(
            QRect(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size())));
        QScrollBar* bar = scroll->horizontalScrollBar();
        // QScrollBar keeps its initStyleOption protected, so the option is filled by hand. The
        // style works out where the handle lies from these values, and one left out would shift
        // the sample points.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Horizontal;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        const QRect handle =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        // SubPage is the stretch of groove before the handle. It has a width here because showing
        // the last tab has moved the handle to the right; at value 0 it would be empty.
        const QRect groove =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubPage, bar);
        QVERIFY(!handle.isEmpty() && !groove.isEmpty());
        const QImage picture = bar->grab().toImage();
        const int handleGray = qGray(picture.pixel(handle.center()));
        const int grooveGray = qGray(picture.pixel(groove.center()));
        // At least 60 of 255 steps of gray between the two, so the handle can be told from the
        // groove by lightness alone, whatever the hues.
        QVERIFY2(std::abs(handleGray - grooveGray) >= 60,
                 qPrintable(QString("handle %1, groove %2").arg(handleGray).arg(grooveGray)));

        page.resize(900, 300);
        // The way back: once the tabs fit again, the room added for the bar is given up.
        QTRY_COMPARE(tabs->height(), stripHeight);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    }

    void darkCardsHaveNoShadow() {
        QVERIFY(mw::SurfaceColors::shadowsOf(mw::ThemeBrightness::Dark).empty());
        QCOMPARE(mw::SurfaceColors::shadowsOf(mw::ThemeBrightness::Light).size(), std::size_t(2));
        QCOMPARE(mw::SurfaceColors::of(mw::ThemeBrightness::Dark).subtle, QColor("#18242A"));
    }

    void dialogResults_data() {
        QTest::addColumn<int>("how");       // 0 close, 1 true, 2 false, 3 escape
        QTest::addColumn<int>("expected");  // -1 none, 0 false, 1 true
        QTest::newRow("close") << 0 << -1;
        QTest::newRow("true") << 1 << 1;
        QTest::newRow("false") << 2 << 0;
        QTest::newRow("escape") << 3 << -1;
    }

    void dialogResults() {
        QFETCH(int, how);
        QFETCH(int, expected);
        QDialog dialog;
        // The closing helpers are handed a widget inside the dialog and have to find the dialog
        // from there.
        auto* inside = new QPushButton(&dialog);
        // exec() does not return until the dialog closes, so the closing step is queued beforehand
        // and runs in the dialog's own event loop.
        QTimer::singleShot(0, &dialog, [&] {
            if (how == 0)
                mw::DialogActions::closeDialog(inside);
            else if (how == 1)
                mw::DialogActions::closeDialogWithTrue(inside);
            else if (how == 2)
                mw::DialogActions::closeDialogWithFalse(inside);
            else
                dialog.reject();
        });
        // Escape ends in the plain Rejected code. An answer of false has to be told apart from it,
        // or a dialog that was dismissed would count as one answered with no.
        const auto result = mw::DialogActions::resultOf(dialog.exec());
        QCOMPARE(result.has_value() ? int(*result) : -1, expected);
    }

    void snackBarsQueue() {
        QWidget window;
        window.resize(800, 600);
        auto* child = new QWidget(&window);
        window.show();
        mw::SnackBar::show(child, QStringLiteral("Saved"));
        mw::SnackBar::show(&window, QStringLiteral("<i>Second</i>"));
        // A widget deep in a window and the window itself lead to the same bar, so messages sent
        // from different places line up and do not cover each other.
        mw::SnackBar& bar = mw::SnackBar::of(child);
        QCOMPARE(&bar, &mw::SnackBar::of(&window));
        QCOMPARE(bar.current(), QStringLiteral("Saved"));
        // The first message is on show and no longer counts as waiting; only the second does.
        QCOMPARE(bar.queued(), 1);
        auto* label = window.findChild<QLabel*>(QStringLiteral("snackBarMessage"));
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // A message covers no control: in a dialog it stands above the buttons at its foot; in a
    // window with nothing at its foot it stays there; where no place is free, at the foot.
    void snackBarsLeaveTheControlsFree() {
        // Shows the window, sends one message and returns where its label stands. An empty
        // rectangle means the window was not exposed in time, which the first caller checks for.
        const auto placed = [](QWidget& window) {
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return QRect();
            mw::SnackBar::show(&window, QStringLiteral("Customer saved."));
            return window.findChild<QLabel*>(QStringLiteral("snackBarMessage"))->geometry();
        };
        QDialog dialog;
        dialog.resize(420, 360);
        auto* column = new QVBoxLayout(&dialog);
        column->addWidget(new QLineEdit(&dialog));
        column->addStretch(1);
        auto* buttons = new QHBoxLayout;
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
        auto* save = new QPushButton(QStringLiteral("Save"), &dialog);
        buttons->addWidget(cancel);
        buttons->addWidget(save);
        column->addLayout(buttons);
        const QRect inDialog = placed(dialog);
        QVERIFY(!inDialog.isEmpty());
        // The field and both buttons are direct children of the dialog, so their geometry can be
        // compared with one another in the dialog's coordinates.
        for (QWidget* control : {static_cast<QWidget*>(cancel), static_cast<QWidget*>(save),
                                 static_cast<QWidget*>(dialog.findChild<QLineEdit*>())})
            QVERIFY2(!inDialog.intersects(control->geometry()),
                     qPrintable(QStringLiteral("message %1,%2 %3x%4 over a control at %5,%6")
                                    .arg(inDialog.x())
                                    .arg(inDialog.y())
                                    .arg(inDialog.width())
                                    .arg(inDialog.height())
                                    .arg(control->x())
                                    .arg(control->y())));
        // Not overlapping could also mean standing below or beside the buttons; this pins the
        // message above them.
        QVERIFY(inDialog.bottom() < save->geometry().top());

        QWidget plain;
        plain.resize(800, 600);
        // QRect::bottom is y + height - 1, hence the extra 1: in a window 600 high the last line
        // of the message is 575, which leaves 24 px free below it.
        QCOMPARE(placed(plain).bottom(), plain.height() - 24 - 1);

        QWidget full;
        full.resize(500, 300);
        auto* grid = new QVBoxLayout(&full);
        // Five tiles of 50 px take 250 of the 300, and margins and gaps use up what is left, so no
        // free place remains and the message falls back to the foot, its last line at 275.
        for (int i = 0; i < 5; ++i) {
            auto* tile = new QPushButton(QStringLiteral("Tile %1").arg(i), &full);
            tile->setFixedHeight(50);
            grid->addWidget(tile);
        }
        const QRect atTheFoot = placed(full);
        QCOMPARE(atTheFoot.bottom(), full.height() - 24 - 1);
    }

    void screenshots() {
        // The pictures are for people to look at and are written only when a folder is named;
        // otherwise the test counts as skipped, not as failed.
        const QString dir = qEnvironmentVariable("MIRROWEN_SHOTS_DIR");
        if (dir.isEmpty())
            QSKIP("MIRROWEN_SHOTS_DIR is not set");
        QDir().mkpath(dir);
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        for (auto brightness : {mw::ThemeBrightness::Light, mw::ThemeBrightness::Dark}) {
            const mw::Theme theme = mw::buildTheme(brightness, QStringLiteral("en"));
            // Both calls come before the gallery is built, since it picks up its colours while it
            // is made. A new window per theme keeps the first look out of the second picture.
            mw::applyTheme(*app, theme);
            mw::ActiveTheme::set(theme);
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(gallery(&window));
            window.resize(1100, 1000);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Wrapped texts and table columns can change size again after the first show, so the
            // layouts are settled before the picture is taken.
            mwtest::settleLayouts();
            const QString name = brightness == mw::ThemeBrightness::Light
                                     ? QStringLiteral("shared-views-light.png")
                                     : QStringLiteral("shared-views-dark.png");
            QVERIFY(window.grab().save(QDir(dir).filePath(name)));
        }
        // Ends in the light theme whatever was set before, so that tests run later do not find the
        // dark one.
        const mw::Theme light = mw::buildTheme(mw::ThemeBrightness::Light, QStringLiteral("en"));
        mw::applyTheme(*app, light);
        mw::ActiveTheme::set(light);
    }
};

MIRROWEN_QTEST_MAIN(TestSharedViews)
#include "tst_SharedViews.moc"
