/*
 * Filters a list of labels while the user types and reports the chosen one by its index in the
 * original list. Each text change runs refresh, which recomputes matches_, refills the list,
 * resizes the dialog and, once it is visible, places it again. Enter takes the first match and a
 * click takes the clicked row; both end in choose. While shown, the dialog lays a dimming widget
 * over the parent's window. That widget belongs to the window and not to the dialog, so hiding or
 * destroying the palette has to remove it.
 */
#include "app/frame/CommandPalette.h"

#include "app/frame/NavIcons.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "i18n/Translation.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace mw {

namespace {
// Used for both the rows and the list's height in refresh, so that the list ends on a whole row.
constexpr int rowHeight = 40;
}

CommandPalette::CommandPalette(QStringList labels, QWidget* window)
    : QDialog(window), labels_(std::move(labels)) {
    setObjectName(QStringLiteral("commandPalette"));
    // A popup closes when the user clicks beside it, which rejects the dialog.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // The dialog deletes itself once closed, so it has to be created with new, and its pointer
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedWidth(paletteWidth);
    const Theme& theme = ActiveTheme::get();
    const auto& c = theme.colors;
    // The card is painted with its rounded corners; what lies outside them stays see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("paletteField"));
    field_->setPlaceholderText(mw::tr("Go to..."));
    QAction* glass = field_->addAction(QIcon(), QLineEdit::LeadingPosition);
    onThemeChange(glass, [glass](const Theme& t) {
        glass->setIcon(NavIcons::icon(NavIcons::Search, 18, t.colors.muted));
    });
    // Lets eventFilter see the field's key presses before the field does.
    field_->installEventFilter(this);
    column->addWidget(field_);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("paletteList"));
    // The focus stays in the text field when a row is clicked, so typing goes on there.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setUniformItemSizes(true);
    list_->setFont(theme.textFont(TextRole::BodyLarge));
    QColor tint = c.primary;
    tint.setAlphaF(0.12);
    setThemedStyleSheet(list_, [](const Theme& t) {
        const auto& c = t.colors;
        return QStringLiteral(
                   "QListWidget { background: transparent; outline: none; }"
                   "QListWidget::item { padding-left: 12px; padding-right: 12px; border-radius: 10px; color: "
                   "%1; }"
                   "QListWidget::item:hover { background: %2; }"
                   "QListWidget::item:selected { background: rgba(%3, %4, %5, 0.14); color: %6; }")
            .arg(c.text.name(), c.background.name())
            .arg(c.primary.red())
            .arg(c.primary.green())
            .arg(c.primary.blue())
            .arg(c.primary.name());
    });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The row number is of no use after filtering, so the label's original index is read from
        // the item.
        if (item)
            choose(item->data(Qt::UserRole).toInt());
    });
    column->addWidget(list_);

    nothing_ = new QLabel(mw::tr("Nothing matches."), this);
    nothing_->setObjectName(QStringLiteral("paletteNothing"));
    nothing_->setAlignment(Qt::AlignCenter);
    nothing_->setMinimumHeight(56);
    setThemedStyleSheet(
        nothing_, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    column->addWidget(nothing_);

    connect(field_, &QLineEdit::textChanged, this, [this] { refresh(); });
    // With no match, Enter does nothing and the palette stays open.
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        if (!matches_.isEmpty())
            choose(matches_.first());
    });
    // Fills the list for the empty query, that is, with every label. The dialog is not visible
    // yet, so placing it is left to showEvent.
    refresh();
}

// An empty query matches everything. For the labels "Products", "Customers" and "Reports", the
// query "RO" gives just index 0. Spaces in the query count as typed.
QList<int> CommandPalette::matches(const QStringList& labels, const QString& query) {
    const QString q = query.toLower();
    QList<int> found;
    for (int i = 0; i < labels.size(); ++i) {
        if (q.isEmpty() || labels[i].toLower().contains(q))
            found << i;
    }
    return found;
}

void CommandPalette::refresh() {
    matches_ = matches(labels_, field_->text());
    list_->clear();
    for (int index : matches_) {
        auto* item = new QListWidgetItem(labels_[index], list_);
        item->setData(Qt::UserRole, index);
        item->setSizeHint(QSize(0, rowHeight));
    }
    if (!matches_.isEmpty())
        list_->setCurrentRow(0);
    list_->setVisible(!matches_.isEmpty());
    // Three matches give 3 * 40 + 4 = 124 pixels. From ten matches on the height stays at 404 and
    // the list scrolls.
    list_->setFixedHeight(std::min<int>(static_cast<int>(matches_.size()), 10) * rowHeight + 4);
    nothing_->setVisible(matches_.isEmpty());
    // The list's height has just changed, so the dialog is fitted to it before place uses its
    // size.
    adjustSize();
    if (isVisible())
        place();
}

// Needs the dialog's final size. For a window at (100, 50) of 1200 by 800 and a dialog of 460 by
// 320, x is 100 + 370 = 470 and y is 50 + 200 - 80 = 170. Without a parent the position is left
// alone.
void CommandPalette::place() {
    QWidget* w = parentWidget() ? parentWidget()->window() : nullptr;
    if (!w)
        return;
    const QRect area(w->mapToGlobal(QPoint(0, 0)), w->size());
    // A quarter of the way down the dialog lies a quarter of the way down the window.
    const int x = area.left() + (area.width() - width()) / 2;
    const int y = area.top() + area.height() / 4 - height() / 4;
    move(x, y);
}

void CommandPalette::choose(int index) {
    // The signal goes out before accept, because accept closes the dialog and thereby starts its
    // deletion.
    emit chosen(index);
    accept();
}

void CommandPalette::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window behind dims while the palette is open.
    if (QWidget* w = parentWidget() ? parentWidget()->window() : nullptr; w && !dim_) {
        // Made only when there is no veil yet, so a repeated show event does not stack a second
        // one and darken the window further.
        dim_ = new QWidget(w);
        dim_->setObjectName(QStringLiteral("paletteDim"));
        dim_->setAttribute(Qt::WA_TransparentForMouseEvents);
        dim_->setAttribute(Qt::WA_StyledBackground);
        dim_->setStyleSheet(QStringLiteral("QWidget#paletteDim { background: rgba(2, 6, 23, 0.45); }"));
        dim_->setGeometry(w->rect());
        dim_->show();
        dim_->raise();
    }
    place();
    field_->setFocus(Qt::PopupFocusReason);
}

void CommandPalette::hideEvent(QHideEvent* event) {
    // The guarded pointer is null if the window has already taken the veil down with it.
    if (dim_)
        dim_->deleteLater();
    QDialog::hideEvent(event);
}

CommandPalette::~CommandPalette() {
    // Covers a palette destroyed while its veil still exists, for example before the deferred
    // deletion from hideEvent has run.
    if (dim_)
        delete dim_.data();
}

void CommandPalette::paintEvent(QPaintEvent*) {
    const auto& c = ActiveTheme::get().colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.border, 1));
    p.setBrush(c.surface);
    // The inset of half a pixel centres the one-pixel border on pixel rows, which keeps the
    // straight edges sharp and inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

bool CommandPalette::eventFilter(QObject* watched, QEvent* event) {
    // The arrow keys have no meaning of their own here: the highlight stays on the first match.
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true swallows the key, so the field does not receive it.
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace mw
