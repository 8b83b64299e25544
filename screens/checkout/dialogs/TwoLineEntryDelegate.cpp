#include "screens/checkout/dialogs/TwoLineEntryDelegate.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"

#include <QPainter>

namespace mw {

namespace {

QFont titleFont() {
    QFont f = ActiveTheme::get().textFont(TextRole::BodyLarge);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont subtitleFont() {
    return ActiveTheme::get().textFont(TextRole::BodySmall);
}

}  // namespace

QSize TwoLineEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const QFontMetrics title(titleFont());
    const QFontMetrics sub(subtitleFont());
    return QSize(option.rect.width(), 12 + title.height() + 2 + sub.height() + 12);
}

void TwoLineEntryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const Theme& theme = ActiveTheme::get();
    p->save();
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected)) {
        QColor hover = theme.colors.primary;
        hover.setAlphaF(0.08);
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(hover);
        p->drawRoundedRect(QRectF(option.rect).adjusted(0, 1, 0, -1), 8, 8);
    }
    const QRect inner = option.rect.adjusted(12, 12, -12, -12);
    const Qt::Alignment leading = InterfaceDirection::leadingEdge(option.widget);
    const QFont title = titleFont();
    const QFont sub = subtitleFont();
    const int titleHeight = QFontMetrics(title).height();
    p->setFont(title);
    p->setPen(theme.colors.text);
    const QRect titleRect(inner.left(), inner.top(), inner.width(), titleHeight);
    p->drawText(titleRect, leading | Qt::AlignVCenter,
                QFontMetrics(title).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                               inner.width()));
    p->setFont(sub);
    p->setPen(theme.colors.muted);
    const QRect subRect(inner.left(), titleRect.bottom() + 3, inner.width(), QFontMetrics(sub).height());
    p->drawText(subRect, leading | Qt::AlignVCenter, index.data(kSubtitleRole).toString());
    p->restore();
}

}  // namespace mw
