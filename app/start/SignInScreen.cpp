/*
 * Lays out a brand panel beside a sign-in form and carries the user name and password to
 * AppState::signIn. The constructor builds both panels before it registers restyle, which colours
 * the icons, labels and error box made with the form. submit copies the fields, goes busy and
 * queues send. send then calls onSignedIn_ or fills the error box, and ends the busy state if the
 * screen still exists. Each resize decides anew whether the brand panel has room.
 */
#include "app/start/SignInScreen.h"

#include "app/kit/BackendText.h"
#include "app/start/StartFormFeedback.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Assets.h"
#include "app/theme/LineIcons.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/feedback/BusySpinner.h"
#include "app/widgets/forms/FormField.h"
#include "core/api/ApiError.h"
#include "i18n/Translation.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace mw {

namespace {

// Takes the font by value, so the caller's font is unchanged. The size is in pixels and replaces a
// point size.
QFont pixelFont(QFont f, int px, QFont::Weight weight) {
    f.setPixelSize(px);
    f.setWeight(weight);
    return f;
}

}  // namespace

SignInScreen::SignInScreen(std::function<void()> onSignedIn, QWidget* parent)
    : QWidget(parent), onSignedIn_(std::move(onSignedIn)) {
    setObjectName(QStringLiteral("signInScreen"));
    // Makes the screen paint its palette's Window colour, which restyle sets.
    setAutoFillBackground(true);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    brandPanel_ = makeBrandPanel();
    // The stretch factors share the width 5 to 4, as far as the contents allow: of 1080 pixels,
    // 600 go to the brand and 480 to the form. While the brand panel is hidden the form has the
    // whole row.
    row->addWidget(brandPanel_, 5);
    row->addWidget(makeFormPanel(), 4);
    updateLayout();
    // Has to follow makeFormPanel, because restyle uses the pointers set there.
    onThemeChange(this, [this](const Theme& theme) { restyle(theme); });
    username_->edit()->setFocus();
}

void SignInScreen::restyle(const Theme& theme) {
    const auto& c = theme.colors;
    QPalette pal = palette();
    pal.setColor(QPalette::Window,
                 theme.brightness == ThemeBrightness::Light ? QColor(Qt::white) : c.surface);
    setPalette(pal);
    subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(c.muted.name()));
    usernameIcon_->setIcon(LineIcons::icon(LineIcons::Person, 18, c.muted));
    passwordIcon_->setIcon(LineIcons::icon(LineIcons::Lock, 18, c.muted));
    // The icon follows hidePassword_, so a theme change while the password is readable keeps the
    // right one. togglePasswordVisibility uses the same rule.
    passwordToggle_->setIcon(
        LineIcons::icon(hidePassword_ ? LineIcons::Eye : LineIcons::EyeOff, 18, c.muted));
    // The selector names the box because QLabel is itself a QFrame: without the name, the labels
    // inside would get the tint and the round corners too. An alpha of 20 out of 255 is about 8
    // percent.
    errorBox_->setStyleSheet(
        QStringLiteral("QFrame#signInErrorBox { background: rgba(%1, %2, %3, 20); border-radius: 10px; }")
            .arg(c.error.red())
            .arg(c.error.green())
            .arg(c.error.blue()));
    errorIcon_->setPixmap(LineIcons::pixmap(LineIcons::Error, 18, c.error, devicePixelRatioF()));
    errorText_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(c.error.name()));
}

QWidget* SignInScreen::makeBrandPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("signInBrandPanel"));
    // These colours are fixed and restyle does not touch them, so the white text keeps its dark
    // background in both themes.
    panel->setStyleSheet(
        QStringLiteral("QFrame#signInBrandPanel { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 "
                       "#0B5A54, stop:1 #0F766E); }"
                       "QFrame#signInBrandPanel QLabel { color: white; background: transparent; }"));

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(56, 40, 56, 40);
    column->setSpacing(0);
    // Together with the stretch at the end, this centres the column vertically.
    column->addStretch(1);

    const QPixmap logo = Assets::logo();
    auto* logoBox = new QLabel(panel);
    logoBox->setObjectName(QStringLiteral("signInLogo"));
    if (!logo.isNull()) {
        // Scaled in real pixels and marked with the ratio, so it is sharp at 56 logical pixels: at
        // a ratio of 2 the pixmap is 112 high.
        QPixmap scaled =
            logo.scaledToHeight(static_cast<int>(56 * devicePixelRatioF()), Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(devicePixelRatioF());
        logoBox->setPixmap(scaled);
        logoBox->setStyleSheet(
            QStringLiteral("QLabel#signInLogo { background: white; border-radius: 16px; padding: 10px; }"));
        // Keeps the white plate as large as the logo and its padding instead of letting the layout
        // stretch it.
        logoBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        // Without a logo the empty label still holds 56 pixels above the heading.
        logoBox->setFixedHeight(56);
    }
    column->addWidget(logoBox, 0, Qt::AlignLeft);
    column->addSpacing(28);

    auto* heading = plainLabel(mw::tr("Run your shop,\nnot your software."), panel, "signInHeading");
    heading->setFont(pixelFont(font(), 38, QFont::ExtraBold));
    column->addWidget(heading);
    column->addSpacing(14);

    auto* line = plainLabel(mw::tr("Fast checkout, honest stock counts and clear daily numbers."), panel);
    line->setFont(pixelFont(font(), 17, QFont::Normal));
    // The label's own style sheet wins over the panel's white. An alpha of 179 out of 255 is about
    // 70 percent.
    line->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 179);"));
    column->addWidget(line);
    column->addSpacing(28);

    // Holds the untranslated texts; the loop passes each through mw::tr when the panel is built.
    const std::pair<LineIcons::Icon, const char*> features[] = {
        {LineIcons::Bolt, "Scan, tap, pay in seconds"},
        {LineIcons::Box, "Stock updates with every sale"},
        {LineIcons::Chart, "See today at a glance"},
    };
    for (const auto& [icon, text] : features) {
        auto* featureRow = new QHBoxLayout();
        featureRow->setSpacing(12);
        auto* iconLabel = new QLabel(panel);
        iconLabel->setPixmap(LineIcons::pixmap(icon, 22, Qt::white, devicePixelRatioF()));
        auto* textLabel = plainLabel(mw::tr(text), panel);
        textLabel->setFont(pixelFont(font(), 15, QFont::DemiBold));
        featureRow->addWidget(iconLabel);
        featureRow->addWidget(textLabel, 1);
        column->addLayout(featureRow);
        column->addSpacing(12);
    }
    column->addStretch(1);
    return panel;
}

QWidget* SignInScreen::makeFormPanel() {
    const Theme& theme = ActiveTheme::get();
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("signInFormPanel"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area would otherwise paint its own background over the screen's colour.
    scroll->viewport()->setAutoFillBackground(false);

    auto* inner = new QWidget(scroll);
    inner->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(inner);
    outer->setContentsMargins(24, 32, 24, 32);
    outer->addStretch(1);

    auto* formBox = new QWidget(inner);
    formBox->setMaximumWidth(380);
    auto* form = new QVBoxLayout(formBox);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    auto* title = plainLabel(mw::tr("Welcome back"), formBox, "signInTitle");
    QFont titleFont = theme.textFont(TextRole::TitleLarge);
    titleFont.setPixelSize(30);
    title->setFont(titleFont);
    form->addWidget(title);
    form->addSpacing(6);
    subtitle_ = plainLabel(mw::tr("Sign in to open your till."), formBox, "signInSubtitle");
    form->addWidget(subtitle_);
    form->addSpacing(28);

    username_ = new FormField(QStringLiteral("username"), mw::tr("Username"), formBox);
    // This action and the two at the password start with an empty icon; restyle supplies them in
    // the theme's muted colour.
    usernameIcon_ = username_->edit()->addAction(QIcon(), QLineEdit::LeadingPosition);
    form->addWidget(username_);
    form->addSpacing(16);

    password_ = new FormField(QStringLiteral("password"), mw::tr("Password"), formBox);
    passwordIcon_ = password_->edit()->addAction(QIcon(), QLineEdit::LeadingPosition);
    password_->edit()->setEchoMode(QLineEdit::Password);
    passwordToggle_ = password_->edit()->addAction(QIcon(), QLineEdit::TrailingPosition);
    passwordToggle_->setObjectName(QStringLiteral("passwordToggle"));
    passwordToggle_->setToolTip(mw::tr("Show password"));
    connect(passwordToggle_, &QAction::triggered, this, [this] { togglePasswordVisibility(); });
    form->addWidget(password_);
    form->addSpacing(16);

    // Return leads from the user name to the password, and from there submits.
    connect(username_->edit(), &QLineEdit::returnPressed, this, [this] { password_->edit()->setFocus(); });
    connect(password_->edit(), &QLineEdit::returnPressed, this, [this] { submit(); });

    errorBox_ = new QFrame(formBox);
    errorBox_->setObjectName(QStringLiteral("signInErrorBox"));
    auto* errorRow = new QHBoxLayout(errorBox_);
    errorRow->setContentsMargins(12, 10, 12, 10);
    errorRow->setSpacing(10);
    errorIcon_ = new QLabel(errorBox_);
    errorIcon_->setAlignment(Qt::AlignTop);
    errorText_ = plainLabel(QString(), errorBox_, "signInErrorText");
    errorRow->addWidget(errorIcon_);
    errorRow->addWidget(errorText_, 1);
    // While the box is hidden the spacers on both sides of it still count, which leaves 32 pixels
    // between the password and the button.
    errorBox_->hide();
    form->addWidget(errorBox_);
    form->addSpacing(16);

    button_ = new QPushButton(mw::tr("Sign in"), formBox);
    button_->setObjectName(QStringLiteral("signInButton"));
    button_->setMinimumHeight(46);
    spinner_ = addButtonSpinner(button_, Qt::white);
    connect(button_, &QPushButton::clicked, this, [this] { submit(); });
    form->addWidget(button_);

    // The column takes the width it may have, up to 380 pixels, centred.
    outer->addLayout(centredRow(formBox));
    outer->addStretch(1);
    formBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    scroll->setWidget(inner);
    // The page's own background shows through (setWidget turns the fill on).
    inner->setAutoFillBackground(false);
    return scroll;
}

bool SignInScreen::brandPanelShown() const {
    // Asks whether the panel itself is hidden. isVisible would also be false whenever the window
    // is not on screen, for example before it is first shown.
    return !brandPanel_->isHidden();
}

void SignInScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateLayout();
}

void SignInScreen::updateLayout() {
    // The limit itself counts as wide: at exactly wideFrom pixels the panel shows.
    brandPanel_->setVisible(width() >= wideFrom);
}

void SignInScreen::togglePasswordVisibility() {
    // Flipped first, because the echo mode, icon and tooltip below are all derived from it. The
    // tooltip names what the next press will do: "Show password" while it is hidden.
    hidePassword_ = !hidePassword_;
    const QColor muted = ActiveTheme::get().colors.muted;
    password_->edit()->setEchoMode(hidePassword_ ? QLineEdit::Password : QLineEdit::Normal);
    passwordToggle_->setIcon(LineIcons::icon(hidePassword_ ? LineIcons::Eye : LineIcons::EyeOff, 18, muted));
    passwordToggle_->setToolTip(hidePassword_ ? mw::tr("Show password") : mw::tr("Hide password"));
}

void SignInScreen::setBusy(bool busy) {
    busy_ = busy;
    showSubmitBusy(button_, spinner_, mw::tr("Sign in"), busy);
}

void SignInScreen::setError(const QString& error) {
    error_ = error;
    showFormError(errorText_, errorBox_, error);
}

void SignInScreen::submit() {
    if (busy_)
        return;
    // Marks the screen busy before the send is queued, so another Return or click is turned away
    // above.
    setBusy(true);
    setError(QString());
    // Both values are copied now, so typing after the press does not change what is sent. Only the
    // user name is trimmed; spaces in a password count.
    const QString username = username_->text().trimmed();
    const QString password = password_->text();
    // The call is dropped if the screen is destroyed before it runs.
    QTimer::singleShot(0, this, [this, username, password] { send(username, password); });
}

void SignInScreen::send(const QString& username, const QString& password) {
    // onSignedIn_ may lead to this screen being replaced, so the pointer is tested before the
    // members are used again.
    QPointer<SignInScreen> self(this);
    try {
        // Returning without an exception is what counts as signed in; failures arrive in the
        // handlers below.
        AppState::instance().signIn(username, password);
        if (onSignedIn_)
            onSignedIn_();
    } catch (const ApiError& e) {
        if (!self)
            return;
        // The red box holds the message, in the interface language where it is one of ours; the
        // fields carry none of their own.
        setError(BackendText::message(QString::fromStdString(e.message)));
    } catch (...) {
        if (!self)
            return;
        setError(mw::tr("Could not reach the server. Is the backend running?"));
    }
    // Runs after success as well, if the screen still exists; after a failure it lets the user try
    // again.
    if (self)
        setBusy(false);
}

}  // namespace mw
