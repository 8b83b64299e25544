#pragma once
// The building blocks the report pages share: summary cards, the table card with its empty
// block, the grey note under a report and the export button.
#include "app/tables/RecordTable.h"

#include <QColor>
#include <QIcon>
#include <QString>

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
    // The table in a card, or, without rows, an area of emptyHeight with the empty state.
    static QWidget* tableCard(const QString& name, std::vector<RecordTableColumn> columns,
                              std::vector<RecordTableModel::Row> rows, const QIcon& emptyIcon,
                              const QString& emptyTitle, const QString& emptyMessage, int emptyHeight,
                              QWidget* parent);
    // A record table whose numeric columns (those at the trailing side) keep their figures left to
    // right in right-to-left text.
    static RecordTable* recordTable(const QString& objectName, std::vector<RecordTableColumn> columns,
                                    std::vector<RecordTableModel::Row> rows, QWidget* parent);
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
