/*
 * Builds the page for the opening float once, in the constructor, and from then on changes it
 * through state_. Typing goes into state_.floatText, submit() hands the parsed amount to
 * AppState::openTill through ScreenCall, and finish() records how that ended. render() is the one
 * place that puts error, busy and float text back on the widgets, so submit() and finish() change
 * state_ first and call it afterwards.
 */
#include "screens/checkout/till/OpenTillScreen.h"

#include "app/kit/NumberField.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/forms/MoneyLineEdit.h"
#include "app/widgets/forms/SectionCard.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/till/TillIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

// Everything visible is laid out in body, which the card then wraps; the closing render() brings
// the error line and the button in step with the initial state_.
OpenTillScreen::OpenTillScreen(AppState& appState, const QString& currencySymbol, QWidget* parent)
    : QWidget(parent), appState_(appState) {
    setObjectName(QStringLiteral("openTillScreen"));
    const Theme& theme = ActiveTheme::get();

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // The layout adds no gaps of its own, so each distance in the column is exactly what its
    // addSpacing call says.
    column->setSpacing(0);

    auto* icon = new QLabel(body);
    icon->setObjectName(QStringLiteral("openTillIcon"));
    icon->setAlignment(Qt::AlignHCenter);
    icon->setMinimumHeight(72);
    // The badge is a pixmap with the theme's colour painted in, so it has to be drawn anew when
    // the theme changes; a style sheet could not recolour it.
    onThemeChange(icon, [icon](const Theme& t) {
        icon->setPixmap(ViewIcons::badge(TillIcons::icon(TillIcons::OpenLock, 32, t.colors.primary), 72,
                                         t.colors.primary, icon->devicePixelRatioF()));
    });
    column->addWidget(icon);
    column->addSpacing(16);

    auto* title = new QLabel(mw::tr("Open your till"), body);
    title->setObjectName(QStringLiteral("openTillTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignHCenter);
    title->setFont(theme.textFont(TextRole::TitleLarge));
    column->addWidget(title);
    column->addSpacing(6);

    auto* hint = new QLabel(mw::tr("Count the cash in the drawer and enter it as the opening float."), body);
    hint->setObjectName(QStringLiteral("openTillHint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    setThemedStyleSheet(
        hint, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    column->addWidget(hint);
    column->addSpacing(20);

    auto* label = new QLabel(mw::tr("Opening float"), body);
    label->setObjectName(QStringLiteral("openTillFloatLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(theme.textFont(TextRole::TitleSmall));
    column->addWidget(label);
    column->addSpacing(6);

    floatEdit_ = new MoneyLineEdit(currencySymbol, body);
    floatEdit_->setObjectName(QStringLiteral("openTillFloatEdit"));
    floatEdit_->setAccessibleName(label->text());
    // Field and state start out equal, so the first render() finds nothing to write back.
    floatEdit_->setText(state_.floatText);
    label->setBuddy(floatEdit_);
    column->addWidget(floatEdit_);
    // textEdited fires for the user's typing only, not for setText, so the text render() writes
    // does not come back in here.
    connect(floatEdit_, &QLineEdit::textEdited, this,
            [this](const QString& text) { state_.floatText = text; });
    connect(floatEdit_, &QLineEdit::returnPressed, this, [this] { submit(); });

    error_ = new QLabel(body);
    error_->setObjectName(QStringLiteral("openTillError"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setFont(theme.textFont(TextRole::BodySmall));
    setThemedStyleSheet(
        error_, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.error.name()); });
    column->addSpacing(6);
    column->addWidget(error_);
    column->addSpacing(14);

    openButton_ = new QPushButton(mw::tr("Open till"), body);
    openButton_->setObjectName(QStringLiteral("openTillButton"));
    onThemeChange(openButton_, [this](const Theme& t) {
        openButton_->setIcon(TillIcons::icon(TillIcons::Play, 18, t.colors.onPrimary));
    });
    connect(openButton_, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(openButton_);
    NumberField::watch(floatEdit_, openButton_);

    auto* card = new SectionCard(body, QMargins(28, 28, 28, 28), this);
    // As wide as the page allows, up to 420 pixels, in the middle of the page.
    card->setMaximumWidth(420);
    // The side stretches count 1 each against the card's 100, so on a narrow page the card gets
    // nearly the whole row; once it reaches its maximum width, the two stretches share the rest
    // evenly and keep it centred.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* across = new QHBoxLayout;
    across->addStretch(1);
    across->addWidget(card, 100);
    across->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 24);
    page->addStretch(1);
    page->addLayout(across);
    page->addStretch(1);

    render();
}

// Qt sends a show event each time the page reappears; shownOnce_ limits the focus and selection to
// the first, so coming back does not select a half-typed amount that the next key would wipe out.
void OpenTillScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Typing replaces the pre-filled float.
    floatEdit_->setFocus(Qt::OtherFocusReason);
    floatEdit_->selectAll();
}

// The busy check is needed besides the disabled button, because Enter in the field calls this too
// and the field stays enabled during the call.
void OpenTillScreen::submit() {
    if (state_.busy || NumberField::holdsNoNumber(floatEdit_))
        return;
    // A blank float opens the till with nothing in it.
    const double openingFloat = parseMoney(state_.floatText).value_or(0);
    // The new till may replace this page while the call runs: then nothing follows.
    const bool started = ScreenCall::start(
        this, openButton_,
        [&app = appState_, openingFloat] {
            // This part uses only the app state and its own copy of the amount, not the page, so
            // typing during the call does not change the float being sent.
            app.openTill(openingFloat);
            return Json();
        },
        [this](const Json&) { finish(QString()); }, [this](const QString& message) { finish(message); });
    if (!started)
        return;
    // Set only after start() accepted the call, so a refused start leaves the page usable. This
    // relies on the answer arriving later from the event loop: a finish() run inside start() would
    // be overwritten here and the button would stay disabled.
    state_.busy = true;
    state_.error.clear();
    render();
}

// Both outcomes end here. Success passes an empty text, which also clears the error; the typed
// float is kept either way, so after a refusal it can be corrected and sent again.
void OpenTillScreen::finish(const QString& failure) {
    state_.error = failure;
    state_.busy = false;
    render();
}

void OpenTillScreen::render() {
    error_->setText(state_.error);
    error_->setVisible(!state_.error.isEmpty());
    openButton_->setEnabled(!state_.busy);
    // Written only when different, since setText moves the cursor to the end and drops the
    // selection even for the same text.
    if (floatEdit_->text() != state_.floatText)
        floatEdit_->setText(state_.floatText);
}

}  // namespace mw
