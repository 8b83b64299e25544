#include "app/theme/InterfaceStyle.h"

#include "app/theme/InterfaceDirection.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextLayout>

namespace mw {

namespace {

// Wrapped right-to-left text, placed by the text layout itself. QPainter::drawText sets every
// wrapped line a space's width too far left (it leaves the line's trailing space out when it
// aligns it, and the space is drawn at the left end all the same): a full line loses its last
// letters past the label's edge.
void drawWrappedRightToLeft(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                            const QString& text, QPalette::ColorRole textRole) {
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, painter->font(), painter->device());
    QTextOption option((Qt::Alignment(flags) & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter)) |
                       Qt::AlignAbsolute);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    qreal top = rect.top();
    if (flags & Qt::AlignBottom)
        top += rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        top += (rect.height() - height) / 2;
    painter->save();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), painter->pen().widthF()));
    if (!(flags & Qt::TextDontClip))
        painter->setClipRect(rect, Qt::IntersectClip);
    layout.draw(painter, QPointF(rect.left(), top));
    painter->restore();
}

}  // namespace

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
    // Mnemonics, tabs and justified lines are left to Qt; none of them is in a wrapped label.
    if (painter && direction == Qt::RightToLeft && (flags & Qt::TextWordWrap) &&
        !(flags & (Qt::TextShowMnemonic | Qt::AlignJustify)) && !text.contains(QLatin1Char('\t'))) {
        drawWrappedRightToLeft(painter, rect, flags, palette, text, textRole);
        return;
    }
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
