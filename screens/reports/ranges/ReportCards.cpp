/*
 * Builds the shared widgets of the report pages, from summary cards to tables, buttons and a
 * scrolling body. Table data starts in a ListRows, which keeps the reply and makes a row on
 * request; recordTable wraps that source to treat the figures, and RecordTable asks the wrapped
 * source for rows. tableCard chooses between such a table and an empty state by the row count.
 * Muted texts and button icons take their colours through theme hooks, while a card's own colour
 * is fixed when the card is built.
 */
#include "screens/reports/ranges/ReportCards.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "app/widgets/forms/FormField.h"
#include "screens/reports/ranges/ReportIcons.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mw {

namespace {

// The icon in the colour on a rounded square of the colour at 12 %.
QLabel* iconSquare(const QIcon& icon, const QColor& colour, QWidget* parent) {
    // The colour tints just the square; the icon is shown as the caller drew it, so the caller has
    // to give it the matching colour.
    auto* square = new QLabel(parent);
    square->setFixedSize(48, 48);
    square->setAlignment(Qt::AlignCenter);
    square->setPixmap(icon.pixmap(24, 24));
    square->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 12px;").arg(styleSheetRgba(colour, 0.12)));
    return square;
}

}  // namespace

QColor ReportCards::brand() {
    return toneColor(Tone::brand);
}

// The name is the stem of three object names: "sales" gives "salesCard", "salesCaption" and
// "salesValue".
QFrame* ReportCards::summaryCard(const QString& name, const QIcon& icon, const QString& caption,
                                 const QString& value, const QColor& colour, Look look, QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(name + QStringLiteral("Card"));
    card->setProperty("card", true);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(14);
    if (look == Look::Large) {
        row->addWidget(iconSquare(icon, colour, card), 0, Qt::AlignVCenter);
    } else {
        auto* mark = new QLabel(card);
        mark->setPixmap(icon.pixmap(30, 30));
        mark->setFixedSize(30, 30);
        row->addWidget(mark, 0, Qt::AlignVCenter);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* captionLabel = plainLine(caption, card);
    captionLabel->setObjectName(name + QStringLiteral("Caption"));
    captionLabel->setWordWrap(true);
    setThemedStyleSheet(
        captionLabel, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    // numberRun keeps the figure left to right when the text around it runs right to left.
    auto* valueLabel = plainLine(numberRun(value), card);
    valueLabel->setObjectName(name + QStringLiteral("Value"));
    QFont f = valueLabel->font();
    f.setPixelSize(look == Look::Large ? 26 : 18);
    f.setWeight(QFont::ExtraBold);
    valueLabel->setFont(f);
    // A colour that means something (profit, loss, expired) colours the value too.
    if (look == Look::Tile || colour != brand())
        valueLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    column->addWidget(captionLabel);
    column->addWidget(valueLabel);
    // The text column takes all the width the icon leaves, which gives the wrapping caption room.
    row->addLayout(column, 1);
    return card;
}

RecordTableColumn ReportCards::numeric(const QString& label, int flex) {
    return RecordTableColumn(label, flex, Qt::AlignTrailing | Qt::AlignVCenter);
}

// The list must lie inside the reply. The closure keeps a plain pointer to it, which stays valid
// because the same closure holds the shared reply; a list from elsewhere could be gone by the time
// a row is asked for. The count is taken once, here.
ReportCards::ListRows::ListRows(SharedJson reply, const Json& list, RowOf rowOf) : count(list.size()) {
    source = [reply = std::move(reply), list = &list, rowOf = std::move(rowOf)](std::size_t row) {
        // An index past the end gives a row without cells instead of reading outside the list.
        return row < list->size() ? rowOf((*list)[row]) : RecordTableModel::Row();
    };
}

QWidget* ReportCards::tableCard(const QString& name, std::vector<RecordTableColumn> columns, ListRows rows,
                                const QIcon& emptyIcon, const QString& emptyTitle,
                                const QString& emptyMessage, int emptyHeight, QWidget* parent) {
    // A holder of its own, so the table keeps its name when the page names its body.
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    // The count alone decides. Without rows no table is made, and the reply held by rows is
    // released when this call ends.
    if (rows.count == 0) {
        auto* empty = new EmptyStateView(emptyIcon, emptyTitle, emptyMessage, std::nullopt, {}, holder);
        empty->setObjectName(name + QStringLiteral("Empty"));
        empty->setMinimumHeight(emptyHeight);
        column->addWidget(empty);
        // The stretch takes the spare height, so the empty block stays at the top of a tall
        // holder.
        column->addStretch(1);
        return holder;
    }
    column->addWidget(
        recordTable(name + QStringLiteral("Table"), std::move(columns), std::move(rows), holder), 1);
    return holder;
}

// The card comes back as the same pointer, so the call can be wrapped around tableCard. A card
// showing the empty state holds no RecordTable and passes through unchanged.
QWidget* ReportCards::withAllRows(QWidget* tableCard) {
    for (RecordTable* table : tableCard->findChildren<RecordTable*>())
        table->showAllRows();
    return tableCard;
}

RecordTable* ReportCards::recordTable(const QString& objectName, std::vector<RecordTableColumn> columns,
                                      ListRows rows, QWidget* parent) {
    // The flags are collected first because columns is moved into the table below, while the row
    // source needs them for as long as the table asks for rows.
    std::vector<bool> trailing;
    // Qt::AlignTrailing and Qt::AlignRight are the same flag, so the columns made by numeric pass
    // this test.
    for (const RecordTableColumn& c : columns)
        trailing.push_back(static_cast<bool>(c.alignment & Qt::AlignRight));
    auto source = [trailing = std::move(trailing), rowAt = std::move(rows.source)](std::size_t at) {
        RecordTableModel::Row row = rowAt(at);
        // Both bounds are needed: a row may have fewer cells than there are columns, none at all
        // for an index past the end, or more.
        for (std::size_t c = 0; c < row.size() && c < trailing.size(); ++c)
            if (trailing[c])
                row[c].text = numberRun(row[c].text);
        return row;
    };
    // The move above emptied just rows.source, so rows.count can still be read here.
    auto* table = new RecordTable(std::move(columns), rows.count, std::move(source), {}, 48, parent);
    table->setObjectName(objectName);
    return table;
}

QLabel* ReportCards::note(const QString& text, QWidget* parent) {
    auto* label = plainLine(text, parent);
    label->setObjectName(QStringLiteral("reportNote"));
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPixelSize(12);
    label->setFont(f);
    setThemedStyleSheet(
        label, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    return label;
}

QPushButton* ReportCards::exportButton(const QString& label, QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setObjectName(QStringLiteral("exportButton"));
    button->setProperty("variant", QStringLiteral("outlined"));
    // The button starts disabled, so a page has to enable it before it can be pressed.
    button->setEnabled(false);
    // The icon is a picture in the theme's primary colour, so another theme needs it drawn again.
    onThemeChange(button, [button](const Theme& t) {
        button->setIcon(ReportIcons::icon(ReportIcons::Download, 18, t.colors.primary));
    });
    return button;
}

QPushButton* ReportCards::rangeButton(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("rangeButton"));
    button->setProperty("variant", QStringLiteral("outlined"));
    onThemeChange(button, [button](const Theme& t) {
        button->setIcon(ReportIcons::icon(ReportIcons::DateRange, 18, t.colors.primary));
    });
    return button;
}

QScrollArea* ReportCards::scrollingColumn(QWidget* parent, QVBoxLayout*& column) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    // The caller's pointer is set here; the layout itself belongs to the body, which the scroll
    // area owns.
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(10);
    // The body needs its layout before this call: QScrollArea does not show a widget whose layout
    // is added afterwards.
    scroll->setWidget(body);
    return scroll;
}

}  // namespace mw
