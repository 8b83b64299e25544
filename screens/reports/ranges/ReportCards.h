#pragma once
// The building blocks the report pages share: summary cards, the table card with its empty
// block, the grey note under a report and the export button.
#include "app/tables/RecordTable.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QColor>
#include <QIcon>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace mw {

class ReportCards {
  public:
    // Large: a 48 px tinted square with the icon, the caption over a large value (the range
    // reports). Tile: a 30 px icon, the title over a smaller value in the colour (expiry).
    enum class Look { Large, Tile };

    // name: the stem of the objectNames ("<name>Card", "<name>Value").
    static QFrame* summaryCard(const QString& name, const QIcon& icon, const QString& caption,
                               const QString& value, const QColor& colour, Look look, QWidget* parent);
    // Makes the table row of one item of a reply's list.
    using RowOf = std::function<RecordTableModel::Row(const Json& item)>;
    // The rows of a list inside a kept reply (list is a reference into *reply), each made the
    // first time it is shown; the table keeps the reply alive.
    struct ListRows {
        ListRows(SharedJson reply, const Json& list, RowOf rowOf);
        std::size_t count = 0;
        RecordTableModel::RowSource source;
    };

    // The table in a card, or, without rows, an area of emptyHeight with the empty state.
    static QWidget* tableCard(const QString& name, std::vector<RecordTableColumn> columns, ListRows rows,
                              const QIcon& emptyIcon, const QString& emptyTitle, const QString& emptyMessage,
                              int emptyHeight, QWidget* parent);
    // The table of a tableCard at the height of all its rows, for a page that scrolls as one
    // (summary, table and note) instead of a table squeezed under its cards.
    static QWidget* withAllRows(QWidget* tableCard);
    // A record table whose numeric columns (those at the trailing side) keep their figures left to
    // right in right-to-left text.
    static RecordTable* recordTable(const QString& objectName, std::vector<RecordTableColumn> columns,
                                    ListRows rows, QWidget* parent);
    // A numeric column: its cells at the trailing side.
    static RecordTableColumn numeric(const QString& label, int flex = 1);
    static QLabel* note(const QString& text, QWidget* parent);
    // The outlined export button with the download icon.
    static QPushButton* exportButton(const QString& label, QWidget* parent);
    // The outlined button of a range bar that shows the range and opens the picker.
    static QPushButton* rangeButton(QWidget* parent);
    // A frameless scrolling page; column is set to the layout its content goes in.
    static QScrollArea* scrollingColumn(QWidget* parent, QVBoxLayout*& column);
    // Teal, the default colour of the summary cards.
    static QColor brand();
};

}  // namespace mw
