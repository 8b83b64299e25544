#include "screens/checkout/dialogs/TwoLineEntryDelegate.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "i18n/TextRuns.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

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

// The height of the text's line as drawn: a sign taken from a fallback font (an "&" in the
// right-to-left face) lowers the baseline below what the font's own height allows for.
int lineHeight(const QString& text, const QFont& font) {
    const int plain = QFontMetrics(font).height();
    if (text.isEmpty())
        return plain;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    const int drawn = line.isValid() ? static_cast<int>(std::ceil(line.height())) : plain;
    layout.endLayout();
    return std::max(plain, drawn);
}

}  // namespace

QSize TwoLineEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int title = lineHeight(index.data(Qt::DisplayRole).toString(), titleFont());
    const int sub = lineHeight(index.data(kSubtitleRole).toString(), subtitleFont());
    return QSize(option.rect.width(), 12 + title + 3 + sub + 12);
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
    const QString titleText =
        QFontMetrics(title).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, inner.width());
    const QString subText = index.data(kSubtitleRole).toString();
    const int titleHeight = lineHeight(titleText, title);
    p->setFont(title);
    p->setPen(theme.colors.text);
    const QRect titleRect(inner.left(), inner.top(), inner.width(), titleHeight);
    // Each line in its own direction: a phone's or an amount's digits keep their order, a Latin
    // name its full stop, whatever the interface's direction.
    QTextOption lineOption(leading | Qt::AlignVCenter);
    lineOption.setWrapMode(QTextOption::NoWrap);
    lineOption.setTextDirection(ownDirection(titleText));
    p->drawText(QRectF(titleRect), titleText, lineOption);
    p->setFont(sub);
    p->setPen(theme.colors.muted);
    const QRect subRect(inner.left(), titleRect.bottom() + 3, inner.width(), lineHeight(subText, sub));
    lineOption.setTextDirection(ownDirection(subText));
    p->drawText(QRectF(subRect), subText, lineOption);
    p->restore();
}

}  // namespace mw
