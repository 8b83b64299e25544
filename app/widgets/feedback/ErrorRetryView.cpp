/*
 * Builds the column shown in place of data that failed to load. Both constructors end in build(),
 * which stores the message and adds the icon, the text and possibly the button. offersRetry_ must
 * be settled before build() reads it: one constructor keeps the default of true, the other derives
 * it from the exception in its initializer list.
 */
#include "app/widgets/feedback/ErrorRetryView.h"

#include "app/kit/ScreenCall.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "i18n/Translation.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

ErrorRetryView::ErrorRetryView(const QString& message, std::function<void()> retry, QWidget* parent)
    : QWidget(parent) {
    build(message, std::move(retry));
}

ErrorRetryView::ErrorRetryView(const QString& lead, std::exception_ptr failure, std::function<void()> retry,
                               QWidget* parent)
    : QWidget(parent), offersRetry_(!ScreenCall::refusesRights(failure)) {
    const QString text = ScreenCall::errorText(failure);
    // The lead gets a line of its own, and an empty lead leaves no blank line above the failure's
    // text.
    build(lead.isEmpty() ? text : lead + QLatin1Char('\n') + text, std::move(retry));
}

void ErrorRetryView::build(const QString& message, std::function<void()> retry) {
    message_ = message;
    setObjectName(QStringLiteral("errorRetryView"));
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("errorRetryIcon"));
    onThemeChange(icon, [icon](const Theme& t) {
        icon->setPixmap(ViewIcons::cloudOff(48, t.colors.muted, icon->devicePixelRatioF()));
    });
    column->addWidget(icon, 0, Qt::AlignHCenter);

    auto* text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("errorRetryMessage"));
    // Plain text shows markup characters in a failure as they are and keeps the line break after
    // the lead, which rich text would turn into a space.
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);

    if (!offersRetry_)
        return;
    auto* button = new QPushButton(mw::tr("Retry"), this);
    onThemeChange(button,
                  [button](const Theme& t) { button->setIcon(ViewIcons::refresh(18, t.colors.onPrimary)); });
    button->setObjectName(QStringLiteral("errorRetryButton"));
    // The connection owns the callback from here on. An empty one makes the click do nothing.
    connect(button, &QPushButton::clicked, this, [retry = std::move(retry)] {
        try {
            if (retry)
                retry();
        } catch (...) {
        }
    });
    column->addWidget(button, 0, Qt::AlignHCenter);
}

}  // namespace mw
