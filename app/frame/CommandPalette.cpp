#include "app/frame/CommandPalette.h"

#include "app/theme/ActiveTheme.h"
#include "app/frame/NavIcons.h"
#include "app/i18n/Translation.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace mw {

namespace {
constexpr int rowHeight = 40;
}

CommandPalette::CommandPalette(QStringList labels, QWidget* window)
    : QDialog(window), labels_(std::move(labels)) {
    setObjectName(QStringLiteral("commandPalette"));
    // A popup closes when the user clicks beside it, which rejects the dialog.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedWidth(paletteWidth);
    const Theme& theme = ActiveTheme::get();
    const auto& c = theme.colors;
    setStyleSheet(QStringLiteral(
                      "QDialog#commandPalette { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(c.surface.name(), c.border.name()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("paletteField"));
    field_->setPlaceholderText(mw::tr("Go to..."));
    field_->addAction(NavIcons::icon(NavIcons::Search, 18, c.muted), QLineEdit::LeadingPosition);
    field_->installEventFilter(this);
    column->addWidget(field_);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("paletteList"));
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setUniformItemSizes(true);
    list_->setFont(theme.textFont(TextRole::BodyLarge));
    QColor tint = c.primary;
    tint.setAlphaF(0.12);
    list_->setStyleSheet(
        QStringLiteral(
            "QListWidget { background: transparent; outline: none; }"
            "QListWidget::item { padding-left: 12px; padding-right: 12px; border-radius: 10px; color: %1; }"
            "QListWidget::item:hover { background: %2; }"
            "QListWidget::item:selected { background: rgba(%3, %4, %5, 0.14); color: %6; }")
            .arg(c.text.name(), c.background.name())
            .arg(c.primary.red())
            .arg(c.primary.green())
            .arg(c.primary.blue())
            .arg(c.primary.name()));
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item)
            choose(item->data(Qt::UserRole).toInt());
    });
    column->addWidget(list_);

    nothing_ = new QLabel(mw::tr("Nothing matches."), this);
    nothing_->setObjectName(QStringLiteral("paletteNothing"));
    nothing_->setAlignment(Qt::AlignCenter);
    nothing_->setMinimumHeight(56);
    nothing_->setStyleSheet(QStringLiteral("color: %1;").arg(c.muted.name()));
    column->addWidget(nothing_);

    connect(field_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        if (!matches_.isEmpty())
            choose(matches_.first());
    });
    refresh();
}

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
    list_->setFixedHeight(std::min<int>(static_cast<int>(matches_.size()), 10) * rowHeight + 4);
    nothing_->setVisible(matches_.isEmpty());
    adjustSize();
    if (isVisible())
        place();
}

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
    emit chosen(index);
    accept();
}

void CommandPalette::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    place();
    field_->setFocus(Qt::PopupFocusReason);
}

bool CommandPalette::eventFilter(QObject* watched, QEvent* event) {
    // The arrow keys have no meaning of their own here: the highlight stays on the first match.
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace mw
