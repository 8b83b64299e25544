#include "app/tables/RecordTable.h"

#include "app/tables/RecordTableDelegate.h"
#include "app/tables/RecordTableShadow.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/SurfaceColors.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace mw {

RecordTable::RecordTable(std::vector<RecordTableColumn> columns, std::vector<RecordTableModel::Row> rows,
                         std::function<void(int)> rowAction, int rowHeight, QWidget* parent)
    : RecordTable(std::move(columns), std::move(rowAction), rowHeight, parent) {
    model_->setRows(std::move(rows));
}

RecordTable::RecordTable(std::vector<RecordTableColumn> columns, std::size_t count,
                         RecordTableModel::RowSource rows, std::function<void(int)> rowAction, int rowHeight,
                         QWidget* parent)
    : RecordTable(std::move(columns), std::move(rowAction), rowHeight, parent) {
    model_->setRows(count, std::move(rows));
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

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("recordTableView"));
    view_->setModel(model_);
    view_->setItemDelegate(delegate_);
    view_->setShowGrid(false);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
        emit rowActivated(index.row());
        if (!rowAction_)
            return;
        try {
            rowAction_(index.row());
        } catch (...) {
            // The action reports its own errors; none may leave the click.
        }
    });
    if (rowAction_)
        view_->viewport()->setCursor(Qt::PointingHandCursor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(view_);
    styleHeader();
}

void RecordTable::setRows(std::vector<RecordTableModel::Row> rows) {
    setHovered(-1);
    model_->setRows(std::move(rows));
    layoutColumns();
    updateGeometry();
}

std::vector<int> RecordTable::columnWidths(int available) const {
    const auto& columns = model_->columns();
    std::vector<int> widths(columns.size(), 0);
    int flexTotal = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].fixedWidth) {
            widths[i] = *columns[i].fixedWidth;
            available -= widths[i];
        } else {
            flexTotal += qMax(0, columns[i].flex);
        }
    }
    available = qMax(0, available);
    int given = 0, lastFlex = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].fixedWidth || flexTotal == 0)
            continue;
        widths[i] = available * qMax(0, columns[i].flex) / flexTotal;
        given += widths[i];
        lastFlex = static_cast<int>(i);
    }
    if (lastFlex >= 0)
        widths[static_cast<std::size_t>(lastFlex)] += available - given;  // the rounding's rest
    return widths;
}

void RecordTable::layoutColumns() {
    const std::vector<int> widths = columnWidths(view_->viewport()->width());
    for (std::size_t i = 0; i < widths.size(); ++i)
        view_->setColumnWidth(static_cast<int>(i), widths[i]);
}

QSize RecordTable::sizeHint() const {
    const int shown = qMin(model_->rowCount(), 12);
    return {480, headerHeight + shown * rowHeight_ + 4};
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
                       " border: none; border-bottom: 1px solid %2; padding: 0 16px; }"
                       " QTableView#recordTableView QHeaderView { background: %3; border: none;"
                       " border-top-left-radius: %6px; border-top-right-radius: %6px; }")
            .arg(c.card.name(), c.border.name(), c.subtle.name(), theme.colors.muted.name(),
                 QString::number(cornerRadius), QString::number(cornerRadius - 1)));
    const std::vector<CardShadow> shadows = cardShadowsOf(this);
    setGraphicsEffect(shadows.empty() ? nullptr : new RecordTableShadow(shadows.back(), cornerRadius, this));
    // After the style sheet, which would otherwise put the inherited font back on the header.
    styleHeader();
}

void RecordTable::styleHeader() {
    if (!view_)
        return;
    QFont headerFont = ActiveTheme::get().textFont(TextRole::BodySmall);
    headerFont.setBold(true);
    view_->horizontalHeader()->setFont(headerFont);
}

void RecordTable::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

}  // namespace mw
