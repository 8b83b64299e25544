/*
 * Turns a cell's model data into pixels, and tells the table how wide a cell must be to show
 * whole. Painting reads the cell through the model's roles, lays the row's ground and divider
 * first, then draws the content in one of four ways: a pill, a figure, an entry over several
 * lines, or one elided line. Measuring uses the same padding and fonts as painting, so a column as
 * wide as its widest measured cell cuts none of them. The hovered row is the only state kept here,
 * and whoever sets it must repaint the rows concerned.
 */
#include "app/tables/RecordTableDelegate.h"

#include "app/tables/RecordTableModel.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/SurfaceColors.h"
#include "app/widgets/feedback/Pill.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "i18n/TextRuns.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QTextOption>

#include <algorithm>

namespace mw {

namespace {
// Taken off both sides of the cell in paint and added twice in cellWidth.
constexpr int cellPadding = 16;
}  // namespace

RecordTableDelegate::RecordTableDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

int RecordTableDelegate::cellWidth(const RecordTableCell& cell, const QFont& font) {
    // An empty cell asks for nothing, not even its padding, so it never widens a column.
    if (cell.text.isEmpty())
        return 0;
    // A pill has a font of its own, so bold is left out of its width just as paint leaves it out.
    if (cell.isPill)
        return Pill::pillSize(cell.text, Pill::pillFont(font)).width() + 2 * cellPadding;
    // A text with an advance of 60 pixels needs 60 + 32 + 1 = 93.
    QFont f = font;
    if (cell.bold)
        f.setBold(true);
    // One pixel over the advance: a text drawn into exactly its advance may lose its last pixel.
    return QFontMetrics(f).horizontalAdvance(cell.text) + 2 * cellPadding + 1;
}

QFont RecordTableDelegate::followingLineFont(const QFont& font) {
    QFont small = font;
    // A font has its size in points or in pixels, and the unit not used reads as -1. 10 points
    // become 9; 13 pixels become 11, rounded down, and the result is at least 9 pixels.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.9);
    else
        small.setPixelSize(std::max(9, small.pixelSize() * 9 / 10));
    return small;
}

void RecordTableDelegate::drawFigure(QPainter& painter, const QRect& area, Qt::Alignment alignment,
                                     Qt::LayoutDirection direction, const QString& text) {
    // The text direction is fixed below, so the table's direction can act only through the
    // alignment: a right-aligned amount goes to the left edge of a right-to-left table.
    QTextOption option(QStyle::visualAlignment(direction, alignment));
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    painter.drawText(QRectF(area), text, option);
}

void RecordTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const SurfaceColors c = surfaceColorsOf();
    const Theme& theme = ActiveTheme::get();
    painter->save();
    // No row matches the initial -1. The fill comes before the divider and the text, which would
    // otherwise be covered.
    if (index.row() == hovered_)
        painter->fillRect(option.rect, c.subtle);
    // The count is that of the rows shown, so under a filter it is the last row left that has no
    // divider.
    if (index.row() < index.model()->rowCount() - 1) {
        painter->setPen(c.border);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    }
    // With a row source, this first read is what makes the row.
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    // The bottom pixel is left to the divider: a row 52 high gives its content 51.
    const QRect area = option.rect.adjusted(cellPadding, 0, -cellPadding, -1);
    const QVariant fg = index.data(Qt::ForegroundRole);
    // A cell's own colour wins over muted, and muted over the theme's text colour.
    QColor colour = fg.isValid() ? fg.value<QBrush>().color()
                                 : (index.data(RecordTableModel::MutedRole).toBool() ? theme.colors.muted
                                                                                     : theme.colors.text);
    if (index.data(RecordTableModel::PillRole).toBool() && !text.isEmpty()) {
        const QFont font = Pill::pillFont(option.font);
        // A pill wider or taller than the cell is held to the cell's content area.
        QSize size = Pill::pillSize(text, font).boundedTo(area.size());
        QRect r(QPoint(0, 0), size);
        const int y = area.top() + (area.height() - size.height()) / 2;
        if (alignment & Qt::AlignRight)
            r.moveTopRight(QPoint(area.right(), y));
        else if (alignment & Qt::AlignHCenter)
            r.moveTopLeft(QPoint(area.left() + (area.width() - size.width()) / 2, y));
        else
            r.moveTopLeft(QPoint(area.left(), y));
        Pill::paintPill(*painter, r, text, colour, font);
    } else {
        QFont font = option.font;
        const QVariant f = index.data(Qt::FontRole);
        // The model gives a font for bold cells alone, so its presence is the flag; family and
        // size stay those of the table.
        if (f.isValid())
            font.setBold(true);
        painter->setFont(font);
        painter->setPen(colour);
        const QFontMetrics fm(font);
        // Under a model of another class the cast is null, and the cell is drawn as plain text on
        // one line.
        const auto* model = qobject_cast<const RecordTableModel*>(index.model());
        const bool figures = model && static_cast<std::size_t>(index.column()) < model->columns().size() &&
                             model->columns()[static_cast<std::size_t>(index.column())].figures;
        // Sent for each cut cell painted, so one pass over the view may send it many times.
        if (figures && fm.horizontalAdvance(text) > area.width())
            emit figureCut();
        const int lines = model && static_cast<std::size_t>(index.column()) < model->columns().size()
                              ? model->columns()[static_cast<std::size_t>(index.column())].lines
                              : 1;
        // With 51 pixels and a line spacing of 20, a column allowing three lines gets two. The
        // inner max keeps the division from meeting a zero.
        const int fitLines = std::min(lines, area.height() / std::max(1, fm.lineSpacing()));
        // Figures are taken before the case of several lines, so an amount is never broken over
        // two.
        if (figures) {
            drawFigure(*painter, area, alignment, option.direction,
                       fm.elidedText(text, Qt::ElideRight, area.width()));
        } else if (fitLines > 1 && fm.horizontalAdvance(text) > area.width()) {
            // The first line in the cell's font, what follows under it smaller and muted (an
            // entry over its reference), the lines together in the middle of the row, each in
            // its own direction.
            const QFont small = followingLineFont(font);
            const QFontMetrics smallMetrics(small);
            // An entry's parts ("Goods received · PO-20261004-5 · note") break where they join.
            const QString dot = QStringLiteral(" \u00B7 ");
            // Only the first dot splits: the example gives "Goods received" and "PO-20261004-5 ·
            // note". A text without a dot, or one starting with it, is wrapped by width instead.
            const qsizetype join = text.indexOf(dot);
            QString first;
            QString rest;
            if (join > 0) {
                first = ElidedLabel::elidedName(fm, text.left(join), area.width());
                rest = text.mid(join + dot.size());
            } else {
                first = ElidedLabel::wrappedLines(font, text, area.width(), 2, ownDirection(text)).front();
                // The rest is wrapped anew because its font is smaller. Its start is found by
                // looking the first line up, so that line must be an unchanged piece of the text.
                rest = text.mid(text.indexOf(first) + first.size()).trimmed();
            }
            // A reference too long for the line ("PO-20261218-00013") breaks after a hyphen
            // inside it where a line is left for the rest, rather than end in "…".
            static const QRegularExpression innerHyphen(QStringLiteral("(?<=\\w)-(?=\\w)"));
            // A zero-width space after the hyphen allows the break without showing. A hyphen next
            // to a space or at either end stays as it is.
            const QString breakable = QString(rest).replace(innerHyphen, QStringLiteral("-\u200B"));
            const QStringList more =
                rest.isEmpty() ? QStringList()
                               : ElidedLabel::wrappedLines(small, fitLines > 2 ? breakable : rest,
                                                           area.width(), fitLines - 1, ownDirection(rest));
            // Counts the lines really made, not those allowed, so a short rest is still centred.
            const int height = fm.lineSpacing() + int(more.size()) * smallMetrics.lineSpacing();
            const Qt::Alignment lead = QStyle::visualAlignment(option.direction, alignment);
            QRect line(area.left(), area.top() + (area.height() - height) / 2, area.width(),
                       fm.lineSpacing());
            ElidedLabel::drawNameLine(*painter, line, lead, first);
            painter->setFont(small);
            painter->setPen(theme.colors.muted);
            // The first step down is a full line of the cell's font; the later ones are of the
            // smaller font.
            line.translate(0, fm.lineSpacing());
            line.setHeight(smallMetrics.lineSpacing());
            for (const QString& piece : more) {
                ElidedLabel::drawNameLine(*painter, line, lead, piece);
                line.translate(0, smallMetrics.lineSpacing());
            }
        } else
            // A name keeps what tells it apart, and runs in its own direction ("=Jam Jar", not
            // "Jam Jar=", in a right-to-left table).
            ElidedLabel::drawNameLine(*painter, area, QStyle::visualAlignment(option.direction, alignment),
                                      ElidedLabel::elidedName(fm, text, area.width()));
    }
    painter->restore();
}

}  // namespace mw
