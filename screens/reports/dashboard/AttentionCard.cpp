/*
 * Draws the dashboard's notices as chips that wrap over lines, or a single line of text when there
 * are none. Each chip paints itself in its notice's tone and asks for a width that fits its words.
 * A click passes the notice's target to the open function given to the card.
 */
#include "screens/reports/dashboard/AttentionCard.h"

#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/SectionCard.h"
#include "app/widgets/lists/FlowLayout.h"
#include "i18n/Translation.h"
#include "screens/reports/dashboard/DashboardFont.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace mw {

namespace {

constexpr int kChipIcon = 18, kChipChevron = 16, kChipPadX = 12, kChipGap = 8, kAttentionChipHeight = 40;

}  // namespace

AttentionChip::AttentionChip(const AttentionItem& item, QWidget* parent)
    : QAbstractButton(parent), item_(item) {
    setText(item.text);
    setCursor(Qt::PointingHandCursor);
    setFont(dashboardFont(13.5, QFont::Bold));
    setAccessibleName(item.text);
}

QSize AttentionChip::sizeHint() const {
    // Rounded up, not to the nearest pixel: a chip a fraction narrower than its words elides them.
    const int words = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    // The fixed parts add up to 12 + 18 + 8 + 8 + 16 + 12 = 74 px, so words 100.3 px wide are
    // rounded up to 101 and give a chip of 175. paintEvent takes the same parts off again to find
    // the text's room, so the two sums must change together.
    return QSize(kChipPadX + kChipIcon + kChipGap + words + kChipGap + kChipChevron + kChipPadX,
                 kAttentionChipHeight);
}

void AttentionChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tone = toneTextColor(item_.tone);
    QColor fill = tone, edge = tone;
    // QAbstractButton paints nothing itself, so the stronger fill is the only sign of keyboard
    // focus or of a press.
    fill.setAlphaF(hasFocus() || isDown() ? 0.18 : 0.10);
    edge.setAlphaF(0.25);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    // The half-pixel inset puts the middle of the 1 px pen on pixel centres, which keeps the
    // border sharp and inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    // Laid out left to right, then mirrored as a whole (the text keeps its own direction).
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In a chip 200 px wide the icon at x = 12, 18 wide, moves to 200 - 12 - 18 = 170.
    const auto place = [&](QRect r) {
        return rtl ? QRect(width() - r.x() - r.width(), r.y(), r.width(), r.height()) : r;
    };
    const int mid = height() / 2;
    DashboardIcons::icon(item_.icon, kChipIcon, tone)
        .paint(&p, place(QRect(kChipPadX, mid - kChipIcon / 2, kChipIcon, kChipIcon)));
    const int textX = kChipPadX + kChipIcon + kChipGap;
    const int textW = width() - textX - kChipGap - kChipChevron - kChipPadX;
    p.setPen(tone);
    p.setFont(font());
    const QRect textRect = place(QRect(textX, 0, textW, height()));
    const QFontMetricsF metrics(font());
    // A layout may give the chip less than its size hint; only then are the words shortened.
    const bool fits = metrics.horizontalAdvance(text()) <= textRect.width();
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               fits ? text() : metrics.elidedText(text(), Qt::ElideRight, textRect.width()));
    QPixmap chevron =
        DashboardIcons::icon(DashboardIcons::Chevron, kChipChevron, tone).pixmap(kChipChevron, kChipChevron);
    // place() moves only the rectangle; the drawing itself must be flipped to point the other way.
    if (rtl)
        chevron = QPixmap::fromImage(chevron.toImage().mirrored(true, false));
    p.drawPixmap(
        place(QRect(width() - kChipPadX - kChipChevron, mid - kChipChevron / 2, kChipChevron, kChipChevron)),
        chevron);
}

AttentionCard::AttentionCard(const std::vector<AttentionItem>& items,
                             std::function<void(const QString&)> open, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("attentionCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(this);
    if (items.empty()) {
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto* mark = new QLabel(body);
        // A pixmap has its colour fixed when it is made, so it is made anew in the theme hook.
        onThemeChange(mark, [mark](const Theme&) {
            mark->setPixmap(
                DashboardIcons::icon(DashboardIcons::CheckCircle, 24, toneTextColor(Tone::success))
                    .pixmap(24, 24));
        });
        row->addWidget(mark);
        auto* text = new QLabel(mw::tr("Everything is in order. Nothing needs attention."), body);
        text->setObjectName(QStringLiteral("attentionAllClear"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setFont(dashboardFont(14.5, QFont::DemiBold));
        row->addWidget(text, 1);
        column->addWidget(new SectionCard(body));
        return;
    }
    auto* flow = new FlowLayout(body, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (const AttentionItem& item : items) {
        auto* chip = new AttentionChip(item, body);
        chip->setObjectName(QStringLiteral("attentionChip_%1").arg(index++));
        // The function and the target are copied into the connection, because items belongs to the
        // caller and may be gone by the time of the click.
        connect(chip, &QAbstractButton::clicked, this, [open, target = item.target] {
            if (open)
                open(target);
        });
        flow->addWidget(chip);
    }
    column->addWidget(new SectionCard(mw::tr("Needs attention"), body));
}

}  // namespace mw
