#include "app/theme/InterfaceStyle.h"

#include "app/theme/InterfaceDirection.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace mw {

InterfaceStyle::InterfaceStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("mirrowen"));
}

void InterfaceStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                  bool enabled, const QString& text, QPalette::ColorRole textRole) const {
    Qt::LayoutDirection direction = painter ? painter->layoutDirection() : Qt::LayoutDirectionAuto;
    if (direction == Qt::LayoutDirectionAuto)
        direction = QGuiApplication::layoutDirection();
    // QLabel forces the direction its text suggests; the widget's wins (a text without a
    // right-to-left letter keeps running left to right); a data text runs in its own.
    direction = InterfaceDirection::directionOf(
        painter ? dynamic_cast<const QWidget*>(painter->device()) : nullptr, text, direction);
    // A push button with an icon places its text against the icon itself and names that edge as
    // it stands on the screen; forcing the paragraph's direction below must not mirror it again,
    // which put Urdu text at the far side of the button, away from its icon.
    if (const auto* button = painter ? dynamic_cast<const QPushButton*>(painter->device()) : nullptr;
        button && !button->icon().isNull())
        flags |= Qt::AlignAbsolute;
    flags &= ~(Qt::TextForceLeftToRight | Qt::TextForceRightToLeft);
    flags |= direction == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

void InterfaceStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox || !painter || !option)
        return;
    // Fusion edges the box in a shade of the window colour: on a dark card an unticked box all
    // but vanishes. The keyboard focus keeps its own edge.
    if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(0.5, 0.5);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(option->palette.color(QPalette::PlaceholderText), 1));
    painter->drawRect(QRectF(option->rect.adjusted(0, 0, -1, -1)));
    painter->restore();
}

}  // namespace mw
