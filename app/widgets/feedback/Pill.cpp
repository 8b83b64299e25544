/*
 * Measures and paints a one-line label on a rounded tint. pillFont(), pillSize() and paintPill()
 * are static, so code without a Pill can draw the same look. The widget's own sizeHint() and
 * paintEvent() go through them with the same font, which keeps measured and painted sizes in step.
 */
#include "app/widgets/feedback/Pill.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace mw {

namespace {
constexpr int padX = 10;
constexpr int padY = 4;
}  // namespace

Pill::Pill(const QString& label, const QColor& colour, QWidget* parent)
    : QWidget(parent), label_(label), colour_(colour) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
}

QFont Pill::pillFont(const QFont& base) {
    QFont f = base;
    f.setPointSizeF(9);  // 12 logical pixels
    f.setBold(true);
    return f;
}

QSize Pill::pillSize(const QString& label, const QFont& font) {
    // Whole pixels rounded up, so the text never counts as too wide for its own pill.
    const QFontMetricsF fm(font);
    // A text 40.3 wide and 14.2 high gives 41 + 1 + 20 = 62 by 15 + 8 = 23.
    return {static_cast<int>(std::ceil(fm.horizontalAdvance(label))) + 1 + 2 * padX,
            static_cast<int>(std::ceil(fm.height())) + 2 * padY};
}

QSize Pill::sizeHint() const {
    return pillSize(label_, pillFont(font()));
}

void Pill::paintPill(QPainter& painter, const QRect& rect, const QString& label, const QColor& colour,
                     const QFont& font) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = colour;
    fill.setAlphaF(0.12);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), rect.height() / 2.0, rect.height() / 2.0);
    painter.fillPath(path, fill);
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetricsF fm(font);
    // In that pill of 62 the room is 43, so the label stays whole; a narrower rect cuts it with an
    // ellipsis. The box drawn into is one pixel narrower than the room, hence TextDontClip.
    const qreal room = rect.width() - 2 * padX + 1;
    const QString shown =
        fm.horizontalAdvance(label) <= room ? label : fm.elidedText(label, Qt::ElideRight, room);
    painter.drawText(rect.adjusted(padX, 0, -padX, 0), Qt::AlignCenter | Qt::TextDontClip, shown);
    painter.restore();
}

void Pill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QSize s = sizeHint();
    // The pill keeps its height and sits in the middle of a taller widget: 23 in 40 starts at y =
    // 8. Only its width gives way.
    QRect r(QPoint(0, (height() - s.height()) / 2), QSize(qMin(width(), s.width()), s.height()));
    if (layoutDirection() == Qt::RightToLeft)
        r.moveRight(width() - 1);
    paintPill(p, r, label_, colour_, pillFont(font()));
}

}  // namespace mw
