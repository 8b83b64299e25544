#include "screens/support/TableFigures.h"

#include "app/tables/RecordTable.h"
#include "app/tables/RecordTableDelegate.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>
#include <utility>

namespace mwtest {

namespace {

// The label's need in a record table's header: 16 px of padding each side, and the style's
// margin inside that. Measured in the font the header paints with, its viewport's, which a
// style sheet can leave other than the header's own.
int labelNeed(const QTableView* view, const QString& label) {
    return QFontMetrics(view->horizontalHeader()->viewport()->font()).horizontalAdvance(label) + 32 +
           2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view->horizontalHeader());
}

// The rows the view shows now, first to last (none when it is empty).
std::pair<int, int> rowsInView(const QTableView* view) {
    const int rows = view->model() ? view->model()->rowCount() : 0;
    if (rows == 0)
        return {0, -1};
    const int first = std::max(0, view->rowAt(0));
    const int last = view->rowAt(view->viewport()->height() - 1);
    return {first, last < 0 ? rows - 1 : last};
}

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The made cells of the record table's column in rows first..last (its pills alone when
// `pillsOnly`) that need more than the column's width.
void checkCells(const mw::RecordTable& table, int column, int first, int last, bool pillsOnly,
                QStringList& why) {
    const QTableView* view = table.view();
    const int width = view->columnWidth(column);
    const QString label = table.model()->columns()[static_cast<std::size_t>(column)].label.toUpper();
    for (int r = first; r <= last; ++r) {
        const mw::RecordTableCell* cell = table.model()->madeCell(r, column);
        if (!cell || (pillsOnly && !cell->isPill))
            continue;
        const int need = mw::RecordTableDelegate::cellWidth(*cell, view->font());
        if (need > width)
            why << QStringLiteral("%1: \"%2\" in %3 needs %4 px of %5")
                       .arg(table.objectName(), cell->text, label)
                       .arg(need)
                       .arg(width);
    }
}

// A table view that is no record table: its header's and its delegate's own measure.
void checkPlainView(const QTableView* view, QStringList& why) {
    const QHeaderView* header = view->horizontalHeader();
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const QString name = nameOf(view);
    const auto [first, last] = rowsInView(view);
    for (int column = 0; column < model->columnCount(); ++column) {
        if (view->isColumnHidden(column))
            continue;
        const int width = view->columnWidth(column);
        const QString label = model->headerData(column, Qt::Horizontal).toString();
        if (header->isVisible() && !label.isEmpty() && header->sectionSizeHint(column) > width)
            why << QStringLiteral("%1: label \"%2\" needs %3 px of %4")
                       .arg(name, label)
                       .arg(header->sectionSizeHint(column))
                       .arg(width);
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || view->isRowHidden(row))
                continue;
            QStyleOptionViewItem option;
            option.initFrom(view->viewport());
            option.font = view->font();
            option.features |= QStyleOptionViewItem::HasDisplay;
            const int need = view->itemDelegateForIndex(index)->sizeHint(option, index).width();
            if (view->columnSpan(row, column) == 1 && need > width)
                why << QStringLiteral("%1: \"%2\" in %3 needs %4 px of %5")
                           .arg(name, text, label)
                           .arg(need)
                           .arg(width);
        }
    }
}

}  // namespace

QString whyFiguresCut(const QWidget* root) {
    QStringList why;
    for (const mw::RecordTable* table : root->findChildren<mw::RecordTable*>()) {
        if (!table->isVisibleTo(root->window()))
            continue;
        const QTableView* view = table->view();
        const auto& columns = table->model()->columns();
        const QString name = table->objectName();
        int total = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int column = static_cast<int>(c);
            const int width = view->columnWidth(column);
            total += width;
            // A column that gave way to a narrow table shows nothing to cut.
            if (!columns[c].figures || view->isColumnHidden(column))
                continue;
            // The header's labels have 16 px of padding each side, and the style's margin inside that.
            const QString label = columns[c].label.toUpper();
            const int need = labelNeed(view, label);
            if (need > width)
                why << QStringLiteral("%1: label \"%2\" needs %3 px of %4")
                           .arg(name, label)
                           .arg(need)
                           .arg(width);
            checkCells(*table, column, 0, table->model()->rowCount() - 1, false, why);
        }
        if (total > view->viewport()->width())
            why << QStringLiteral("%1: columns need %2 px of %3")
                       .arg(name)
                       .arg(total)
                       .arg(view->viewport()->width());
    }
    return why.join(QLatin1Char('\n'));
}

}  // namespace mwtest

namespace mwtest {

QStringList whyTableTextsCut(const QWidget* root) {
    const QString figures = whyFiguresCut(root);
    QStringList why = figures.isEmpty() ? QStringList() : figures.split(QLatin1Char('\n'));
    QSet<const QTableView*> recordViews;
    for (const mw::RecordTable* table : root->findChildren<mw::RecordTable*>()) {
        const QTableView* view = table->view();
        recordViews.insert(view);
        if (!table->isVisibleTo(root->window()) || !table->isVisible())
            continue;
        const auto& columns = table->model()->columns();
        const QString name = table->objectName();
        const auto [first, last] = rowsInView(view);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int column = static_cast<int>(c);
            if (columns[c].figures || view->isColumnHidden(column))
                continue;  // whyFiguresCut has measured the figures
            const int width = view->columnWidth(column);
            const QString label = columns[c].label.toUpper();
            if (!label.isEmpty() && labelNeed(view, label) > width)
                why << QStringLiteral("%1: label \"%2\" needs %3 px of %4")
                           .arg(name, label)
                           .arg(labelNeed(view, label))
                           .arg(width);
            // A text column may end a long name in "…"; a pill it cuts no longer names its state.
            checkCells(*table, column, first, last, true, why);
        }
    }
    for (const QTableView* view : root->findChildren<QTableView*>()) {
        if (!recordViews.contains(view) && view->isVisibleTo(root->window()) && view->isVisible())
            checkPlainView(view, why);
    }
    return why;
}

}  // namespace mwtest
