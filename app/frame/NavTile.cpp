/*
 * Paints one navigation entry by hand and reports a left click on it. Entering and leaving with
 * the pointer run an animation that writes hover_ and asks for a repaint, and paintEvent turns
 * hover_ into the strength of the tint. The folded state decides height, tooltip and whether
 * painting stops after the icon.
 */
#include "app/frame/NavTile.h"

#include "app/theme/ActiveTheme.h"
#include "i18n/Translation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVariantAnimation>

namespace mw {

namespace {

const QColor accent("#2DD4BF");
const QColor idle("#B6C4CA");

}  // namespace

// The text is translated once, here, so another interface language needs a new tile.
NavTile::NavTile(const NavRailItem& item, bool selected, bool folded, QWidget* parent)
    : QWidget(parent), item_(item), text_(mw::tr(item.label)), selected_(selected), folded_(folded) {
    setObjectName(QStringLiteral("navTile_") + item.label);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(folded_ ? foldedHeight : fullHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text_);
    if (folded_)
        setToolTip(text_);
    fade_ = new QVariantAnimation(this);
    fade_->setDuration(140);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        hover_ = v.toReal();
        update();
    });
}

// The name becomes a tooltip only while the label is not painted. updateGeometry tells the layout
// that sizeHint has changed.
void NavTile::setFolded(bool folded) {
    folded_ = folded;
    setFixedHeight(folded_ ? foldedHeight : fullHeight);
    setToolTip(folded_ ? text_ : QString());
    updateGeometry();
    update();
}

QSize NavTile::sizeHint() const {
    return folded_ ? QSize(foldedHeight + 8, foldedHeight) : QSize(214, fullHeight);
}

// Starts from the current hover_, so a fade reversed midway does not jump: leaving at 0.6 runs
// from 0.6 to 0.
void NavTile::fadeTo(qreal target) {
    fade_->stop();
    fade_->setStartValue(hover_);
    fade_->setEndValue(target);
    fade_->start();
}

void NavTile::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    fadeTo(1);
}

void NavTile::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    fadeTo(0);
}

// A release outside the tile cancels the click. The base call follows the signal, so a listener
// must not delete the tile outright; NavRail uses deleteLater.
void NavTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void NavTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF row = rect();
    if (selected_) {
        QColor fill = accent;
        fill.setAlphaF(0.16);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(row, 10, 10);
    } else if (hover_ > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, static_cast<int>(0.05 * 255 * hover_)));
        p.drawRoundedRect(row, 10, 10);
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Flips a span for right-to-left layouts: in a 214 wide row the icon at 14, 21 wide, moves to
    // 214 - 14 - 21 = 179.
    const auto mirrored = [&](qreal x, qreal w) { return rtl ? row.width() - x - w : x; };
    if (selected_) {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(QRectF(mirrored(0, 3), (row.height() - 20) / 2, 3, 20), 1.5, 1.5);
    }
    const QColor colour = selected_ ? accent : idle;
    // Drawn for the screen's pixel ratio, so the icon stays sharp on dense displays.
    const QPixmap icon = NavIcons::pixmap(item_.icon, 21, colour, devicePixelRatioF());
    if (folded_) {
        p.drawPixmap(QPointF((row.width() - 21) / 2, (row.height() - 21) / 2), icon);
        return;
    }
    p.drawPixmap(QPointF(mirrored(14, 21), (row.height() - 21) / 2), icon);

    QFont f = ActiveTheme::get().textFont(TextRole::BodyMedium);
    f.setWeight(selected_ ? QFont::ExtraBold : QFont::DemiBold);
    p.setFont(f);
    p.setPen(selected_ ? QColor(Qt::white) : idle);
    // Left margin, icon and gap make 47; a 214 wide row leaves 214 - 47 - 10 = 157 for text.
    const qreal textX = 14 + 21 + 12;
    const QRectF textRect(mirrored(textX, row.width() - textX - 10), 2, row.width() - textX - 10,
                          row.height() - 4);
    // At most two lines, the rest cut with an ellipsis.
    const QFontMetricsF fm(f);
    QString shown = text_;
    // The budget is two line widths less one average character, a little slack for what word
    // wrapping leaves unused on the first line.
    if (fm.horizontalAdvance(shown) > textRect.width() * 2 - fm.averageCharWidth())
        shown = fm.elidedText(shown, Qt::ElideRight, textRect.width() * 2 - fm.averageCharWidth());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextWordWrap, shown);
}

}  // namespace mw
