#include "screens/support/TableFigures.h"

#include "app/tables/RecordTable.h"
#include "app/tables/RecordTableDelegate.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

namespace mwtest {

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
            if (!columns[c].figures)
                continue;
            // The header's labels have 16 px of padding each side, and the style's margin inside that.
            const QString label = columns[c].label.toUpper();
            const int labelNeed =
                QFontMetrics(view->horizontalHeader()->font()).horizontalAdvance(label) + 32 +
                2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view->horizontalHeader());
            if (labelNeed > width)
                why << QStringLiteral("%1: label \"%2\" needs %3 px of %4")
                           .arg(name, label)
                           .arg(labelNeed)
                           .arg(width);
            for (int r = 0; r < table->model()->rowCount(); ++r) {
                const mw::RecordTableCell* cell = table->model()->madeCell(r, column);
                if (!cell)
                    continue;
                const int need = mw::RecordTableDelegate::cellWidth(*cell, view->font());
                if (need > width)
                    why << QStringLiteral("%1: \"%2\" in %3 needs %4 px of %5")
                               .arg(name, cell->text, label)
                               .arg(need)
                               .arg(width);
            }
        }
        if (total > view->viewport()->width())
            why << QStringLiteral("%1: columns take %2 px of %3")
                       .arg(name)
                       .arg(total)
                       .arg(view->viewport()->width());
    }
    return why.join(QLatin1Char('\n'));
}

}  // namespace mwtest
