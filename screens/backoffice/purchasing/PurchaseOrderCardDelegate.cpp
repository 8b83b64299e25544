/*
 * Lays out, draws and hit-tests one order card. paint and editorEvent both take the button's place
 * from receiveRect, so the button that is drawn and the area that answers a click stay the same.
 * Horizontal placement goes through fromLead, which counts from the leading edge; given the
 * opposite direction it counts from the trailing edge, so one set of sums serves both reading
 * directions. The order is looked up through orderAt_ at each paint or release, and the delegate
 * keeps no order data itself.
 */
#include "screens/backoffice/purchasing/PurchaseOrderCardDelegate.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/Tone.h"
#include "app/widgets/feedback/Pill.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/backoffice/purchasing/PurchaseOrderRow.h"
#include "screens/backoffice/purchasing/PurchasingIcons.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace mw {

namespace {

// cardRect takes this off the bottom of the item, so it and rowHeight together set the card's
// height: change one and the card grows or shrinks.
constexpr int kCardGap = 8;
constexpr int kPadding = 16;
constexpr int kBadge = 44;
constexpr int kButtonHeight = 38;
constexpr int kButtonIcon = 18;

// A rectangle `width` wide that starts `lead` pixels from the leading edge of `area`.
QRect fromLead(const QRect& area, int lead, int width, int top, int height, Qt::LayoutDirection direction) {
    // QRect::right() is the last pixel inside, hence the + 1. In an area from 0 to 99, lead 10 and
    // width 20 start at 99 - 10 - 20 + 1 = 70 and end at 89, leaving 10 pixels free.
    if (direction == Qt::RightToLeft)
        return {area.right() - lead - width + 1, top, width, height};
    return {area.left() + lead, top, width, height};
}

// Shared by receiveRect, which measures the label, and paint, which draws it; with two different
// weights the label would not match the width kept for it.
QFont buttonFont(const QFont& base) {
    QFont f = base;
    f.setWeight(QFont::DemiBold);
    return f;
}

}  // namespace

PurchaseOrderCardDelegate::PurchaseOrderCardDelegate(OrderAt orderAt, QObject* parent)
    : QStyledItemDelegate(parent), orderAt_(std::move(orderAt)) {}

// A 400 by 84 item at 0,0 gives a card at 1,0 of 398 by 76.
QRect PurchaseOrderCardDelegate::cardRect(const QRect& item) {
    return item.adjusted(1, 0, -1, -kCardGap);
}

// Depends on the item, direction and font alone, so it can be asked outside a paint. A caller must
// pass the font the card is painted with, or the width comes out different.
QRect PurchaseOrderCardDelegate::receiveRect(const QRect& item, Qt::LayoutDirection direction,
                                             const QFont& font) {
    const QRect card = cardRect(item);
    const QFontMetrics fm(buttonFont(font));
    // Label, icon, the gap of 8 between them and 14 at each end: a label 50 pixels wide gives 50 +
    // 18 + 8 + 28 = 104.
    const int width = fm.horizontalAdvance(mw::tr("Receive")) + kButtonIcon + 8 + 2 * 14;
    const QRect inner = card.adjusted(kPadding, 0, -kPadding, 0);
    const int top = card.top() + (card.height() - kButtonHeight) / 2;
    // Trailing: the mirror of a leading placement.
    const Qt::LayoutDirection mirrored = direction == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
    return fromLead(inner, 0, width, top, kButtonHeight, mirrored);
}

QString PurchaseOrderCardDelegate::statusText(const PurchaseOrderRow& order) {
    return statusText(order.status);
}

// Keys are matched exactly, case included. An unlisted one such as "on_hold" comes out as "on
// hold", untranslated.
QString PurchaseOrderCardDelegate::statusText(const std::string& status) {
    if (status == "ordered")
        return mw::tr("Ordered");
    if (status == "received")
        return mw::tr("Received");
    if (status == "partially_received")
        return mw::tr("Partly received");
    // A state this version does not know: its key, readable.
    return QString::fromStdString(status).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// "ordered" and any status not named here share the neutral tone.
QColor PurchaseOrderCardDelegate::statusColour(const PurchaseOrderRow& order) {
    if (order.status == "received")
        return toneTextColor(Tone::success);
    if (order.status == "partially_received")
        return toneTextColor(Tone::warning);
    return toneTextColor(Tone::neutral);
}

// Joins both parts at full length. paint builds its own line in two parts so that it can shorten
// the supplier alone.
QString PurchaseOrderCardDelegate::subtitle(const PurchaseOrderRow& order) {
    return QString::fromStdString(order.supplierName) + QStringLiteral(" · ") + formatAmount(order.subtotal);
}

// The height is the same for every row, which the uniform item sizes set on the screen's list rely
// on.
QSize PurchaseOrderCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight};
}

void PurchaseOrderCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const PurchaseOrderRow* order = orderAt_(index.row());
    // A row without an order draws nothing. Leaving before save() keeps save and restore paired.
    if (!order)
        return;
    const Theme& theme = ActiveTheme::get();
    const Qt::LayoutDirection direction = option.direction;
    const QRect card = cardRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    QPainterPath outline;
    // A one-pixel pen is centred on its path, so the half-pixel inset puts the line on whole
    // pixels instead of smearing it over two.
    outline.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter->fillPath(outline, theme.colors.surface);
    painter->setPen(QPen(theme.colors.border, 1));
    painter->drawPath(outline);

    const QRect inner = card.adjusted(kPadding, 0, -kPadding, 0);
    const int middle = card.top() + card.height() / 2;

    // The badge: the brand colour faint behind its receipt in a deeper shade.
    const QRect badge = fromLead(inner, 0, kBadge, middle - kBadge / 2, kBadge, direction);
    QColor tint = toneColor(Tone::brand);
    tint.setAlphaF(0.12);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawEllipse(badge);
    const QColor mark =
        theme.brightness == ThemeBrightness::Dark ? toneTextColor(Tone::brand) : QColor(0x0B5A54);
    // 11 pixels off each side of the 44-pixel badge leave 22, the icon's size.
    PurchasingIcons::icon(PurchasingIcons::Receipt, 22, mark)
        .paint(painter, badge.adjusted(11, 11, -11, -11));

    // From the trailing edge: the button, then the pill.
    int trailUsed = 0;  // taken from the trailing edge
    // A received order has no button: trailUsed stays 0 and the pill moves out to the trailing
    // edge.
    if (!order->received()) {
        const QRect button = receiveRect(option.rect, direction, option.font);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        // The badge's tint is still the painter's brush, and drawPath would fill the button with
        // it.
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(theme.colors.primary, 1.2));
        painter->drawPath(shape);
        const QFont font = buttonFont(option.font);
        const QFontMetrics fm(font);
        const QString label = mw::tr("Receive");
        const int content = kButtonIcon + 8 + fm.horizontalAdvance(label);
        // Centres icon and label as one block. Placing both from the block's leading edge keeps
        // the icon ahead of the label in either direction.
        const QRect contentRect = fromLead(button, (button.width() - content) / 2, content, button.top(),
                                           button.height(), direction);
        const QRect icon =
            fromLead(contentRect, 0, kButtonIcon, middle - kButtonIcon / 2, kButtonIcon, direction);
        PurchasingIcons::icon(PurchasingIcons::Inbox, kButtonIcon, theme.colors.primary).paint(painter, icon);
        const QRect text = fromLead(contentRect, kButtonIcon + 8, content - kButtonIcon - 8, button.top(),
                                    button.height(), direction);
        painter->setFont(font);
        painter->setPen(theme.colors.primary);
        painter->drawText(text, Qt::AlignCenter | Qt::TextDontClip, label);
        trailUsed = button.width() + 12;
    }
    const QFont pillFont = Pill::pillFont(option.font);
    const QString status = statusText(*order);
    const QSize pillSize = Pill::pillSize(status, pillFont);
    const Qt::LayoutDirection mirrored = direction == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
    // With a button of 104 pixels trailUsed is 116, so the pill ends 12 pixels short of the
    // button.
    const QRect pill = fromLead(inner, trailUsed, pillSize.width(), middle - pillSize.height() / 2,
                                pillSize.height(), mirrored);
    Pill::paintPill(*painter, pill, status, statusColour(*order), pillFont);

    // The texts take what is left between the badge and the pill.
    const int textLead = kBadge + 14;
    // In a 400-pixel item the inner width is 366; with a 104-pixel button and a 70-pixel pill the
    // texts get 366 - 58 - 116 - 70 - 12 = 110. A narrow window would make this negative, hence
    // the 0.
    const int textWidth = std::max(0, inner.width() - textLead - trailUsed - pillSize.width() - 12);
    QFont title = option.font;
    title.setWeight(QFont::DemiBold);
    const QFontMetrics titleMetrics(title), bodyMetrics(option.font);
    const int total = titleMetrics.height() + 4 + bodyMetrics.height();
    // Both lines are centred as one block: heights of 18 and 16 make 18 + 4 + 16 = 38, starting 19
    // above the middle.
    const int top = middle - total / 2;
    const QRect titleRect = fromLead(inner, textLead, textWidth, top, titleMetrics.height(), direction);
    const QRect bodyRect = fromLead(inner, textLead, textWidth, top + titleMetrics.height() + 4,
                                    bodyMetrics.height(), direction);
    const int lead = static_cast<int>(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    painter->setFont(title);
    painter->setPen(theme.colors.text);
    painter->drawText(
        titleRect, lead | Qt::AlignVCenter,
        titleMetrics.elidedText(QString::fromStdString(order->number), Qt::ElideRight, textWidth));
    painter->setFont(option.font);
    painter->setPen(toneTextColor(Tone::neutral));
    // A long supplier's name is cut, never the order's total after it.
    const QString amount = QStringLiteral(" · ") + formatAmount(order->subtotal);
    // The amount's width comes off first: of 110 pixels, an amount of 50 leaves the supplier 60.
    const QString supplier =
        bodyMetrics.elidedText(QString::fromStdString(order->supplierName), Qt::ElideRight,
                               std::max(0, textWidth - bodyMetrics.horizontalAdvance(amount)));
    painter->drawText(bodyRect, lead | Qt::AlignVCenter, supplier + amount);
    painter->restore();
}

bool PurchaseOrderCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                            const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only a left-button release inside the button of an order not yet received emits the signal,
    // and true reports the event as handled. Everything else goes on to the base class.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const PurchaseOrderRow* order = orderAt_(index.row());
        if (order && !order->received() && mouse->button() == Qt::LeftButton &&
            receiveRect(option.rect, option.direction, option.font).contains(mouse->position().toPoint())) {
            emit receiveClicked(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace mw
