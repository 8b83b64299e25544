/*
 * Builds a centred column of icon, message and retry button, and calls the given function when the
 * button is clicked. The child widgets belong to the view, which keeps no pointers to them.
 */
#include "app/widgets/ErrorRetryView.h"

#include "app/theme/ActiveTheme.h"
#include "app/i18n/Translation.h"
#include "app/theme/ViewIcons.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

ErrorRetryView::ErrorRetryView(const QString& message, std::function<void()> retry, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("errorRetryView"));
    const Theme& theme = ActiveTheme::get();
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("errorRetryIcon"));
    icon->setPixmap(ViewIcons::cloudOff(48, theme.colors.muted, devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto* text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("errorRetryMessage"));
    // Plain text keeps Qt from reading markup in the message, so angle brackets appear as typed.
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);

    auto* button = new QPushButton(ViewIcons::refresh(18, theme.colors.onPrimary), mw::tr("Retry"), this);
    button->setObjectName(QStringLiteral("errorRetryButton"));
    // The lambda holds its own copy of retry, so the caller's may go away. An empty function makes
    // the click do nothing, and exceptions stop here because they must not pass through Qt's event
    // loop.
    connect(button, &QPushButton::clicked, this, [retry] {
        try {
            if (retry)
                retry();
        } catch (...) {
        }
    });
    column->addWidget(button, 0, Qt::AlignHCenter);
}

}  // namespace mw
