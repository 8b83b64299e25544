/*
 * Joins the navigation to the screens: it filters a fixed list of sections by what the user may
 * open, shows the result in a side rail and a bottom bar, and keeps one screen for the chosen
 * section. Clicks, shortcuts, the palette and links inside screens lead to selectIndex, which
 * stores the index and calls rebuild; changes of user or shop call rebuild directly. The frame's
 * width picks the layout: applyLayout swaps the wide parts for the narrow ones, and applyRailFold
 * decides whether the rail folds. The constructor makes the widgets and shortcuts first, because
 * rebuild and applyLayout use them unchecked.
 */
#include "app/frame/NavigationFrame.h"

#include "app/frame/BottomNavBar.h"
#include "app/frame/CommandPalette.h"
#include "app/frame/NavRail.h"
#include "app/frame/ScreenRegistry.h"
#include "app/frame/TopBar.h"
#include "app/manual/ManualScreen.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Assets.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "app/widgets/pictures/EntityAvatar.h"
#include "i18n/Translation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace mw {

namespace {

// The page shown when no real screen could be made. Plain text keeps Qt from reading the label as
// markup.
QLabel* plainPage(const QString& label, QWidget* parent) {
    auto* page = new QLabel(mw::tr(label), parent);
    page->setObjectName(QStringLiteral("sectionPlaceholder"));
    page->setTextFormat(Qt::PlainText);
    page->setAlignment(Qt::AlignCenter);
    page->setFont(ActiveTheme::get().textFont(TextRole::HeadlineSmall));
    page->setStyleSheet(QStringLiteral("color: %1;").arg(ActiveTheme::get().colors.muted.name()));
    return page;
}

// Keeps the order of the sections, so an index reported by the rail or the bottom bar is also an
// index into allowed_. The English key is handed over rather than the label, because NavRailItem's
// text is translated where it is shown.
std::vector<NavRailItem> railItems(const std::vector<NavSection>& sections) {
    std::vector<NavRailItem> items;
    items.reserve(sections.size());
    for (const auto& s : sections)
        items.push_back({s.icon, s.key, s.groupCaption});
    return items;
}

}  // namespace

// The order is the order on screen. Dashboard, Checkout and Help have no permission, so they
// survive the filter for each user: the allowed list is never empty, and Help, as the last entry,
// is the one rebuild pins. A new entry belongs before Help.
std::vector<NavSection> NavigationFrame::sectionList() {
    const auto entry = [](const char* caption, NavIcons::Icon icon, const char* key, const char* permission) {
        NavSection s;
        if (caption)
            s.groupCaption = QString::fromLatin1(caption);
        s.icon = icon;
        s.key = QString::fromLatin1(key);
        s.label = mw::tr(key);
        if (permission)
            s.permission = QString::fromLatin1(permission);
        return s;
    };
    return {
        entry("Overview", NavIcons::Dashboard, "Dashboard", nullptr),
        entry("Sell", NavIcons::PointOfSale, "Checkout", nullptr),
        entry("Manage", NavIcons::InventoryBox, "Inventory", "catalog.manage"),
        entry(nullptr, NavIcons::DeliveryTruck, "Purchasing", "purchasing.manage"),
        entry(nullptr, NavIcons::ShopFront, "Suppliers", "purchasing.manage"),
        entry(nullptr, NavIcons::People, "Customers", "customers.manage"),
        entry("Insights", NavIcons::InsightsChart, "Reports", "reports.view"),
        entry("Admin", NavIcons::AdminShield, "Users", "users.manage"),
        entry(nullptr, NavIcons::Gear, "Settings", "settings.manage"),
        entry(nullptr, NavIcons::OpenBook, "Help", nullptr),
    };
}

// Only the part before the dot is asked about: "catalog.manage" is tested as the area "catalog",
// and a permission without a dot is tested whole.
std::vector<NavSection> NavigationFrame::allowedSections(const AppState& state) {
    std::vector<NavSection> allowed;
    for (auto& s : sectionList()) {
        if (s.permission) {
            const auto dot = s.permission->indexOf(QLatin1Char('.'));
            const QString area = dot < 0 ? *s.permission : s.permission->left(dot);
            if (!state.user().canOpen(area))
                continue;
        }
        allowed.push_back(std::move(s));
    }
    return allowed;
}

// Keeps a reference to state, which must outlive the frame. firstKey is the English key of the
// section to open first; an empty, unknown or forbidden key leaves selected_ at its starting
// value.
NavigationFrame::NavigationFrame(AppState& state, std::function<void()> signOutAction, QWidget* parent,
                                 const QString& firstKey)
    : QWidget(parent), state_(state), signOut_(std::move(signOutAction)) {
    setObjectName(QStringLiteral("navigationFrame"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The window's width picks the layout, so the wide layout's parts must not hold the
    // window wide: the frame asks for no minimum of its own.
    root->setSizeConstraint(QLayout::SetNoConstraint);

    rail_ = new NavRail(this);
    root->addWidget(rail_);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    root->addLayout(column, 1);

    topBar_ = new TopBar([this] { signOut(); }, [this] { openPalette(); }, this);
    column->addWidget(topBar_);

    titleBar_ = new QWidget(this);
    titleBar_->setObjectName(QStringLiteral("narrowTitleBar"));
    titleBar_->setFixedHeight(56);
    titleBar_->setAttribute(Qt::WA_StyledBackground);
    setThemedStyleSheet(titleBar_, [](const Theme& t) {
        return QStringLiteral("QWidget#narrowTitleBar { background: %1; border-bottom: 1px solid %2; }")
            .arg(t.colors.surface.name(), t.colors.border.name());
    });
    auto* titleRow = new QHBoxLayout(titleBar_);
    titleRow->setContentsMargins(16, 0, 8, 0);
    auto* logo = new QLabel(titleBar_);
    const QPixmap logoPixmap = Assets::logo();
    if (!logoPixmap.isNull())
        logo->setPixmap(logoPixmap.scaled(28, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    titleRow->addWidget(logo);
    auto* product = new QLabel(mw::tr("Mirrowen"), titleBar_);
    product->setObjectName(QStringLiteral("narrowTitle"));
    product->setFont(ActiveTheme::get().textFont(TextRole::TitleMedium));
    titleRow->addWidget(product, 1);
    auto* narrowLogOut = new QToolButton(titleBar_);
    narrowLogOut->setObjectName(QStringLiteral("narrowLogOutButton"));
    onThemeChange(narrowLogOut, [narrowLogOut](const Theme& t) {
        narrowLogOut->setIcon(NavIcons::icon(NavIcons::Logout, 20, t.colors.muted));
    });
    narrowLogOut->setIconSize(QSize(20, 20));
    narrowLogOut->setFixedSize(40, 40);
    narrowLogOut->setAutoRaise(true);
    narrowLogOut->setToolTip(mw::tr("Log out"));
    narrowLogOut->setAccessibleName(mw::tr("Log out"));
    connect(narrowLogOut, &QToolButton::clicked, this, [this] { signOut(); });
    titleRow->addWidget(narrowLogOut);
    column->addWidget(titleBar_);

    auto* host = new QWidget(this);
    host->setObjectName(QStringLiteral("screenHost"));
    screenHost_ = new QVBoxLayout(host);
    screenHost_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(host, 1);

    bottomBar_ = new BottomNavBar(this);
    column->addWidget(bottomBar_);

    // Exact key sequences: Shift+F1 or Ctrl+Shift+K do not match.
    helpShortcut_ = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // The shortcut works only while the focus is in the frame or one of its children, which is why
    // showEvent takes the focus.
    helpShortcut_->setContext(Qt::WidgetWithChildrenShortcut);
    connect(helpShortcut_, &QShortcut::activated, this, [this] { openSection(QStringLiteral("Help")); });
    paletteShortcut_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    paletteShortcut_->setContext(Qt::WidgetWithChildrenShortcut);
    connect(paletteShortcut_, &QShortcut::activated, this, [this] { openPalette(); });

    // The rail, the header and the user's name follow the user and the shop; the till only
    // moves the top bar's pill, so a sale rebuilds nothing.
    connect(&state_.user(), &SignedInUser::changed, this, [this] { rebuild(); });
    connect(&state_.shop(), &ShopState::changed, this, [this] { rebuild(); });
    connect(&state_.till(), &TillState::shiftChanged, this, [this] { showTill(); });
    // Only a first reading of the width; resizeEvent corrects it once the frame gets its real
    // size.
    wide_ = width() >= wideWidth;
    const auto allowed = allowedSections(state_);
    for (int i = 0; i < static_cast<int>(allowed.size()); ++i)
        if (!firstKey.isEmpty() && allowed[i].key == firstKey)
            selected_ = i;
    rebuild();
    applyLayout();
}

NavigationFrame::~NavigationFrame() = default;

// Made without a parent, since NavRail::setHeader adopts it. It records the tenant and shop name
// it was built for, and rebuild compares those to decide whether a new header is needed.
QWidget* NavigationFrame::makeBrandHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("brandHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 0, 0, 8);
    row->setSpacing(12);
    auto* square = new QLabel(header);
    square->setFixedSize(46, 46);
    square->setAlignment(Qt::AlignCenter);
    square->setStyleSheet(QStringLiteral("background: #FFFFFF; border-radius: 12px;"));
    headerTenant_ = state_.user().tenantId();
    headerShop_ = state_.shop().shopName();
    if (headerTenant_) {
        // The shop's own picture, or its initials, inside the white square.
        auto* inner = new QHBoxLayout(square);
        inner->setContentsMargins(4, 4, 4, 4);
        inner->addWidget(new EntityAvatar(QStringLiteral("shop"), *headerTenant_,
                                          headerShop_.value_or(QStringLiteral("Shop")), 38, 8,
                                          AvatarFit::Contain, square));
    } else {
        const QPixmap logo = Assets::logo();
        if (!logo.isNull()) {
            // Scaled in device pixels and then marked with the ratio: at a ratio of 2 the logo is
            // fitted into 76 by 76 pixels and shows within 38 by 38, inside the 46 square.
            const qreal dpr = devicePixelRatioF();
            QPixmap scaled = logo.scaled(QSize(38, 38) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            scaled.setDevicePixelRatio(dpr);
            square->setPixmap(scaled);
        }
    }
    row->addWidget(square, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    // A long shop name takes two lines and ends in "…" rather than being cut.
    auto* shop = new ElidedLabel(QString(), header);
    shop->setObjectName(QStringLiteral("brandShopName"));
    // Created empty; rebuild fills in the name through this pointer.
    shopLabel_ = shop;
    shop->setMaxLines(2);
    QFont shopFont = ActiveTheme::get().textFont(TextRole::TitleSmall);
    shopFont.setPixelSize(15);
    shop->setFont(shopFont);
    shop->setStyleSheet(QStringLiteral("color: #FFFFFF;"));
    auto* product = new QLabel(mw::tr("Mirrowen"), header);
    product->setObjectName(QStringLiteral("brandProductName"));
    product->setFont(ActiveTheme::get().textFont(TextRole::BodySmall));
    product->setStyleSheet(QStringLiteral("color: #6C8088;"));
    names->addStretch(1);
    names->addWidget(shop);
    names->addWidget(product);
    names->addStretch(1);
    row->addLayout(names, 1);
    return header;
}

// Brings the header, both navigation bars, the top bar and the screen in line with the state. It
// runs on each choice and on each change of user or shop, so the costlier parts, header and
// screen, are replaced only when what they show has changed.
void NavigationFrame::rebuild() {
    allowed_ = allowedSections(state_);
    // The list may have shrunk since the last choice: with selected_ at 9 and three entries left,
    // the index becomes 2. The upper bound is valid only because the list is never empty.
    selected_ = std::clamp(selected_, 0, static_cast<int>(allowed_.size()) - 1);
    // Refers into allowed_, so allowed_ must not be replaced before the last use of current below.
    const NavSection& current = allowed_[selected_];

    // headerMade_ forces the first header even when the tenant and shop name equal the starting
    // values of the remembered fields.
    if (!headerMade_ || state_.user().tenantId() != headerTenant_ ||
        state_.shop().shopName() != headerShop_) {
        rail_->setHeader(makeBrandHeader());
        headerMade_ = true;
    }
    if (QLabel* shop = shopLabel_) {
        const QString name = state_.shop().shopName().value_or(mw::tr("Mirrowen"));
        // The room for the name is the rail's width less 100 for the square, gaps and margins:
        // (246 - 100) * 2 = 292 over two lines, less one average character as slack. The tooltip
        // keeps the full name.
        const QFontMetrics fm(shop->font());
        // Two lines at most: cut what would not fit with an ellipsis.
        shop->setText(
            fm.elidedText(name, Qt::ElideRight, (NavRail::railWidth - 100) * 2 - fm.averageCharWidth()));
        shop->setToolTip(name);
    }

    const auto items = railItems(allowed_);
    rail_->setItems(items, selected_, static_cast<int>(allowed_.size()) - 1,
                    [this](int i) { selectIndex(i); });
    bottomBar_->setItems(items, selected_, [this](int i) { selectIndex(i); });

    topBar_->setTitle(current.key);
    topBar_->setUser(state_.user().userName().value_or(QString()),
                     state_.user().roleName().value_or(QString()));
    showTill();

    showScreenFor(current);
}

// An empty value means there is no till state to show: the user may not sell, or the shift has not
// been loaded yet. Once it is loaded, a null shift counts as closed and any other as open.
void NavigationFrame::showTill() {
    std::optional<TopBar::TillState> till;
    if (state_.user().hasPermission(QStringLiteral("pos.sell")) && state_.till().shiftLoaded())
        till = state_.till().currentShift().is_null() ? TopBar::TillState::Closed : TopBar::TillState::Open;
    topBar_->setTillState(till);
}

// Without the early return, each change of user or shop would throw away the open screen and
// whatever the user had entered in it.
void NavigationFrame::showScreenFor(const NavSection& section) {
    if (screen_ && screenKey_ == section.key)
        return;  // kept while it stays chosen
    if (screen_) {
        // Hidden at once because deleteLater leaves the old screen in the layout until the event
        // loop runs, where it would share the space with the new one. Deletion has to wait, as the
        // old screen itself may have asked for the change through openSection.
        screen_->hide();
        screen_->deleteLater();
    }
    QWidget* next = makeScreen(section);
    screenHost_->addWidget(next);
    next->show();
    screen_ = next;
    screenKey_ = section.key;
}

// The registry is asked first; a null result or an exception leads to the built-in manual for Help
// and to a plain page for other sections, so the caller gets a widget in each case.
QWidget* NavigationFrame::makeScreen(const NavSection& section) {
    QWidget* host = screenHost_->parentWidget();
    // A screen may keep the callback, so it holds a guarded pointer and does nothing once the
    // frame is gone.
    QPointer<NavigationFrame> self(this);
    const ScreenRegistry::OpenSection open = [self](const QString& label) {
        if (self)
            self->openSection(label);
    };
    QWidget* made = nullptr;
    try {
        made = ScreenRegistry::make(section.key, open);
    } catch (...) {
        made = nullptr;  // a screen that cannot be made leaves its plain page
    }
    if (made) {
        made->setParent(host);
        return made;
    }
    if (section.key == QStringLiteral("Help"))
        return new ManualScreen(host);
    return plainPage(section.key, host);
}

// An index outside the current list is ignored. The fold is settled before rebuild, so the new
// tiles are made in their final state.
void NavigationFrame::selectIndex(int index) {
    if (allowed_.empty() || index < 0 || index >= static_cast<int>(allowed_.size()))
        return;
    selected_ = index;
    // The rail unfolded on demand folds again once an entry is chosen.
    railUnfolded_ = false;
    applyRailFold();
    rebuild();
}

// Accepts the label as shown or its English source, so "Help" from the F1 shortcut matches in
// other languages through mw::tr. A section the user may not open is not in the list, and the call
// then does nothing.
void NavigationFrame::openSection(const QString& label) {
    const auto allowed = allowedSections(state_);
    for (int i = 0; i < static_cast<int>(allowed.size()); ++i) {
        if (allowed[i].label == label || allowed[i].label == mw::tr(label)) {
            selectIndex(i);
            return;
        }
    }
}

// Only the wide layout has a palette, and one at a time. labels and keys are filled in step, so
// the index chosen in one is valid in the other.
void NavigationFrame::openPalette() {
    if (!wide_ || palette_)
        return;
    QStringList labels;
    QStringList keys;
    for (const auto& s : allowed_) {
        labels << s.label;
        keys << s.key;
    }
    auto* palette = new CommandPalette(labels, window());
    palette_ = palette;
    QPointer<NavigationFrame> self(this);
    // The index refers to the list as it was when the palette opened; the frame may have
    // rebuilt since, so the entry is found again by its key.
    connect(palette, &CommandPalette::chosen, this, [self, keys](int index) {
        // If the chosen section has left allowed_ in the meantime, the loop finds no match and
        // nothing happens.
        if (!self || index < 0 || index >= keys.size())
            return;
        for (int i = 0; i < static_cast<int>(self->allowed_.size()); ++i) {
            if (self->allowed_[i].key == keys[index]) {
                self->selectIndex(i);
                return;
            }
        }
    });
    palette->open();
}

// Uses the action given at construction, or the state's own sign-out if there is none. The catch
// matters because this runs from Qt signal handlers, and exceptions must not travel through the
// event loop.
void NavigationFrame::signOut() {
    try {
        if (signOut_)
            signOut_();
        else
            state_.signOut();
    } catch (...) {
        // Signing out drops the token locally whatever the backend says.
    }
}

// Called by the constructor and whenever wide_ flips. The rail and top bar belong to the wide
// layout, the title bar and bottom bar to the narrow one. The palette is closed on the way to
// narrow, where openPalette would refuse to open it.
void NavigationFrame::applyLayout() {
    rail_->setVisible(wide_);
    topBar_->setVisible(wide_);
    titleBar_->setVisible(!wide_);
    bottomBar_->setVisible(!wide_);
    helpShortcut_->setEnabled(wide_);
    paletteShortcut_->setEnabled(wide_);
    if (!wide_ && palette_)
        palette_->reject();
    applyRailFold();
}

// railUnfolded_ remembers that the user opened the rail in a window too narrow for it. Reaching
// railFoldWidth clears it, so the next narrowing starts folded again. The button flips the flag
// and comes back here, keeping this the one place that sets the rail's fold.
void NavigationFrame::applyRailFold() {
    const bool narrow = width() < railFoldWidth;
    if (!narrow)
        railUnfolded_ = false;
    rail_->setFoldable(narrow, [this] {
        railUnfolded_ = !railUnfolded_;
        applyRailFold();
    });
    rail_->setFolded(narrow && !railUnfolded_);
}

// Works with the root layout's SetNoConstraint: the hint stays at this small size whatever the
// children ask for, so the window can shrink below wideWidth.
QSize NavigationFrame::minimumSizeHint() const {
    return {320, 360};
}

// applyLayout ends in applyRailFold, so the fold is checked on each resize, while the bars are
// swapped only when the threshold is crossed.
void NavigationFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = width() >= wideWidth;
    if (wide != wide_) {
        wide_ = wide;
        applyLayout();
    } else {
        applyRailFold();
    }
}

// Can run many times for one window. Installing the same filter again moves it rather than adding
// a second, so one close is announced once.
void NavigationFrame::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window's close is seen here so that the screens' last saves run before it goes.
    window()->installEventFilter(this);
    setFocus(Qt::OtherFocusReason);
}

// A filter runs before the window handles the event, so the announcement comes while the screens
// still exist. The close itself is passed on, not blocked.
bool NavigationFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::Close)
        state_.announceClosing();
    return QWidget::eventFilter(watched, event);
}

}  // namespace mw
