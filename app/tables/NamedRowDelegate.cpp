/*
 * Draws a picture with a bold name in one column and a row of icons in another, over what the base
 * delegate paints, and works out which icon the mouse is on. Painting, clicks and tips take the
 * icon places from actionRect, so what is drawn and what reacts stay together. A mouse release
 * stores the icon hit in clicked_ before the base class handles the event, and the row action then
 * collects it with takeClickedAction.
 */
#include "app/tables/NamedRowDelegate.h"

#include "app/theme/ActiveTheme.h"
#include "app/widgets/pictures/EntityAvatar.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace mw {

namespace {

constexpr int kNameLead = 12;   // from the leading edge to the picture
constexpr int kNameTrail = 8;   // from the name to the trailing edge
constexpr int kAvatarGap = 12;  // between the picture and the name

}  // namespace

NamedRowDelegate::NamedRowDelegate(NamedAt namedAt, int avatarRadius, QObject* parent)
    : RecordTableDelegate(parent), namedAt_(std::move(namedAt)), avatarRadius_(avatarRadius) {}

void NamedRowDelegate::setColumns(int nameColumn, int actionsColumn, std::vector<Action> actions) {
    nameColumn_ = nameColumn;
    actionsColumn_ = actionsColumn;
    actions_ = std::move(actions);
}

int NamedRowDelegate::actionsWidth(int count) {
    // Three icons take 2 * 8 + 3 * 32 + 2 * 4 = 120 pixels; the max keeps a count of 0 from
    // subtracting a gap.
    return 2 * actionInset + count * iconBox + std::max(0, count - 1) * actionGap;
}

QRect NamedRowDelegate::actionRect(const QRect& cell, int action, Qt::LayoutDirection direction) const {
    // The icons end at the trailing edge, the first of them furthest from it.
    const int count = static_cast<int>(actions_.size());
    // The distance from the icon's leading edge to the cell's trailing edge: of two actions, the
    // first gets 8 + 2 * 32 + 4 = 76 and the second 8 + 32 = 40.
    const int fromEnd = actionInset + (count - action) * iconBox + (count - 1 - action) * actionGap;
    // QRect::right() is the last pixel inside the cell, hence the + 1.
    const QRect leftToRight(cell.right() + 1 - fromEnd, cell.top() + (cell.height() - iconBox) / 2, iconBox,
                            iconBox);
    // The place is worked out for left to right, then mirrored within the cell when the view reads
    // the other way.
    return QStyle::visualRect(direction, cell, leftToRight);
}

std::optional<int> NamedRowDelegate::actionAt(const QRect& cell, const QPoint& point,
                                              Qt::LayoutDirection direction) const {
    for (int i = 0; i < static_cast<int>(actions_.size()); ++i)
        if (actionRect(cell, i, direction).contains(point))
            return i;
    // A point in a gap or in the inset hits no icon, so a click there leaves no action to take.
    return std::nullopt;
}

int NamedRowDelegate::nameWidth(int cellWidth) {
    // A cell of 200 pixels leaves 200 - 12 - 38 - 12 - 8 = 130 for the name; one too narrow leaves
    // 0 rather than a negative width.
    return std::max(0, cellWidth - kNameLead - avatarSize - kAvatarGap - kNameTrail);
}

QString NamedRowDelegate::shownName(const QString& name, const QFont& font, int cellWidth) {
    // Measured in bold because paint draws the name in bold; measuring the plain font could let a
    // long name overrun its space.
    QFont bold = font;
    bold.setBold(true);
    return QFontMetrics(bold).elidedText(name, Qt::ElideRight, nameWidth(cellWidth));
}

std::optional<int> NamedRowDelegate::takeClickedAction() {
    const auto action = clicked_;
    clicked_.reset();
    return action;
}

void NamedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    RecordTableDelegate::paint(painter, option, index);
    const int column = index.column();
    if (column != nameColumn_ && column != actionsColumn_)
        return;
    const Qt::LayoutDirection direction = option.direction;
    const Theme& theme = ActiveTheme::get();
    // The view uses one painter for its cells, so the font and pen set below must not leak into
    // the next one.
    painter->save();
    if (column == nameColumn_) {
        const std::optional<Named> named = namedAt_(index.row());
        if (named) {
            const QRect& cell = option.rect;
            const QRect avatar(cell.left() + kNameLead, cell.top() + (cell.height() - avatarSize) / 2,
                               avatarSize, avatarSize);
            EntityAvatar::paintAvatar(*painter, QStyle::visualRect(direction, cell, avatar), named->entity,
                                      named->id, named->name, avatarRadius_, AvatarFit::Cover, option.font);
            const QRect text(avatar.right() + 1 + kAvatarGap, cell.top(), nameWidth(cell.width()),
                             cell.height() - 1);
            QFont bold = option.font;
            bold.setBold(true);
            painter->setFont(bold);
            painter->setPen(theme.colors.text);
            // A name is laid out in its own direction; it still starts at the cell's leading edge.
            const int lead = static_cast<int>(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
            painter->drawText(QStyle::visualRect(direction, cell, text), lead | Qt::AlignVCenter,
                              shownName(named->name, option.font, cell.width()));
        }
    } else if (namedAt_(index.row())) {
        // Icons are drawn only where namedAt_ knows the row, so a row past the last stays bare.
        for (int i = 0; i < static_cast<int>(actions_.size()); ++i) {
            const QRect box = actionRect(option.rect, i, direction);
            // (32 - 20) / 2 = 6 pixels on each side centre the icon in its larger click box.
            const int inset = (iconBox - iconSize) / 2;
            actions_[static_cast<std::size_t>(i)]
                .icon(iconSize, theme.colors.muted)
                .paint(painter, box.adjusted(inset, inset, -inset, -inset));
        }
    }
    painter->restore();
}

bool NamedRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Every release is judged afresh: a click the list refused leaves nothing for the next one.
    if (event->type() == QEvent::MouseButtonRelease)
        clicked_ = actionsColumn_ >= 0 && index.column() == actionsColumn_
                       ? actionAt(option.rect, static_cast<QMouseEvent*>(event)->position().toPoint(),
                                  option.direction)
                       : std::nullopt;
    return RecordTableDelegate::editorEvent(event, model, option, index);
}

bool NamedRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip && actionsColumn_ >= 0 && index.column() == actionsColumn_) {
        if (const std::optional<int> action = actionAt(option.rect, event->pos(), option.direction)) {
            QToolTip::showText(event->globalPos(), actions_[static_cast<std::size_t>(*action)].tip, view);
            return true;
        }
    }
    // Away from the icons, and in the other columns, the base class decides about the tip.
    return RecordTableDelegate::helpEvent(event, view, option, index);
}

}  // namespace mw
