/*
 * Builds a fixed page of symbol, title and error text, stacked in one column that stretches keep
 * in the middle both ways. Only the error label is kept as a member, because its text can be read
 * back later.
 */
#include "app/start/StartupErrorScreen.h"

#include "app/theme/LineIcons.h"
#include "app/theme/ThemeHooks.h"
#include "i18n/Translation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mw {

StartupErrorScreen::StartupErrorScreen(const QString& errorText, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("startupErrorScreen"));
    auto* symbol = new QLabel(this);
    symbol->setObjectName(QStringLiteral("startupErrorSymbol"));
    // A pixmap has its colour drawn in, so it must be made again when the theme changes.
    onThemeChange(symbol, [symbol](const Theme& t) {
        symbol->setPixmap(
            LineIcons::pixmap(LineIcons::Error, 56, t.colors.error, symbol->devicePixelRatioF()));
    });
    symbol->setAlignment(Qt::AlignCenter);

    auto* title = new QLabel(mw::tr("Could not open the shop data."), this);
    title->setObjectName(QStringLiteral("startupErrorTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);

    message_ = new QLabel(errorText, this);
    message_->setObjectName(QStringLiteral("startupErrorText"));
    // The error may hold any characters; as plain text, something like <b> is shown as written and
    // not taken for markup.
    message_->setTextFormat(Qt::PlainText);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // A centred column at most 640 pixels wide; the texts wrap inside it.
    auto* content = new QWidget(this);
    content->setMaximumWidth(640);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(symbol);
    column->addWidget(title);
    column->addWidget(message_);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    // The large factor gives the content nearly all the width until its maximum stops it: with
    // 1000 pixels inside the margins it takes 640, leaving about 180 on each side.
    row->addWidget(content, 1000);
    row->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(32, 32, 32, 32);
    page->addStretch(1);
    page->addLayout(row);
    page->addStretch(1);
}

QString StartupErrorScreen::errorText() const {
    return message_->text();
}

}  // namespace mw
