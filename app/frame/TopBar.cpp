/*
 * Builds the bar's row of controls once, then changes it along three paths. The setters bring in
 * title, user and till state; a theme switch goes through restyle, which renews whatever has a
 * colour baked in; and a change of width goes through applyMode, which picks what is shown. Till
 * state and width meet in applyMode, since the pill needs both a known state and enough room.
 * Clicks leave through run, which keeps a failing action from reaching Qt.
 */
#include "app/frame/TopBar.h"
#include "app/theme/Tone.h"

#include "app/frame/NavIcons.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Theme.h"
#include "app/theme/ThemeHooks.h"
#include "i18n/RoleName.h"
#include "i18n/Translation.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QToolButton>

namespace mw {

namespace {

// Reads the brightness of the theme in force, which under the System mode the chosen mode alone
// does not tell.
bool darkNow() {
    return ActiveTheme::get().brightness == ThemeBrightness::Dark;
}

QColor subtleColour() {
    return darkNow() ? QColor("#18242A") : QColor("#F6F8FA");
}

// The muted colour is drawn into the icon here, so a theme switch needs a new icon as well as a
// new style sheet. The tip doubles as the accessible name because the button has no text.
QToolButton* iconButton(NavIcons::Icon icon, const QString& tip, const char* name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(NavIcons::icon(icon, 20, ActiveTheme::get().colors.muted));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(40, 40);
    return b;
}

void styleIconButton(QToolButton* b) {
    // A radius of 20 is half the fixed 40 px side, which makes the hover background a circle.
    b->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                       "QToolButton:hover { background: %1; }")
            .arg(subtleColour().name()));
}

}  // namespace

TopBar::TopBar(std::function<void()> logOut, std::function<void()> goTo, QWidget* parent)
    : QWidget(parent), logOut_(std::move(logOut)), goTo_(std::move(goTo)) {
    setObjectName(QStringLiteral("topBar"));
    setFixedHeight(64);
    const Theme& theme = ActiveTheme::get();

    auto* row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the controls off the border line that paintEvent draws in the
    // last pixel row.
    row->setContentsMargins(24, 0, 16, 1);
    row->setSpacing(10);

    titleLabel_ = new QLabel(this);
    titleLabel_->setObjectName(QStringLiteral("topBarTitle"));
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setFont(theme.textFont(TextRole::TitleMedium));
    titleLabel_->setMinimumWidth(0);
    // With its size hint ignored, a long title is cut short instead of widening the bar; setTitle
    // puts the full text in the tooltip.
    titleLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(titleLabel_, 1);
    row->addStretch(1);

    addGoTo(row, theme);
    addTillAndTheme(row, theme);
    addUser(row, theme);

    // These two calls come after the three add steps because they write to labels made there, and
    // setTillState ends in applyMode, which touches the box, button, pill, divider and name
    // column.
    setUser(QString(), QString());
    setTillState(std::nullopt);
    // Everything that carries a colour of the theme is given again after a switch.
    onThemeChange(this, [this](const Theme& t) { restyle(t); });
}

void TopBar::addGoTo(QHBoxLayout* row, const Theme& theme) {
    goToBox_ = new QPushButton(this);
    goToBox_->setObjectName(QStringLiteral("goToBox"));
    goToBox_->setCursor(Qt::PointingHandCursor);
    goToBox_->setFixedHeight(40);
    auto* boxRow = new QHBoxLayout(goToBox_);
    boxRow->setContentsMargins(12, 0, 8, 0);
    boxRow->setSpacing(8);
    goToIcon_ = new QLabel(goToBox_);
    // Translated once, at construction; restyle renews colours but not this text.
    goToText_ = new QLabel(mw::tr("Go to..."), goToBox_);
    goToHint_ = new QLabel(QStringLiteral("Ctrl K"), goToBox_);
    goToHint_->setObjectName(QStringLiteral("goToHint"));
    QFont hintFont = theme.textFont(TextRole::BodySmall);
    hintFont.setWeight(QFont::DemiBold);
    goToHint_->setFont(hintFont);
    // The labels lie on top of the button, so without this a press on the text or icon would land
    // on a label and not on the button beneath.
    for (QLabel* l : {goToIcon_, goToText_, goToHint_})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    boxRow->addWidget(goToIcon_);
    boxRow->addWidget(goToText_, 1);
    boxRow->addWidget(goToHint_);
    connect(goToBox_, &QPushButton::clicked, this, [this] { run(goTo_); });
    row->addWidget(goToBox_, 0, Qt::AlignVCenter);

    goToButton_ = iconButton(NavIcons::Search, mw::tr("Go to..."), "goToButton", this);
    connect(goToButton_, &QToolButton::clicked, this, [this] { run(goTo_); });
    row->addWidget(goToButton_);
}

void TopBar::addTillAndTheme(QHBoxLayout* row, const Theme& theme) {
    tillPill_ = new QLabel(this);
    tillPill_->setObjectName(QStringLiteral("tillStatus"));
    QFont pillFont = theme.textFont(TextRole::BodySmall);
    pillFont.setWeight(QFont::Bold);
    tillPill_->setFont(pillFont);
    row->addWidget(tillPill_, 0, Qt::AlignVCenter);

    themeButton_ = iconButton(NavIcons::DarkMode, QString(), "themeToggle", this);
    connect(themeButton_, &QToolButton::clicked, this, [this] {
        run([] {
            // Light is saved when the bar looks dark now or Dark is the chosen mode, else Dark.
            // Under System with a dark theme in force, for example, darkNow() is true and the
            // click saves Light, replacing System with a fixed choice.
            saveThemeMode(darkNow() || themeModeNotifier().mode() == ThemeMode::Dark ? ThemeMode::Light
                                                                                     : ThemeMode::Dark);
        });
    });
    connect(&themeModeNotifier(), &ThemeModeNotifier::changed, this, [this] { refreshThemeToggle(); });
    row->addWidget(themeButton_);

    divider_ = new QFrame(this);
    divider_->setObjectName(QStringLiteral("topBarDivider"));
    divider_->setFixedSize(1, 28);
    row->addWidget(divider_);
}

void TopBar::addUser(QHBoxLayout* row, const Theme& theme) {
    initial_ = new QLabel(this);
    initial_->setObjectName(QStringLiteral("userInitial"));
    initial_->setFixedSize(36, 36);
    initial_->setAlignment(Qt::AlignCenter);
    QFont initialFont = theme.textFont(TextRole::TitleSmall);
    initialFont.setWeight(QFont::ExtraBold);
    initial_->setFont(initialFont);
    row->addWidget(initial_);

    nameColumn_ = new QWidget(this);
    auto* names = new QVBoxLayout(nameColumn_);
    names->setContentsMargins(0, 0, 4, 0);
    names->setSpacing(0);
    userLabel_ = new QLabel(nameColumn_);
    userLabel_->setObjectName(QStringLiteral("topBarUserName"));
    userLabel_->setTextFormat(Qt::PlainText);
    QFont userFont = theme.textFont(TextRole::TitleSmall);
    userLabel_->setFont(userFont);
    roleLabel_ = new QLabel(nameColumn_);
    roleLabel_->setObjectName(QStringLiteral("topBarRoleName"));
    roleLabel_->setTextFormat(Qt::PlainText);
    roleLabel_->setFont(theme.textFont(TextRole::BodySmall));
    // Equal stretches above and below keep the two lines together at mid-height.
    names->addStretch(1);
    names->addWidget(userLabel_);
    names->addWidget(roleLabel_);
    names->addStretch(1);
    row->addWidget(nameColumn_);

    logOutButton_ = iconButton(NavIcons::Logout, mw::tr("Log out"), "logOutButton", this);
    connect(logOutButton_, &QToolButton::clicked, this, [this] { run(logOut_); });
    row->addWidget(logOutButton_);
}

// Pixmaps and style sheets hold fixed colours, so each is made again from the new theme. The theme
// button gets its icon from refreshThemeToggle and not beside the other two, because which icon it
// shows depends on the mode too.
void TopBar::restyle(const Theme& t) {
    const auto& c = t.colors;
    titleLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(c.muted.name()));
    goToBox_->setStyleSheet(
        QStringLiteral("QPushButton#goToBox { background: %1; border: 1px solid %2; border-radius: 10px;"
                       " min-height: 0; min-width: 0; padding: 0; }"
                       "QPushButton#goToBox:hover { border-color: %3; }")
            .arg(subtleColour().name(), c.border.name(), c.primary.name()));
    goToIcon_->setPixmap(NavIcons::pixmap(NavIcons::Search, 18, c.muted, devicePixelRatioF()));
    goToText_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(c.muted.name()));
    goToHint_->setStyleSheet(
        QStringLiteral(
            "color: %1; background: %2; border: 1px solid %3; border-radius: 6px; padding: 1px 6px;")
            .arg(c.muted.name(), c.surface.name(), c.border.name()));
    divider_->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(c.border.name()));
    initial_->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 18px;")
                                .arg(styleSheetRgba(c.primary, 0.16), c.primary.name()));
    roleLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(c.muted.name()));
    for (QToolButton* b : {goToButton_, logOutButton_, themeButton_})
        styleIconButton(b);
    goToButton_->setIcon(NavIcons::icon(NavIcons::Search, 20, c.muted));
    logOutButton_->setIcon(NavIcons::icon(NavIcons::Logout, 20, c.muted));
    // The pill's colours are worked out inside setTillState, so passing it the stored state
    // recolours the pill; with no state the pill is hidden and needs nothing.
    if (till_)
        setTillState(till_);
    refreshThemeToggle();
    // A new style sheet polishes the box afresh: its width is set again.
    applyMode();
}

// Qt does not support exceptions passing out of a slot into its event loop, so they end here. An
// empty function is skipped, since calling one would throw.
void TopBar::run(const std::function<void()>& action) {
    try {
        if (action)
            action();
    } catch (...) {
        // A failed action leaves the bar as it is.
    }
}

// Both limits are inclusive: a width of exactly wideWidth is already Wide, and one pixel less is
// Medium as long as it reaches mediumWidth.
TopBar::Mode TopBar::modeFor(int width) {
    if (width >= wideWidth)
        return Mode::Wide;
    if (width >= mediumWidth)
        return Mode::Medium;
    return Mode::Narrow;
}

QString TopBar::initialOf(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("?");
    // Cuts at the first grapheme and not the first QChar, so an accent or surrogate pair stays
    // whole. For "e" followed by U+0301 and "lan", the boundary is 2 and both units are kept and
    // upper-cased together.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

void TopBar::setTitle(const QString& title) {
    // Takes the untranslated title; the tooltip then copies the translated text back from the
    // label.
    titleLabel_->setText(mw::tr(title));
    titleLabel_->setToolTip(titleLabel_->text());
}

void TopBar::setUser(const QString& userName, const QString& roleName) {
    userLabel_->setText(userName);
    roleLabel_->setText(roleDisplayName(roleName));
    // An empty name, as the constructor passes, gives "?".
    initial_->setText(initialOf(userName));
}

void TopBar::setTillState(std::optional<TillState> state) {
    // Stored before applyMode runs, which reads it to decide on the pill. With nullopt the old
    // text and colours stay on the label, but it is hidden.
    till_ = state;
    if (state) {
        const bool open = *state == TillState::Open;
        // The theme's text shade of the tone: the deep green all but vanishes on the dark bar.
        const QColor colour = toneTextColor(open ? Tone::success : Tone::neutral);
        tillPill_->setText(QStringLiteral("\u25CF  ") + mw::tr(open ? "Till open" : "Till closed"));
        tillPill_->setStyleSheet(
            QStringLiteral("color: %1; background: %2; border-radius: 13px; padding: 5px 12px;")
                .arg(colour.name(), styleSheetRgba(colour, 0.12)));
    }
    applyMode();
}

void TopBar::refreshThemeToggle() {
    // System counts as dark only while the theme in force is dark. The icon and tip name the
    // opposite mode: with Dark chosen, they offer "Light mode".
    const bool dark = themeModeNotifier().mode() == ThemeMode::Dark ||
                      (themeModeNotifier().mode() == ThemeMode::System && darkNow());
    const QString tip = mw::tr(dark ? "Light mode" : "Dark mode");
    themeButton_->setIcon(
        NavIcons::icon(dark ? NavIcons::LightMode : NavIcons::DarkMode, 20, ActiveTheme::get().colors.muted));
    themeButton_->setToolTip(tip);
    themeButton_->setAccessibleName(tip);
}

// The one place that decides what is visible. Narrow leaves the title, search button, theme
// button, initial and log-out; Medium swaps the search button for a 200 px box and adds the
// divider and any known till state; Wide widens the box to 280 px and adds the names.
void TopBar::applyMode() {
    mode_ = modeFor(width());
    const bool atLeastMedium = mode_ != Mode::Narrow;
    goToBox_->setVisible(atLeastMedium);
    goToBox_->setFixedWidth(mode_ == Mode::Wide ? 280 : 200);
    goToButton_->setVisible(!atLeastMedium);
    tillPill_->setVisible(atLeastMedium && till_.has_value());
    divider_->setVisible(atLeastMedium);
    nameColumn_->setVisible(mode_ == Mode::Wide);
}

void TopBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Visibility and box width depend on the mode alone, so a resize within one mode changes
    // nothing. The constructor chose its mode before the bar was laid out, and this check corrects
    // it once the real width arrives.
    if (modeFor(width()) != mode_)
        applyMode();
}

void TopBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const auto& c = ActiveTheme::get().colors;
    p.fillRect(rect(), c.surface);
    // At the fixed height of 64 the line falls on y = 63, over the surface fill.
    p.fillRect(QRect(0, height() - 1, width(), 1), c.border);
}

}  // namespace mw
