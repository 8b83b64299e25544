/*
 * Measures text and draws in logical coordinates, mirroring boxes at the last moment before they
 * reach the painter. Layout works without a painter, so the same canvas serves a measuring pass
 * first and a drawing pass once setPainter has been called. The drawing methods do nothing until
 * then.
 */
#include "output/pdf/PdfCanvas.h"

#include "output/fonts/DrawnText.h"

#include <QPainter>
#include <QPen>
#include <QTextOption>

namespace mw {

qreal PdfText::height() const {
    if (lineCount() == 0)
        return 0;
    const QTextLine last = layout->lineAt(lineCount() - 1);
    // Lines are stacked from 0, so the bottom edge of the last one is the height of the text.
    return last.y() + last.height();
}

PdfCanvas::PdfCanvas(QPaintDevice* device, const PdfFontSet& fonts, bool rightToLeft, qreal pageWidth)
    : device_(device), fonts_(fonts), rightToLeft_(rightToLeft), pageWidth_(pageWidth) {}

QFont PdfCanvas::font(const PdfTextStyle& style) const {
    return fonts_.font(style.size, style.bold);
}

bool PdfCanvas::atEnd(PdfAlign align) const {
    switch (align) {
        case PdfAlign::Trailing:
            // Trailing follows the page and is at the end in both directions, while Left and Right
            // depend on which side the page starts from.
            return true;
        case PdfAlign::Left:
            return rightToLeft_;
        case PdfAlign::Right:
            return !rightToLeft_;
        default:
            return false;
    }
}

QRectF PdfCanvas::toPage(const QRectF& logical) const {
    if (!rightToLeft_)
        return logical;
    // The box keeps its size and swaps sides: on a page 595 wide, x 18 with width 100 becomes 595
    // - 18 - 100 = 477.
    return QRectF(pageWidth_ - logical.x() - logical.width(), logical.y(), logical.width(), logical.height());
}

Qt::Alignment PdfCanvas::absolute(PdfAlign align) const {
    switch (align) {
        case PdfAlign::Center:
            return Qt::AlignHCenter;
        case PdfAlign::Leading:
            // AlignAbsolute stops Qt from flipping the side again under a right-to-left text
            // direction, so the side chosen here is final.
            return Qt::AlignAbsolute | (rightToLeft_ ? Qt::AlignRight : Qt::AlignLeft);
        case PdfAlign::Trailing:
            return Qt::AlignAbsolute | (rightToLeft_ ? Qt::AlignLeft : Qt::AlignRight);
        case PdfAlign::Left:
            return Qt::AlignAbsolute | Qt::AlignLeft;
        case PdfAlign::Right:
            return Qt::AlignAbsolute | Qt::AlignRight;
    }
    return Qt::AlignAbsolute | Qt::AlignLeft;
}

PdfText PdfCanvas::layoutText(const QString& text, const PdfTextStyle& style, qreal width, PdfAlign align,
                              int maxLines) const {
    const QString shown = drawnText(text);
    PdfText out;
    out.color = style.color;
    out.width = width;
    // The paint device is given so that lines are measured with its resolution and break where
    // they will when drawn.
    out.layout = std::make_shared<QTextLayout>(shown, font(style), device_);
    QTextOption option;
    option.setTextDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(absolute(align));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    out.layout->setTextOption(option);
    out.layout->beginLayout();
    qreal y = 0;
    // Zero or a negative maxLines means no limit; otherwise text beyond the last allowed line is
    // dropped without a mark.
    while (maxLines <= 0 || out.layout->lineCount() < maxLines) {
        QTextLine line = out.layout->createLine();
        if (!line.isValid())
            break;
        // The line width must be set before the height is read, since it decides which text the
        // line holds.
        line.setLineWidth(qMax<qreal>(width, 1));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    out.layout->endLayout();
    return out;
}

void PdfCanvas::drawText(const PdfText& text, qreal x, qreal y) const {
    for (int i = 0; i < text.lineCount(); ++i)
        drawTextLine(text, i, x, y + text.lineTop(i));
}

void PdfCanvas::drawTextLine(const PdfText& text, int line, qreal x, qreal lineY) const {
    if (!painter_ || line < 0 || line >= text.lineCount())
        return;
    const QTextLine textLine = text.layout->lineAt(line);
    // QTextLine::draw adds the line's own offset to the point it gets, so that offset is taken off
    // here. The whole text box is mirrored rather than the line, because the alignment inside it
    // is already absolute.
    const QRectF box = toPage(QRectF(x, lineY - textLine.y(), text.width, text.height()));
    painter_->save();
    painter_->setPen(text.color);
    textLine.draw(painter_, box.topLeft());
    painter_->restore();
}

void PdfCanvas::fill(const QRectF& logical, const QColor& color) const {
    if (painter_)
        painter_->fillRect(toPage(logical), color);
}

void PdfCanvas::horizontalLine(qreal x, qreal y, qreal width, qreal lineWidth, const QColor& color) const {
    // Qt draws a pen of width zero as a hairline, so a line without thickness is refused here.
    if (!painter_ || lineWidth <= 0)
        return;
    painter_->save();
    QPen pen(color);
    pen.setWidthF(lineWidth);
    // A flat cap ends the line exactly at its width instead of sticking out by half the pen.
    pen.setCapStyle(Qt::FlatCap);
    painter_->setPen(pen);
    const QRectF r = toPage(QRectF(x, y, width, 0));
    painter_->drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    painter_->restore();
}

void PdfCanvas::drawImage(const QRectF& logical, const QImage& image) const {
    if (painter_ && !image.isNull())
        painter_->drawImage(toPage(logical), image);
}

}  // namespace mw
