#include "app/tables/RecordTable.h"

#include "app/kit/RowActionGuard.h"
#include "app/tables/RecordTableDelegate.h"
#include "app/tables/RecordTableShadow.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/SurfaceColors.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace mw {

namespace {

constexpr int kHeaderPadding = 16;  // each side of a header's label
constexpr int kShortText = 16;      // letters of a short text a text column keeps whole while it can

// Of the columns sharing the width that `may` let go, the one that gives way first: the highest
// givesWay, the last of equals; columns.size() when none may.
template <typename May>
std::size_t firstToGiveWay(const std::vector<RecordTableColumn>& columns, const std::vector<bool>& sharing,
                           May may) {
    std::size_t least = columns.size();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (sharing[i] && columns[i].givesWay > 0 && may(i) &&
            (least == columns.size() || columns[i].givesWay >= columns[least].givesWay))
            least = i;
    return least;
}

// While the room allows, a text column keeps as much of its widest text (`contents`) as a short
// text needs (a phone, a code, a short name: `shortText` pixels), so no column is cut to a few
// letters while another has room to spare. Answers each column's width to aim for; a column that
// gives way for it leaves `sharing` and `needTotal`.
std::vector<int> shortTextWants(const std::vector<RecordTableColumn>& columns, const std::vector<int>& needs,
                                const std::vector<int>& contents, int shortText, int available,
                                std::vector<bool>& sharing, int& needTotal) {
    std::vector<int> wants = needs;
    int wantTotal = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!sharing[i])
            continue;
        if (!columns[i].figures && i < contents.size())
            wants[i] = std::max(needs[i], std::min(contents[i], shortText));
        wantTotal += wants[i];
    }
    // Short of room for all of it, a column that may give way does so rather than show a few
    // letters (the highest givesWay first), and the others get their share of what is left.
    while (wantTotal > available) {
        const std::size_t least =
            firstToGiveWay(columns, sharing, [&](std::size_t i) { return wants[i] > needs[i]; });
        if (least == columns.size())
            break;
        sharing[least] = false;
        needTotal -= needs[least];
        wantTotal -= wants[least];
    }
    // The shortest texts are made whole first: a phone before a long name.
    if (wantTotal > available) {
        int spare = available - needTotal;
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (sharing[i])
                order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return wants[a] - needs[a] < wants[b] - needs[b];
        });
        for (std::size_t i : order) {
            const int extra = std::min(wants[i] - needs[i], spare);
            wants[i] = needs[i] + extra;
            spare -= extra;
        }
    }
    return wants;
}

// Figures repeat (a price, a count): each text is shaped once, by its look.
using Shaped = std::array<QHash<QString, int>, 3>;

int shapedWidth(Shaped& shaped, const RecordTableCell& cell, const QFont& font) {
    QHash<QString, int>& looks = shaped[cell.isPill ? 2 : cell.bold ? 1 : 0];
    const auto found = looks.constFind(cell.text);
    return found != looks.cend()
               ? *found
               : looks.insert(cell.text, RecordTableDelegate::cellWidth(cell, font)).value();
}

}  // namespace

RecordTable::RecordTable(std::vector<RecordTableColumn> columns, std::vector<RecordTableModel::Row> rows,
                         std::function<void(int)> rowAction, int rowHeight, QWidget* parent)
    : RecordTable(std::move(columns), std::move(rowAction), rowHeight, parent) {
    model_->setRows(std::move(rows));
    rowsChanged();
}

RecordTable::RecordTable(std::vector<RecordTableColumn> columns, std::vector<RecordTableModel::Row> rows,
                         RecordTableCellWidths widths, std::function<void(int)> rowAction, int rowHeight,
                         QWidget* parent)
    : RecordTable(std::move(columns), std::move(rowAction), rowHeight, parent) {
    model_->setRows(std::move(rows));
    adoptCellWidths(std::move(widths));
    rowsChanged();
}

RecordTableCellWidths RecordTableCellWidths::measure(const std::vector<RecordTableModel::Row>& rows,
                                                     std::size_t columns, const QFont& font) {
    RecordTableCellWidths out{font, std::vector<std::vector<int>>(columns)};
    for (std::size_t c = 0; c < columns; ++c) {
        std::vector<int>& widths = out.byColumn[c];
        widths.reserve(rows.size());
        Shaped shaped;
        for (const RecordTableModel::Row& row : rows) {
            if (c >= row.size()) {
                widths.push_back(0);
                continue;
            }
            widths.push_back(shapedWidth(shaped, row[c], font));
        }
    }
    return out;
}

void RecordTable::adoptCellWidths(RecordTableCellWidths widths) {
    const std::size_t columns = model_->columns().size();
    if (widths.font != view_->font())
        return;
    // Columns past those measured are the table's to measure.
    widths.byColumn.resize(columns);
    for (std::vector<int>& column : widths.byColumn)
        if (column.size() != model_->givenRowCount())
            column.clear();
    cellWidths_ = std::move(widths.byColumn);
    measuredRows_ = model_->rowsVersion();
    measuredFont_ = widths.font;
}

RecordTable::RecordTable(std::vector<RecordTableColumn> columns, std::size_t count,
                         RecordTableModel::RowSource rows, std::function<void(int)> rowAction, int rowHeight,
                         QWidget* parent)
    : RecordTable(std::move(columns), std::move(rowAction), rowHeight, parent) {
    model_->setRows(count, std::move(rows));
    rowsChanged();
}

RecordTable::RecordTable(std::vector<RecordTableColumn> columns, std::function<void(int)> rowAction,
                         int rowHeight, QWidget* parent)
    : QFrame(parent), rowAction_(std::move(rowAction)), rowHeight_(rowHeight) {
    setObjectName(QStringLiteral("recordTable"));
    // The style sheet goes on before the children are made: set afterwards, it restyles each of
    // them again.
    restyle();
    model_ = new RecordTableModel(this);
    model_->setColumns(std::move(columns));
    delegate_ = new RecordTableDelegate(this);
    // Queued: a paint must not change the columns it is painting.
    connect(
        delegate_, &RecordTableDelegate::figureCut, this,
        [this] {
            if (measureFigures())
                layoutColumns();
        },
        Qt::QueuedConnection);

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("recordTableView"));
    view_->setModel(model_);
    view_->setItemDelegate(delegate_);
    view_->setShowGrid(false);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only when the columns' needs are wider than the table (see columnWidths).
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setWordWrap(false);
    view_->setMouseTracking(true);
    view_->verticalHeader()->hide();
    // Equal fixed rows let the view place any row without measuring the others.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(rowHeight_);
    view_->verticalHeader()->setMinimumSectionSize(1);
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setFixedHeight(headerHeight);
    header->setMinimumSectionSize(1);
    view_->viewport()->installEventFilter(this);
    connect(view_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        // Inside a guarded list the press acts once, on the row pressed.
        RowActionGuard::press(view_, [this, row = index.row()] {
            if (rowAction_)
                rowAction_(row);
        });
    });
    if (rowAction_)
        view_->viewport()->setCursor(Qt::PointingHandCursor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(view_);
    styleHeader();
    measureFigures();
    layoutColumns();
}

void RecordTable::setRows(std::vector<RecordTableModel::Row> rows) {
    setHovered(-1);
    model_->setRows(std::move(rows));
    rowsChanged();
}

void RecordTable::showOnly(std::vector<int> order) {
    setHovered(-1);
    model_->showOnly(std::move(order));
    rowsChanged();
}

void RecordTable::rowsChanged() {
    measureFigures();
    layoutColumns();
    updateGeometry();
}

bool RecordTable::measureFigures() {
    const auto& columns = model_->columns();
    const QFont font = view_->font();
    // Each cell is measured once for the rows given and the font: a filter over thousands of
    // rows then reads their widths back rather than shaping every figure again.
    if (cellWidths_.size() != columns.size() || measuredRows_ != model_->rowsVersion() ||
        measuredFont_ != font) {
        cellWidths_.assign(columns.size(), {});
        measuredRows_ = model_->rowsVersion();
        measuredFont_ = font;
    }
    std::vector<int> widths(columns.size(), 0);
    const int rows = model_->rowCount();
    // Rows made as they are shown: those in view are made now (painting would make them next).
    const int firstShown = qMax(0, view_->verticalScrollBar()->value() / qMax(1, rowHeight_));
    const int lastShown = qMin(rows - 1, firstShown + view_->viewport()->height() / qMax(1, rowHeight_) + 1);
    // Text columns too: a short text (a phone, a code) is kept whole while the table has room.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].fixedWidth)
            continue;
        const int column = static_cast<int>(c);
        std::vector<int>& known = cellWidths_[c];
        if (known.empty())
            known.assign(model_->givenRowCount(), -1);
        Shaped shaped;
        const auto widthOf = [&](std::size_t given, const RecordTableCell* cell) {
            if (given >= known.size())
                return 0;
            int& width = known[given];
            if (width < 0 && cell)
                width = shapedWidth(shaped, *cell, font);
            return std::max(width, 0);
        };
        for (int r = firstShown; r <= lastShown; ++r)
            if (const RecordTableCell* cell = model_->cell(r, column))
                widths[c] = std::max(widths[c], widthOf(*model_->givenRow(r), cell));
        for (int r = 0; r < rows; ++r) {
            const std::optional<std::size_t> given = model_->givenRow(r);
            if (!given || *given >= known.size())
                continue;
            const int width = known[*given];
            widths[c] =
                std::max(widths[c], width >= 0 ? width : widthOf(*given, model_->madeCell(r, column)));
        }
    }
    if (widths == figureWidths_)
        return false;
    figureWidths_ = std::move(widths);
    return true;
}

std::vector<int> RecordTable::columnNeeds() const {
    const auto& columns = model_->columns();
    std::vector<int> needs(columns.size(), 0);
    const QFontMetrics header(view_->horizontalHeader()->font());
    // The style keeps a margin inside each section beyond the sheet's padding; a label given
    // less is cut at its start, as a right-aligned label keeps its end in view.
    const int headerMargin =
        2 * view_->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view_->horizontalHeader());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].fixedWidth || columns[i].flex <= 0)
            continue;
        // The label as the header shows it, with the section's padding on both sides.
        const QString label = columns[i].label.toUpper();
        needs[i] = std::max(
            columns[i].minWidth,
            label.isEmpty() ? 0 : header.horizontalAdvance(label) + 2 * kHeaderPadding + headerMargin + 2);
        if (columns[i].figures && i < figureWidths_.size())
            needs[i] = std::max(needs[i], figureWidths_[i]);
    }
    return needs;
}

std::vector<int> RecordTable::columnWidths(int available) const {
    const auto& columns = model_->columns();
    std::vector<int> widths(columns.size(), 0);
    const std::vector<int> needs = columnNeeds();
    // Columns that take a share of the width: neither fixed, nor without flex, nor given way.
    std::vector<bool> sharing(columns.size(), false);
    int needTotal = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].fixedWidth) {
            widths[i] = *columns[i].fixedWidth;
            available -= widths[i];
        } else if (columns[i].flex > 0) {
            sharing[i] = true;
            needTotal += needs[i];
        }
    }
    available = qMax(0, available);
    // Every column keeps its need: its label, its figures and its least width whole. Too
    // narrow for that, the columns that matter least give way, the highest givesWay (the last
    // of equals) first. Still too narrow, every column is back and the table scrolls sideways
    // rather than cut any.
    const std::vector<bool> all = sharing;
    while (needTotal > available) {
        const std::size_t least = firstToGiveWay(columns, sharing, [](std::size_t) { return true; });
        if (least == columns.size())
            break;
        sharing[least] = false;
        needTotal -= needs[least];
    }
    if (needTotal > available) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (all[i])
                widths[i] = needs[i];
        return widths;
    }
    const std::vector<int> wants =
        shortTextWants(columns, needs, figureWidths_,
                       kShortText * QFontMetrics(view_->font()).averageCharWidth() + 2 * kHeaderPadding + 1,
                       available, sharing, needTotal);
    int shared = available;
    int sharedFlex = 0;
    // Figure columns first, as wide as their widest figure and label.
    std::vector<bool> pinned(columns.size(), false);
    std::vector<std::size_t> figureColumns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!sharing[i])
            continue;
        sharedFlex += columns[i].flex;
        if (!columns[i].figures)
            continue;
        pinned[i] = true;
        widths[i] = needs[i];
        shared -= needs[i];
        sharedFlex -= columns[i].flex;
        figureColumns.push_back(i);
    }
    // A table of figures alone spreads what is left over them.
    if (sharedFlex == 0 && !figureColumns.empty()) {
        int figureFlex = 0;
        for (std::size_t i : figureColumns)
            figureFlex += columns[i].flex;
        int rest = shared;
        for (std::size_t i : figureColumns) {
            const int extra = shared * columns[i].flex / figureFlex;
            widths[i] += extra;
            rest -= extra;
        }
        widths[figureColumns.back()] += rest;
        return widths;
    }
    // The others share by flex; a column whose share would cut its label (or go under its least
    // width) keeps that width and the rest share what is left.
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!sharing[i] || pinned[i] || sharedFlex == 0)
                continue;
            if (shared * columns[i].flex / sharedFlex < wants[i]) {
                pinned[i] = true;
                widths[i] = wants[i];
                shared -= wants[i];
                sharedFlex -= columns[i].flex;
                again = true;
            }
        }
    }
    int given = 0, lastFlex = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!sharing[i])
            continue;
        if (!pinned[i] && sharedFlex > 0) {
            widths[i] = shared * columns[i].flex / sharedFlex;
            lastFlex = static_cast<int>(i);
        }
        given += widths[i];
    }
    if (lastFlex >= 0)
        widths[static_cast<std::size_t>(lastFlex)] += available - given;  // the rounding's rest
    return widths;
}

void RecordTable::layoutColumns() {
    const std::vector<int> widths = columnWidths(view_->viewport()->width());
    const auto& columns = model_->columns();
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int column = static_cast<int>(i);
        // A column that gave way is hidden, not a sliver.
        const bool gaveWay = columns[i].givesWay > 0 && widths[i] == 0;
        if (view_->isColumnHidden(column) != gaveWay)
            view_->setColumnHidden(column, gaveWay);
        view_->setColumnWidth(column, widths[i]);
    }
}

void RecordTable::showAllRows() {
    allRows_ = true;
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    updateGeometry();
}

QSize RecordTable::sizeHint() const {
    const int shown = allRows_ ? model_->rowCount() : qMin(model_->rowCount(), 12);
    return {480, headerHeight + shown * rowHeight_ + 4};
}

QSize RecordTable::minimumSizeHint() const {
    return allRows_ ? QSize(QFrame::minimumSizeHint().width(), sizeHint().height())
                    : QFrame::minimumSizeHint();
}

void RecordTable::setHovered(int row) {
    if (delegate_->hoveredRow() == row)
        return;
    delegate_->setHoveredRow(row);
    view_->viewport()->update();
}

bool RecordTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const auto* e = static_cast<QMouseEvent*>(event);
            setHovered(view_->indexAt(e->position().toPoint()).row());
        } else if (event->type() == QEvent::Leave) {
            setHovered(-1);
        } else if (event->type() == QEvent::Resize) {
            layoutColumns();
        }
    }
    return QFrame::eventFilter(watched, event);
}

void RecordTable::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layoutColumns();
}

void RecordTable::restyle() {
    const int brightness = static_cast<int>(ActiveTheme::get().brightness);
    if (brightness == styledFor_)
        return;
    styledFor_ = brightness;
    const SurfaceColors c = surfaceColorsOf(this);
    const Theme& theme = ActiveTheme::get();
    // By class, not by name: the pages name their tables.
    setStyleSheet(
        QStringLiteral("mw--RecordTable { background: %1; border: 1px solid %2; border-radius: %5px; }"
                       " QTableView#recordTableView { background: transparent; border: none; }"
                       " QTableView#recordTableView QHeaderView::section { background: %3; color: %4;"
                       " border: none; border-bottom: 1px solid %2; padding: 0 %7px; }"
                       " QTableView#recordTableView QHeaderView { background: %3; border: none;"
                       " border-top-left-radius: %6px; border-top-right-radius: %6px; }")
            .arg(c.card.name(), c.border.name(), c.subtle.name(), theme.colors.muted.name(),
                 QString::number(cornerRadius), QString::number(cornerRadius - 1),
                 QString::number(kHeaderPadding)));
    const std::vector<CardShadow> shadows = cardShadowsOf(this);
    setGraphicsEffect(shadows.empty() ? nullptr : new RecordTableShadow(shadows.back(), cornerRadius, this));
    // After the style sheet, which would otherwise put the inherited font back on the header.
    styleHeader();
    if (view_)
        layoutColumns();  // the header's font decides how wide its labels are
}

void RecordTable::styleHeader() {
    if (!view_)
        return;
    QFont headerFont = ActiveTheme::get().textFont(TextRole::BodySmall);
    headerFont.setBold(true);
    view_->horizontalHeader()->setFont(headerFont);
    // The header paints on its viewport, in the viewport's font; a style sheet polished before
    // this can leave the viewport the page's larger font, which cuts labels measured in this one.
    view_->horizontalHeader()->viewport()->setFont(headerFont);
}

void RecordTable::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
    if (event->type() == QEvent::FontChange && view_ && measureFigures())
        layoutColumns();
}

void RecordTable::setRowHeight(int height) {
    if (height == rowHeight_)
        return;
    rowHeight_ = height;
    view_->verticalHeader()->setDefaultSectionSize(height);
    updateGeometry();
}

}  // namespace mw
