/*
 * Draws one supplier per list row: a rounded tint for selection or hover, an avatar, the name, a
 * line of contact details and the balance. sizeHint sets the row's height and paint fills it,
 * reading the supplier's record straight from a SupplierListModel. Within paint the order matters:
 * the balance is measured and placed first, and the name and contact lines are cut to what it
 * leaves. Each horizontal step has a mirrored branch for right-to-left layouts.
 */
#include "screens/backoffice/suppliers/SupplierCardDelegate.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/Tone.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "app/widgets/pictures/EntityAvatar.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/TextRuns.h"
#include "screens/backoffice/suppliers/SupplierListModel.h"
#include "screens/backoffice/suppliers/SupplierValues.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace mw {

namespace {

constexpr int kSupplierCardPadding = 12;
constexpr int kSupplierCardAvatar = 42;

}  // namespace

SupplierCardDelegate::SupplierCardDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Two lines of the row's font plus 24 pixels, but at least rowHeight, so a larger font grows the
// row: a font 30 pixels high asks for 84.
QSize SupplierCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const QFontMetrics fm(option.font);
    return {option.rect.width(), std::max(rowHeight, fm.height() * 2 + 24)};
}

void SupplierCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // rowAt belongs to this model class, so an index from another model, such as a proxy, draws
    // nothing. The return comes before painter->save(), which keeps save and restore paired.
    const auto* model = qobject_cast<const SupplierListModel*>(index.model());
    if (!model)
        return;
    const Json& row = model->rowAt(index.row());
    const Theme& theme = ActiveTheme::get();
    const bool rtl = option.direction == Qt::RightToLeft;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(4, 2, -4, -2);
    QColor tint = toneColor(Tone::brand);
    // Selection is tested first, so a selected row under the mouse keeps the stronger tint.
    if (index.data(SupplierListModel::SelectedRole).toBool()) {
        tint.setAlphaF(0.08);
    } else if (option.state & QStyle::State_MouseOver) {
        tint.setAlphaF(0.04);
    } else {
        tint = Qt::transparent;
    }
    if (tint.alpha() > 0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(card), 10, 10);
        painter->fillPath(path, tint);
    }

    const QRect area = card.adjusted(kSupplierCardPadding, 0, -kSupplierCardPadding, 0);
    QRect avatar(0, area.top() + (area.height() - kSupplierCardAvatar) / 2, kSupplierCardAvatar,
                 kSupplierCardAvatar);
    // QRect::right() is left + width - 1, hence the + 1: an area from 16 to 215 puts the 42 pixel
    // avatar at 174 to 215.
    avatar.moveLeft(rtl ? area.right() - kSupplierCardAvatar + 1 : area.left());
    const QString name = supplierText(row, "name");
    const std::int64_t id = supplierId(row).value_or(0);
    EntityAvatar::paintAvatar(*painter, avatar, QStringLiteral("supplier"), id, name, 10, AvatarFit::Cover,
                              option.font);

    QRect text = rtl ? area.adjusted(0, 0, -(kSupplierCardAvatar + 12), 0)
                     : area.adjusted(kSupplierCardAvatar + 12, 0, 0, 0);
    const double balance = replyNumberAt(row, "balance");
    QFont bold = option.font;
    bold.setWeight(QFont::Bold);
    QFont title = option.font;
    title.setWeight(QFont::DemiBold);
    QFont small = option.font;
    // A font sized in pixels reports a point size of -1; it keeps its size.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.9);
    const QFontMetrics titleMetrics(title), smallMetrics(small);
    const QString subtitle = joinedDetails({supplierText(row, "contact_person"), supplierText(row, "phone")});
    // A zero balance leaves the text empty and the width 0, so no room is held back for it.
    const QString amount = balance != 0 ? formatMoney(balance) : QString();
    const int amountWidth = amount.isEmpty() ? 0 : QFontMetrics(bold).horizontalAdvance(amount) + 4;
    // A long name beside a balance of lakhs would keep a few letters: the balance then goes
    // under it, at the card's trailing edge, and the name has the whole line.
    const int besideRoom = text.width() - (amountWidth + 10);
    // With 200 pixels of text and an amount 90 wide, besideRoom is 100, under the limit of 120, so
    // a name 150 wide sends the amount below. An amount 60 wide leaves 130, and the name is
    // shortened beside it instead.
    const bool amountUnder = amountWidth > 0 && titleMetrics.horizontalAdvance(name) > besideRoom &&
                             besideRoom < text.width() * 3 / 5;
    // The second line counts when either a subtitle or the moved amount needs it; otherwise the
    // name alone is centred.
    const int total =
        titleMetrics.height() + (subtitle.isEmpty() && !amountUnder ? 0 : 2 + smallMetrics.height());
    const int top = text.top() + (text.height() - total) / 2;
    QRect nameLine(text.left(), top, text.width(), titleMetrics.height());
    QRect secondLine(text.left(), top + titleMetrics.height() + 2, text.width(), smallMetrics.height());
    if (amountWidth > 0) {
        const QRect band = amountUnder ? secondLine : text;
        const QRect amountRect =
            rtl ? QRect(band.left(), band.top(), amountWidth, band.height())
                : QRect(band.right() - amountWidth + 1, band.top(), amountWidth, band.height());
        painter->setFont(bold);
        painter->setPen(balance > 0 ? toneTextColor(Tone::warning) : creditAmountColour());
        // An amount reads left to right in every language ("-$35.00", never "$35.00-").
        painter->setLayoutDirection(Qt::LeftToRight);
        painter->drawText(amountRect,
                          Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight),
                          amount);
        // A reference, so the line that shares its height with the amount is itself narrowed.
        QRect& beside = amountUnder ? secondLine : nameLine;
        beside =
            rtl ? beside.adjusted(amountWidth + 10, 0, 0, 0) : beside.adjusted(0, 0, -(amountWidth + 10), 0);
        // An amount beside the name is centred over both lines, so the subtitle must clear it too.
        if (!amountUnder)
            secondLine = rtl ? secondLine.adjusted(amountWidth + 10, 0, 0, 0)
                             : secondLine.adjusted(0, 0, -(amountWidth + 10), 0);
    }
    // Names run in their own direction and are cut at their own end; they still start at the
    // card's leading edge.
    const int lead =
        static_cast<int>((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    painter->setFont(title);
    painter->setPen(theme.colors.text);
    // Replaces the left-to-right setting the amount may have left on the painter.
    painter->setLayoutDirection(ownDirection(name));
    painter->drawText(nameLine, lead, titleMetrics.elidedText(name, Qt::ElideRight, nameLine.width() - 2));
    if (!subtitle.isEmpty()) {
        painter->setFont(small);
        painter->setPen(theme.colors.muted);
        // The phone stays whole and the contact's name gives way ("Imran… · 041-8765432").
        ElidedLabel::drawNameLine(*painter, secondLine, Qt::Alignment(lead),
                                  ElidedLabel::elidedName(smallMetrics, subtitle, secondLine.width() - 2));
    }
    painter->restore();
}

}  // namespace mw
