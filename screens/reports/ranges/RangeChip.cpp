/*
 * Paints a rounded chip whose look follows selected_, the hover and the focus. selected_ is
 * separate from the button's own checked state and a click does not change it, so the owner sets
 * it through setSelected.
 */
#include "screens/reports/ranges/RangeChip.h"

#include "app/theme/ActiveTheme.h"

#include <QPainter>
#include <QPainterPath>

namespace mw {

namespace {

constexpr int kChipHeight = 36;
constexpr int kChipPadding = 16;

}  // namespace

RangeChip::RangeChip(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RangeChip::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    update();
}

// Measuring and painting both use this font; with different fonts the label could be cut off.
QFont RangeChip::chipFont() const {
    QFont f = font();
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    return f;
}

QSize RangeChip::sizeHint() const {
    const QFontMetrics fm(chipFont());
    // A label 50 px wide gives a chip 82 px wide. The height stays 36 until the font is taller
    // than 24 px.
    return QSize(fm.horizontalAdvance(text()) + 2 * kChipPadding, qMax(kChipHeight, fm.height() + 12));
}

void RangeChip::paintEvent(QPaintEvent*) {
    const Theme& theme = ActiveTheme::get();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts a 1 px outline on pixel centres, so it is drawn sharp and inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = theme.colors.primary;
    fill.setAlphaF(selected_ ? 0.14 : (underMouse() ? 0.05 : 0.0));
    p.setPen(QPen(selected_ ? theme.colors.primary : theme.colors.border, hasFocus() ? 2 : 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 8, 8);
    p.setFont(chipFont());
    p.setPen(selected_ ? theme.colors.primary : theme.colors.text);
    p.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace mw
