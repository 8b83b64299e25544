/*
 * Builds the shop settings page: one reload fetches the stored settings, takeLoad() copies them
 * into state_, and buildPage() makes a scrolling column of cards from that state. The shop card is
 * made at once and the rest wait in pendingCards_, taken in order by zero timers, so code that
 * needs a later card must test its pointer or call buildRemainingCards() first. save() gathers the
 * field texts and state_, sends them as separate requests and then has the shared shop profile
 * reloaded. The tax number loads, fails and retries apart from the rest, and taxLoaded_ decides
 * whether it is shown and sent. Changes in the shop's modules reach the menu and kitchen cards
 * through followModules().
 */
#include "screens/settings/hub/SettingsScreen.h"

#include "app/kit/BusyControl.h"
#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/ListPage.h"
#include "app/kit/NumberField.h"
#include "app/kit/ScreenCall.h"
#include "app/start/BusinessTypeChooser.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/feedback/BusySpinner.h"
#include "app/widgets/feedback/ErrorRetryView.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/forms/SectionCard.h"
#include "core/values/Numbers.h"
#include "documents/PictureField.h"
#include "i18n/CurrentLanguage.h"
#include "i18n/Translation.h"
#include "screens/settings/SettingsIcons.h"
#include "screens/settings/SettingsParts.h"
#include "screens/settings/hub/FeaturesPanel.h"
#include "screens/settings/hub/RegionSettingsPanel.h"
#include "screens/settings/pages/autobackup/BackupSettingsScreen.h"
#include "screens/settings/pages/backups/BackupsCard.h"
#include "screens/settings/pages/extrafields/ExtraFieldsScreen.h"
#include "screens/settings/pages/menuoptions/MenuOptionsScreen.h"
#include "screens/settings/pages/printers/PrinterSettingsScreen.h"
#include "screens/settings/pages/sellingrules/SellingRulesScreen.h"
#include "screens/settings/pages/tables/DiningTablesSetup.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace mw {

namespace {

// In pixels. With the 16 pixel side margins of CentredColumn, the column reaches this width once
// the page is 932 wide.
constexpr int kColumnWidth = 900;

// A labelled field that starts with the given text. A maxLength of 0 leaves the line edit's own
// limit in place.
FormField* oneLineField(const QString& name, const QString& label, const QString& text, QWidget* parent,
                        int maxLength = 0) {
    auto* field = new FormField(name, label, parent);
    // The limit goes in before the text, and QLineEdit cuts what it is given to fit: with a limit
    // of 200, a stored text of 250 characters shows its first 200.
    if (maxLength > 0)
        field->edit()->setMaxLength(maxLength);
    field->edit()->setText(text);
    return field;
}

QPushButton* outlined(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("outlined"));
    return button;
}

// The column of cards, at most 900 wide and centred in the page.
class CentredColumn : public QWidget {
  public:
    // Takes the column over as its child. The column has the only stretch factor, so it gets all
    // the width until it reaches its maximum, and then the two empty stretches share the rest: in
    // a page 1132 wide, 1100 remain inside the margins, the column takes 900 and 100 stay free on
    // each side.
    explicit CentredColumn(QWidget* column, QWidget* parent = nullptr) : QWidget(parent), column_(column) {
        column_->setParent(this);
        column_->setMaximumWidth(kColumnWidth);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 16, 16, 24);
        row->addStretch(0);
        row->addWidget(column_, 1);
        row->addStretch(0);
    }

  private:
    QWidget* column_;
};

// Names only what was added: "Added 3 categories and 1 extra field."
QString startersAddedText(std::int64_t units, std::int64_t categories, std::int64_t fields) {
    QStringList added;
    // Leaves out a kind with nothing added, so the sentence has no "0 units" in it.
    const auto count = [&added](std::int64_t n, const char* one, const char* many) {
        if (n > 0)
            added << mw::trCount(n, one, many);
    };
    count(units, "{n} unit", "{n} units");
    count(categories, "{n} category", "{n} categories");
    count(fields, "{n} extra field", "{n} extra fields");
    if (added.isEmpty())
        return mw::tr("Nothing to add: you already have all the starters.");
    // The last part is taken off because "and" goes before it instead of a comma. With 2 units, 3
    // categories and 1 field, the list keeps the first two and the text reads "Added 2 units, 3
    // categories and 1 extra field."
    const QString last = added.takeLast();
    if (added.isEmpty())
        return mw::tr("Added {what}.", {{"what", last.toStdString()}});
    return mw::tr("Added {what} and {last}.",
                  {{"what", added.join(mw::tr(", ")).toStdString()}, {"last", last.toStdString()}});
}

}  // namespace

SettingsScreen::SettingsScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SettingsScreen"));
    FocusOrder::follow(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    page_ = new ListPage(QStringLiteral("settingsBody"), this);
    // Read on a worker with a read connection of its own: the window answers while it runs.
    page_->setReadSource<Json>(
        AppState::instance().api(),
        [this]() -> ScreenCall::ReadLine::Read {
            // Looked up when the read is made and copied into it, so the read itself works on its
            // own value and does not touch the shared state. A profile that is empty or not an
            // object counts as none, and the read then asks the server for it.
            const Json& held = AppState::instance().shop().shopProfile();
            std::optional<Json> profile;
            if (held.is_object() && !held.empty())
                profile = held;
            // What this read's ask for the tax number threw, for the page it builds.
            auto taxFailure = std::make_shared<std::exception_ptr>();
            // The screen and the read share this holder: the read writes the exception into it and
            // the screen takes it out when the reply arrives. Each read gets a new one, so a
            // failure from an earlier load does not stick to the next.
            readTaxFailure_ = taxFailure;
            return [profile, taxFailure](ApiClient& api) {
                Json out = Json::object();
                // Nothing here catches a failure of this request or of the profile request, so
                // either one fails the whole read. Only the tax number has a catch of its own.
                out["settings"] = api.get("/settings").at("data");
                out["profile"] = profile ? *profile : api.get("/shop-profile").at("data");
                // The tax number is a part of its own: the page shows without it, and never
                // writes back what it could not read.
                try {
                    out["app"] = api.get("/app-settings").at("data");
                } catch (...) {
                    *taxFailure = std::current_exception();
                }
                return out;
            };
        },
        [](Json& reply) { return std::move(reply); },
        [this](Json& reply) {
            // Must come before takeLoad(), which works out taxLoaded_ from taxFailure_.
            taxFailure_ = readTaxFailure_ ? *readTaxFailure_ : nullptr;
            return takeLoad(reply);
        });
    page_->setViews(mw::tr("Could not load the settings."), {}, [this] { return buildPage(); });
    outer->addWidget(page_, 1);

    bar_ = new QFrame(this);
    bar_->setObjectName(QStringLiteral("settingsSaveBar"));
    // The rule names this one frame, so the line above the bar is not drawn on other frames inside
    // it.
    setThemedStyleSheet(bar_, [](const Theme& t) {
        return QStringLiteral("QFrame#settingsSaveBar { background: %1; border-top: 1px solid %2; }")
            .arg(t.colors.surface.name(), t.colors.border.name());
    });
    auto* barRow = new QHBoxLayout(bar_);
    barRow->setContentsMargins(16, 10, 16, 10);
    barRow->addStretch(1);
    save_ = new QPushButton(mw::tr("Save changes"), bar_);
    save_->setObjectName(QStringLiteral("settingsSave"));
    save_->setProperty("variant", QStringLiteral("filled"));
    // A theme change during a save must not put the icon back next to the spinner. Nothing is lost
    // by skipping it: when the save ends, the icon is drawn again in the colours of the theme then
    // active.
    onThemeChange(save_, [this](const Theme& t) {
        if (!BusyControl::isBusy(save_))
            save_->setIcon(SettingsIcons::save(18, t.colors.onPrimary));
    });
    auto* spinner = new BusySpinner(ActiveTheme::get().colors.primary, 18, bar_);
    spinner->setObjectName(QStringLiteral("settingsSaveSpinner"));
    spinner->hide();
    // While the save runs the spinner stands beside the button in place of its icon.
    BusyControl::whenChanged(save_, spinner, [this, spinner](bool busy) {
        spinner->setVisible(busy);
        save_->setIcon(busy ? QIcon() : SettingsIcons::save(18, ActiveTheme::get().colors.onPrimary));
    });
    barRow->addWidget(spinner);
    barRow->addWidget(save_);
    bar_->hide();
    outer->addWidget(bar_);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    // The bar shows only while a loaded page is up, so there is nothing to save during a load or
    // after a failed one. This is connected before the first reload() so that its status changes
    // are seen.
    connect(page_, &ListPage::statusChanged, this,
            [this](ListPage::Status status) { bar_->setVisible(status == ListPage::Status::Loaded); });
    // The signal may come before the cards exist; followModules() then returns, and the step that
    // makes the cards calls it again.
    connect(&AppState::instance().shop(), &ShopState::changed, this, [this] { followModules(); });
    page_->reload();
}

SettingsScreen::~SettingsScreen() = default;

// Fills state_ from the reply before buildPage() reads it. A reply without settings or profile
// throws at the at() calls, before anything in state_ has changed.
bool SettingsScreen::takeLoad(const Json& reply) {
    const Json& settings = reply.at("settings");
    const Json& profile = reply.at("profile");
    state_.name = textAt(settings, "name");
    state_.address = textAt(settings, "address");
    state_.region.loadFrom(settings, profile);
    const QString business = textAt(profile, "business_profile");
    // A shop with no business type stored is treated as "general", so the chooser and the features
    // card start from a real key.
    state_.businessType = business.isEmpty() ? QStringLiteral("general") : business;
    state_.header = textAt(settings, "receipt_header");
    taxLoaded_ = !taxFailure_;
    // The read fills "app" only when that request did not throw, so it is looked at only behind
    // this flag. After a failure the field stays hidden and showTaxFailure() puts an error in its
    // place.
    if (taxLoaded_)
        state_.taxNumber = settingText(reply["app"], "shop.tax_number");
    state_.footer = textAt(settings, "receipt_footer");
    return true;
}

// Puts an icon, a title and a grey subtitle above the content, which becomes a child of the card.
// The icon is a SettingsIcons::Card value passed as an int. titleLabel is optional and hands back
// the heading for a card whose title changes later.
QWidget* SettingsScreen::card(int icon, const QString& title, const QString& subtitle, QWidget* content,
                              const QString& name, QLabel** titleLabel) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    auto* iconLabel = new QLabel(body);
    // The pixmap has the theme's colour painted into it, so it is drawn again for each theme and
    // not just restyled.
    onThemeChange(iconLabel, [iconLabel, icon](const Theme& t) {
        iconLabel->setPixmap(
            SettingsIcons::card(static_cast<SettingsIcons::Card>(icon), 24, t.colors.primary).pixmap(24, 24));
    });
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* heading = plainLabel(title, body, "settingsCardTitle");
    heading->setFont(ActiveTheme::get().textFont(TextRole::TitleMedium));
    texts->addWidget(heading);
    texts->addWidget(greyNote(subtitle, body));
    head->addWidget(iconLabel, 0, Qt::AlignTop);
    head->addLayout(texts, 1);
    column->addLayout(head);
    content->setParent(body);
    column->addWidget(content);
    if (titleLabel)
        *titleLabel = heading;
    // The card keeps its own name, which its style asks for; the holder carries the card's.
    auto* holder = new QWidget;
    holder->setObjectName(name);
    auto* around = new QVBoxLayout(holder);
    around->setContentsMargins(0, 0, 0, 0);
    around->addWidget(new SectionCard(body, QMargins(16, 16, 16, 16), holder));
    return holder;
}

QWidget* SettingsScreen::buildPage() {
    // What the last build made goes with its page.
    pendingCards_.clear();
    // The null pointers tell the rest of the class that a card is not there yet: followModules()
    // tests menuCard_, the chooser tests features_ and save() tests backups_. Clearing
    // kitchenPrinter_ also lets followModules() make a new one inside the new page's holder.
    chooser_ = nullptr;
    features_ = nullptr;
    header_ = footer_ = nullptr;
    receiptPrinter_ = kitchenPrinter_ = nullptr;
    menuCard_ = kitchenCard_ = kitchenHolder_ = nullptr;
    menuTitle_ = nullptr;
    menuOptions_ = tables_ = nullptr;
    backups_ = nullptr;

    auto* column = new QWidget;
    // Kept for buildNextCard(), whose timers are tied to this column.
    column_ = column;
    auto* cards = new QVBoxLayout(column);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);
    QLabel* title = plainLine(mw::tr("Settings"), column, "settingsTitle");
    title->setFont(ActiveTheme::get().textFont(TextRole::HeadlineSmall));
    cards->addWidget(title);

    // Made at once and not queued, because the later steps use its name field: both printer cards
    // start from name_, and finishPage() connects to it.
    cards->addWidget(card(SettingsIcons::Shop, mw::tr("Shop profile"),
                          mw::tr("Shown on receipts and reports"), shopProfileCard(),
                          QStringLiteral("settingsCardShop")));
    // The cards below go in above the stretch, so those made already keep their place and size
    // and are not painted again as each new one comes.
    cards->addStretch(1);
    // The queued steps run from the front, so their order here is the order of the cards on the
    // page. They hold the raw layout pointer, which is why the queue is emptied before a new page
    // is made.
    pendingCards_.push_back([this, cards] {
        // The panel edits state_.region itself, and save() builds its request bodies from there,
        // so nothing has to be read back from the panel's fields.
        auto* region = new RegionSettingsPanel(state_.region);
        // The rate field is found by its object name. If the panel gives it another name,
        // findChild() returns null here, so the two must change together.
        NumberField::watch(region->findChild<QLineEdit*>(QStringLiteral("regionRateEdit")), save_);
        // The last item is the stretch, so count() - 1 puts the card just above it. With the
        // title, the shop card and the stretch, count() is 3: this card goes in at index 2 and the
        // stretch moves to 3.
        cards->insertWidget(cards->count() - 1,
                            card(SettingsIcons::Globe, mw::tr("Region, currency and tax"),
                                 mw::tr("How amounts are written and the tax applied to every new sale"),
                                 region, QStringLiteral("settingsCardRegion")));
    });
    pendingCards_.push_back([this, cards] {
        cards->insertWidget(
            cards->count() - 1,
            card(SettingsIcons::Rules, mw::tr("Selling rules"),
                 mw::tr("Tax rates per item, promotions, service charge, cash rounding and loyalty points"),
                 new SellingRulesScreen, QStringLiteral("settingsCardSelling")));
    });
    pendingCards_.push_back([this, cards] {
        cards->insertWidget(
            cards->count() - 1,
            card(SettingsIcons::Category, mw::tr("Business type and extra fields"),
                 mw::tr("Starter units and categories, and your own fields on products and customers"),
                 businessTypeCard(), QStringLiteral("settingsCardBusiness")));
    });
    pendingCards_.push_back([this, cards] {
        // Starts from the type in state_ and not the stored one, so a choice made in the business
        // card before this step ran is already followed.
        features_ = new FeaturesPanel(state_.businessType);
        cards->insertWidget(
            cards->count() - 1,
            card(SettingsIcons::Toggle, mw::tr("Features"),
                 mw::tr("Switch on only what your shop uses. Everything else stays out of the way."),
                 features_, QStringLiteral("settingsCardFeatures")));
    });
    pendingCards_.push_back([this, cards] {
        cards->insertWidget(cards->count() - 1,
                            card(SettingsIcons::Receipt, mw::tr("Receipt text"),
                                 mw::tr("Printed at the top and bottom of every receipt"), receiptTextCard(),
                                 QStringLiteral("settingsCardReceipt")));
    });
    pendingCards_.push_back([this, cards] {
        // Takes the name from the field and not from state_, since the user may have typed in it
        // while the cards were still being made. Edits after the last step arrive through the
        // connection in finishPage().
        receiptPrinter_ = new PrinterSettingsScreen(name_->text(), QStringLiteral("printer"));
        cards->insertWidget(cards->count() - 1, card(SettingsIcons::Printer, mw::tr("Receipt printer"),
                                                     mw::tr("Thermal printer, paper size and cash drawer"),
                                                     receiptPrinter_, QStringLiteral("settingsCardPrinter")));
    });
    pendingCards_.push_back([this, cards] {
        // The title stays empty here because it depends on the modules that are on; menuTitle_
        // lets followModules() fill it in.
        menuCard_ = card(SettingsIcons::Menu, QString(),
                         mw::tr("Size, extras and cooking level for the menu, and your dining tables"),
                         menuAndTablesCard(), QStringLiteral("settingsCardMenu"), &menuTitle_);
        cards->insertWidget(cards->count() - 1, menuCard_);
        // An empty place for the kitchen printer's settings, which followModules() fills only once
        // the feature is on.
        kitchenHolder_ = new QWidget;
        auto* kitchenColumn = new QVBoxLayout(kitchenHolder_);
        kitchenColumn->setContentsMargins(0, 0, 0, 0);
        kitchenCard_ =
            card(SettingsIcons::Kitchen, mw::tr("Kitchen printer"),
                 mw::tr("Prints new orders for the kitchen or bar. Without one, tickets go to the receipt "
                        "printer."),
                 kitchenHolder_, QStringLiteral("settingsCardKitchen"));
        cards->insertWidget(cards->count() - 1, kitchenCard_);
        // Must follow the making of both cards: followModules() tests only menuCard_ and then uses
        // kitchenCard_ and kitchenHolder_ as well.
        followModules();
    });
    pendingCards_.push_back([this, cards] {
        cards->insertWidget(
            cards->count() - 1,
            card(SettingsIcons::Schedule, mw::tr("Automatic backup"),
                 mw::tr("A safe copy every day, and a second copy on a USB drive or network folder"),
                 new BackupSettingsScreen, QStringLiteral("settingsCardAutoBackup")));
    });
    pendingCards_.push_back([this, cards] {
        backups_ = new BackupsCard;
        cards->insertWidget(cards->count() - 1, card(SettingsIcons::Backup, mw::tr("Backups"),
                                                     mw::tr("A safe copy of all your shop data on this PC"),
                                                     backups_, QStringLiteral("settingsCardBackups")));
        // Belongs in the last step, because it uses the receipt printer and the backups card made
        // by the steps before it. A card added after this one must not be needed by finishPage().
        finishPage();
    });

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("settingsScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A column that grows downwards paints only what it gains.
    column->setAttribute(Qt::WA_StaticContents);
    auto* centred = new CentredColumn(column);
    centred->setAttribute(Qt::WA_StaticContents);
    scroll_->setWidget(centred);
    // The column is the timer's context, so if this page is deleted before the timer fires, the
    // call is dropped with it.
    QTimer::singleShot(0, column, [this] { buildNextCard(); });
    return scroll_;
}

void SettingsScreen::buildNextCard() {
    // Timers can outlive the queue: when save() builds the remaining cards in one go, the ones
    // already started still fire and find nothing to do.
    if (pendingCards_.empty())
        return;
    // Moved out and taken off the queue before it runs, so a call made while it works would go on
    // with the next step and could not make the same card twice.
    const std::function<void()> make = std::move(pendingCards_.front());
    pendingCards_.pop_front();
    make();
    // The next card in a later turn, so a ping, a key or a paint is answered in between.
    if (!pendingCards_.empty())
        QTimer::singleShot(0, column_.data(), [this] { buildNextCard(); });
}

// For callers that need all the cards now. Each turn of the loop takes one step off the queue, so
// it ends when the last card is made.
void SettingsScreen::buildRemainingCards() {
    while (!pendingCards_.empty())
        buildNextCard();
}

void SettingsScreen::finishPage() {
    // Both printer cards follow the name as it is typed, before it is saved. The kitchen printer
    // is tested at each edit because it may be made long after this connection, or not at all.
    connect(name_->edit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        receiptPrinter_->setShopName(text);
        if (kitchenPrinter_)
            kitchenPrinter_->setShopName(text);
    });
    backups_->loadBackups();
}

QWidget* SettingsScreen::shopProfileCard() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const auto tenant = AppState::instance().user().tenantId();
    // The picture chosen here is held in state_.logoEdit and goes out with save(), not from this
    // field.
    column->addWidget(new PictureField(state_.logoEdit, QStringLiteral("shop"), tenant, state_.name,
                                       QStringLiteral("Shop logo (receipts, invoices and the menu bar)"), 84,
                                       box));
    name_ = oneLineField(QStringLiteral("shopName"), mw::tr("Shop name"), state_.name, box);
    column->addWidget(name_);
    taxNumber_ = oneLineField(QStringLiteral("shopTaxNumber"), mw::tr("Tax registration number"),
                              state_.taxNumber, box);
    // Puts the note inside the field's own layout, so it hides and shows together with the field.
    // If that layout were of another kind, the field would simply have no note.
    if (auto* fieldColumn = qobject_cast<QVBoxLayout*>(taxNumber_->layout()))
        fieldColumn->addWidget(
            greyNote(mw::tr("VAT, NTN or GSTIN: printed on receipts and invoices. In Saudi Arabia "
                            "it also adds the tax invoice QR code."),
                     taxNumber_));
    column->addWidget(taxNumber_);
    taxNumber_->setVisible(taxLoaded_);
    // Only after the field is in the column, since showTaxFailure() looks up its place there to
    // put the error beneath it.
    if (!taxLoaded_)
        showTaxFailure(taxFailure_);
    address_ = oneLineField(QStringLiteral("shopAddress"), mw::tr("Address"), state_.address, box);
    column->addWidget(address_);
    return box;
}

QWidget* SettingsScreen::businessTypeCard() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    chooser_ = new BusinessTypeChooser(
        state_.businessType,
        [this](const QString& key) {
            // The choice is kept in state_ at once, where applyStarters() reads it. The features
            // card is made in a step after this one, so it may not exist yet when the user
            // chooses.
            state_.businessType = key;
            if (features_)
                features_->setBusinessType(key);
        },
        box);
    column->addWidget(chooser_);
    QPushButton* starters =
        outlined(mw::tr("Add starter units, categories and fields"), QStringLiteral("settingsStarters"), box);
    QPushButton* fields = outlined(mw::tr("Manage extra fields"), QStringLiteral("settingsExtraFields"), box);
    connect(starters, &QPushButton::clicked, this, [this] { applyStarters(); });
    connect(fields, &QPushButton::clicked, this, [this] {
        // The dialog lives on the stack and exec() returns when it is closed, so it is gone before
        // the handler ends.
        ExtraFieldsScreen dialog(this);
        dialog.exec();
    });
    column->addWidget(leadingRow(box, {starters, fields}));
    column->addWidget(greyNote(
        mw::tr("Adding starters keeps everything you already have and only adds what is missing."), box));
    return box;
}

QWidget* SettingsScreen::receiptTextCard() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    header_ = oneLineField(QStringLiteral("receiptHeader"), mw::tr("Header (e.g. opening hours, phone)"),
                           state_.header, box, 200);
    footer_ = oneLineField(QStringLiteral("receiptFooter"), mw::tr("Footer (e.g. returns policy)"),
                           state_.footer, box, 200);
    column->addWidget(header_);
    column->addWidget(footer_);
    return box;
}

QWidget* SettingsScreen::menuAndTablesCard() {
    auto* box = new QWidget;
    // Both buttons are made whatever the modules are; followModules() shows the ones that apply.
    menuOptions_ = outlined(mw::tr("Menu options"), QStringLiteral("settingsMenuOptions"), box);
    tables_ = outlined(mw::tr("Tables"), QStringLiteral("settingsTables"), box);
    connect(menuOptions_, &QPushButton::clicked, this, [this] {
        MenuOptionsScreen dialog(this);
        dialog.exec();
    });
    connect(tables_, &QPushButton::clicked, this, [this] {
        DiningTablesSetup dialog(this);
        dialog.exec();
    });
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(menuOptions_);
    row->addWidget(tables_);
    row->addStretch(1);
    return box;
}

void SettingsScreen::showTaxFailure(std::exception_ptr failure) {
    // A retry that fails comes back here, so the error from the last try is removed first and only
    // one is shown. Deleting a null pointer is harmless the first time.
    delete taxError_.data();
    // The retry waits for the next turn of the event loop because it may delete this very view,
    // which must not happen while its own click is still being handled.
    taxError_ = new ErrorRetryView(mw::tr("Could not load the tax registration number."), failure,
                                   [this] { QTimer::singleShot(0, this, [this] { retryTaxNumber(); }); });
    taxError_->setObjectName(QStringLiteral("shopTaxNumberLoadError"));
    auto* column = qobject_cast<QVBoxLayout*>(taxNumber_->parentWidget()->layout());
    // Right below the hidden tax field, so the error stands where the field would be.
    column->insertWidget(column->indexOf(taxNumber_) + 1, taxError_);
}

// Asks for the tax number alone, so what the user has typed elsewhere on the page is kept. Success
// brings the field back; a failure replaces the error with a new one.
void SettingsScreen::retryTaxNumber() {
    if (!taxError_)
        return;  // the page was built again meanwhile
    try {
        const Json values = AppState::instance().api().get("/app-settings").at("data");
        state_.taxNumber = settingText(values, "shop.tax_number");
    } catch (...) {
        showTaxFailure(std::current_exception());
        return;
    }
    // From here on save() sends the tax number again; until then it was left out of the requests.
    taxLoaded_ = true;
    taxNumber_->edit()->setText(state_.taxNumber);
    taxNumber_->show();
    // deleteLater() acts only when control is back in the event loop, so the view is hidden now to
    // keep it from showing beside the field.
    taxError_->hide();
    taxError_->deleteLater();
    taxError_ = nullptr;
}

// Matches the menu and kitchen cards to the modules that are on. It can run any number of times,
// as it only sets texts and visibility and makes the kitchen printer once.
void SettingsScreen::followModules() {
    if (!menuCard_)
        return;
    const AppState& state = AppState::instance();
    const bool modifiers = state.shop().hasModule(QStringLiteral("modifiers"));
    const bool tables = state.shop().hasModule(QStringLiteral("tables"));
    // One card serves two modules and stays while either is on. With neither on, the title below
    // falls to "Tables", but the card is hidden then.
    menuCard_->setVisible(modifiers || tables);
    menuTitle_->setText(modifiers && tables ? mw::tr("Menu options and tables")
                        : modifiers         ? mw::tr("Menu options")
                                            : mw::tr("Tables"));
    menuOptions_->setVisible(modifiers);
    tables_->setVisible(tables);
    const bool kitchen = state.shop().hasModule(QStringLiteral("kitchen_tickets"));
    // Switching the feature off later only hides the card. The printer settings stay in the holder
    // and are shown again, not made again, when it comes back on.
    if (kitchen && !kitchenPrinter_) {
        // Made the first time the feature is on: a shop without a kitchen never loads it.
        kitchenPrinter_ = new PrinterSettingsScreen(name_->text(), QStringLiteral("kitchen"), kitchenHolder_);
        kitchenHolder_->layout()->addWidget(kitchenPrinter_);
    }
    kitchenCard_->setVisible(kitchen);
}

bool SettingsScreen::confirmRename(const QString& oldName, const QString& newName) {
    return askToConfirm(
        this, QStringLiteral("renameConfirm"), mw::tr("Rename the shop?"),
        mw::tr("Backups made before the rename stay restorable; the list of backups marks "
               "them with the old name, \"{old}\". A new backup under the new name \"{new}\" is "
               "made right after the rename.",
               Json{{"old", oldName.toStdString()}, {"new", newName.toStdString()}}),
        mw::tr("Rename and save"));
}

void SettingsScreen::save() {
    // Nothing is sent before the page has loaded, before the name field exists or while an earlier
    // save is still running.
    if (page_->status() != ListPage::Status::Loaded || !name_ || BusyControl::isBusy(save_))
        return;
    // The receipt texts below are read from fields made in a queued step, so a quick save could
    // otherwise come before they exist.
    buildRemainingCards();
    const QString name = name_->text().trimmed();
    // Compared without outer spaces, so "Corner Shop " and "Corner Shop" are the same name. Naming
    // a shop that had no name yet is not a rename and asks nothing.
    const bool renamed = !state_.name.trimmed().isEmpty() && name != state_.name.trimmed();
    if (renamed) {
        // The question is asked in a dialog, and the screen could be deleted while it is open. The
        // guard is checked after the answer and before any member is used again.
        QPointer<SettingsScreen> self(this);
        if (!confirmRename(state_.name.trimmed(), name) || !self)
            return;
    }
    const Json region = state_.region.settingsBody();
    Json settings{{"name", name.toStdString()}, {"address", address_->text().trimmed().toStdString()}};
    // Added over the name and address, so a key present in both would take the region's value.
    for (const auto& [key, value] : region.items())
        settings[key] = value;
    settings["receipt_header"] = header_->text().trimmed().toStdString();
    settings["receipt_footer"] = footer_->text().trimmed().toStdString();
    const Json profile = state_.region.profileBody(CurrentLanguage::instance().code());
    // A tax number that was never read is left as stored.
    const std::optional<Json> app =
        taxLoaded_ ? std::optional<Json>(
                         Json{{"values", {{"shop.tax_number", taxNumber_->text().trimmed().toStdString()}}}})
                   : std::nullopt;
    // The picture belongs to this screen, so the pointer turns null if the screen goes; the logo
    // step is then skipped and the rest of the save still runs.
    QPointer<PictureEdit> logo(&state_.logoEdit);
    // The bodies are captured as copies, so typing during the save does not change what is sent.
    // The requests go in order and an exception skips those after it, so the profile is reloaded
    // and the new backup asked for only after the settings are stored.
    ScreenCall::start(
        this, save_,
        [settings, profile, app, logo, renamed] {
            AppState& state = AppState::instance();
            ApiClient& api = state.api();
            api.put("/settings", settings);
            api.put("/shop-profile", profile);
            if (app)
                api.put("/app-settings", *app);
            if (const auto tenant = state.user().tenantId(); tenant && logo)
                logo->commit(state, QStringLiteral("shop"), *tenant);
            state.reloadShopProfile();
            // Backups are sealed under the shop's name: one under the new name at once.
            if (renamed)
                api.post("/backups", Json::object());
            return Json::object();
        },
        [this, name, renamed](const Json&) {
            // The new name becomes the one to compare with, so a second save without another edit
            // does not ask about a rename again.
            state_.name = name;
            // A page built again meanwhile reads the backups as its last card is made.
            if (renamed && backups_)
                backups_->loadBackups();
            SnackBar::show(this, mw::tr("Settings saved."));
        },
        [this](const QString& message) { SnackBar::show(this, mw::tr("Save failed: ") + message); });
}

void SettingsScreen::applyStarters() {
    // Sends the type now chosen on the page, even if "Save changes" has not been pressed since.
    const Json body{{"profile", state_.businessType.toStdString()}};
    ScreenCall::start(
        this, nullptr,
        [body] {
            Json reply = AppState::instance().api().post("/shop-profile/apply-preset", body);
            AppState::instance().reloadShopProfile();
            return reply;
        },
        [this](const Json& reply) {
            const Json& added = reply.at("added");
            // A count missing from the reply is read as 0 and so is left out of the message; if
            // all three are 0, the user is told there was nothing to add.
            const auto units = toInt(added.value("units", Json(0)));
            const auto categories = toInt(added.value("categories", Json(0)));
            const auto fields = toInt(added.value("fields", Json(0)));
            SnackBar::show(this, startersAddedText(units, categories, fields));
        },
        [this](const QString& message) { SnackBar::show(this, message); });
}

}  // namespace mw
