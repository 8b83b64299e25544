/*
 * Lays out and paints a label of at most two lines with an optional icon. linesFor() breaks the
 * text for a given width after textWidthFor() has taken off padding and icon. heightForWidth() and
 * paintEvent() both rest on these two, so the height a layout reserves fits the lines that are
 * painted.
 */
#include "app/widgets/feedback/StatusChip.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace mw {

namespace {
constexpr int chipPadX = 12;
constexpr int chipPadY = 6;
constexpr int iconSize = 14;
constexpr int gap = 6;
}  // namespace

StatusChip::StatusChip(const QString& label, Tone tone, const QIcon& icon, QWidget* parent)
    : QWidget(parent), label_(label), tone_(tone), icon_(icon) {
    // Maximum keeps the chip from growing past its one-line width, and the height-for-width flag
    // makes layouts ask for the height again when they narrow it.
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(label);
}

void StatusChip::setIcon(const QIcon& icon) {
    icon_ = icon;
    // An icon that appears or goes changes the wanted width by 20, so the layout must be told;
    // update() repaints even when the size stays the same.
    updateGeometry();
    update();
}

QFont StatusChip::chipFont() const {
    QFont f = font();
    f.setBold(true);
    return f;
}

int StatusChip::textWidthFor(int width) const {
    // A width of 100 leaves 76 for text, or 56 beside an icon. The floor of 1 keeps the line width
    // positive in a very narrow chip.
    return qMax(1, width - 2 * chipPadX - (icon_.isNull() ? 0 : iconSize + gap));
}

QStringList StatusChip::linesFor(int textWidth) const {
    const QFontMetrics fm(chipFont());
    QTextLayout layout(label_, chipFont());
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(textWidth);
        if (lines.size() == 1) {
            // The second line takes the rest of the label, cut where it does not fit.
            lines << fm.elidedText(label_.mid(line.textStart()).simplified(), Qt::ElideRight, textWidth);
            break;
        }
        lines << label_.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QStringList StatusChip::visibleLines() const {
    return linesFor(textWidthFor(width()));
}

QSize StatusChip::sizeHint() const {
    const QFontMetrics fm(chipFont());
    const int w = fm.horizontalAdvance(label_) + 2 * chipPadX + (icon_.isNull() ? 0 : iconSize + gap);
    return {w, fm.height() + 2 * chipPadY};
}

QSize StatusChip::minimumSizeHint() const {
    const QFontMetrics fm(chipFont());
    return {2 * chipPadX + fm.horizontalAdvance(QStringLiteral("W…")), fm.height() + 2 * chipPadY};
}

int StatusChip::heightForWidth(int width) const {
    const QFontMetrics fm(chipFont());
    // With a font height of 16, one line needs 28 and two need 44. No lines at all still count as
    // one.
    return static_cast<int>(qMax<qsizetype>(1, linesFor(textWidthFor(width)).size())) * fm.height() +
           2 * chipPadY;
}

void StatusChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The deep tones are hard to read on a dark card: the theme's text shade of the tone.
    const QColor colour = toneTextColor(tone_);
    QColor fill = colour;
    fill.setAlphaF(0.12);
    const QFontMetrics fm(chipFont());
    const QStringList lines = visibleLines();
    const int textHeight = static_cast<int>(lines.size()) * fm.height();
    // The body is no taller than its text needs, even when the widget is stretched. The radius
    // stops at half a one-line chip: with a font height of 16 it is 14 for two lines as well, not
    // 22.
    const QRectF body(0, 0, width(), qMin(height(), textHeight + 2 * chipPadY));
    const qreal radius = qMin<qreal>(body.height() / 2.0, fm.height() / 2.0 + chipPadY);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    p.fillPath(path, fill);
    int x = chipPadX;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (!icon_.isNull()) {
        // Right-to-left mirrors the row: at a width of 100 the icon starts at 74 and the text
        // fills 12 to 68. Otherwise the icon starts at 12 and the text fills 32 to 88.
        const QRect iconRect(rtl ? width() - chipPadX - iconSize : x,
                             (static_cast<int>(body.height()) - iconSize) / 2, iconSize, iconSize);
        icon_.paint(&p, iconRect);
        x += iconSize + gap;
    }
    p.setFont(chipFont());
    p.setPen(colour);
    int y = chipPadY;
    const int textWidth = textWidthFor(width());
    for (const QString& line : lines) {
        const QRect r(rtl ? chipPadX : x, y, textWidth, fm.height());
        p.drawText(r, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, line);
        y += fm.height();
    }
}

}  // namespace mw
