/*
 * Stacks a badge, a title and, when given, a message and an action button in one centred column.
 * The constructor builds it all, and the parts are children of the view, which deletes them. The
 * message colour and the button icon are handed to the theme hooks as functions of the theme,
 * while the badge colour and the title font are set once here.
 */
#include "app/widgets/feedback/EmptyStateView.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

EmptyStateView::EmptyStateView(const QIcon& icon, const QString& title, const std::optional<QString>& message,
                               const std::optional<QString>& actionLabel, std::function<void()> action,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("emptyStateView"));
    const Theme& theme = ActiveTheme::get();
    const QColor teal("#0F766E");
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(10);

    auto* badge = new QLabel(this);
    badge->setObjectName(QStringLiteral("emptyStateIcon"));
    badge->setPixmap(ViewIcons::badge(icon, 72, teal, devicePixelRatioF()));
    badge->setFixedSize(72, 72);
    column->addWidget(badge, 0, Qt::AlignHCenter);

    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("emptyStateTitle"));
    // Without this QLabel guesses the format, and a title that contains markup would be rendered
    // instead of shown as written.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(theme.textFont(TextRole::TitleMedium));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);

    if (message) {
        auto* text = new QLabel(*message, this);
        text->setObjectName(QStringLiteral("emptyStateMessage"));
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        // A wrapping label can be squeezed into a very narrow column when centred; the minimum
        // keeps its lines readable.
        text->setMinimumWidth(280);
        setThemedStyleSheet(
            text, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
        column->addWidget(text);
    }
    // An empty std::function counts as false, so a label without an action makes no button that
    // would do nothing. A label that is present but empty still makes one.
    if (actionLabel && action) {
        auto* button = new QPushButton(*actionLabel, this);
        onThemeChange(button,
                      [button](const Theme& t) { button->setIcon(ViewIcons::plus(18, t.colors.onPrimary)); });
        button->setObjectName(QStringLiteral("emptyStateAction"));
        connect(button, &QPushButton::clicked, this, [action] {
            try {
                action();
            } catch (...) {
                // The caller's action shows its own errors; none may leave the click.
            }
        });
        column->addSpacing(6);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
}

}  // namespace mw
