/*
 * Builds the first-run form in one scrolling card and turns it into a single createShop call. The
 * button, or Return in the confirmation field, reaches submit, which checks the fields, goes busy
 * and queues send. On success send calls onDone_; on failure it shows the message above the button
 * and, where the error names them, at the fields. The typed values are read from their fields when
 * sending, while country and business type live in members that the two choosers update through
 * callbacks.
 */
#include "app/start/ShopSetupScreen.h"

#include "app/kit/BackendText.h"
#include "app/start/BusinessTypeChooser.h"
#include "app/start/RegionPresetSummary.h"
#include "app/start/StartFormFeedback.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Assets.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/feedback/BusySpinner.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/forms/LanguagePicker.h"
#include "core/api/ApiError.h"
#include "core/reference/RegionTables.h"
#include "i18n/Translation.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace mw {

namespace {}  // namespace

// Reduces the name to its country code, replaces an outdated code, then looks the result up.
// "de_AT.UTF-8" gives "AT" if the tables know it; "C" or a bare "en" has no country part and gives
// "US".
QString ShopSetupScreen::firstCountry(const QString& localeName) {
    // language[_script][_COUNTRY][.charset][@modifier], with "_" or "-".
    QString name = localeName;
    // The charset has to go before the split. Otherwise "en_GB.UTF-8" would fall into "en",
    // "GB.UTF" and "8", and none of the later parts would have a country's two letters.
    name = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[_-]")), Qt::SkipEmptyParts);
    QString country;
    // Starts at 1 because the language in front may have two letters too. A script is passed over
    // by its length, so "zh_Hant_TW" gives "TW". If several parts fit, the last one wins.
    for (int i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 2 && parts[i][0].isLetter() && parts[i][1].isLetter())
            country = parts[i].toUpper();
    }
    static const QHash<QString, QString> successors{
        {QStringLiteral("BU"), QStringLiteral("MM")}, {QStringLiteral("DD"), QStringLiteral("DE")},
        {QStringLiteral("FX"), QStringLiteral("FR")}, {QStringLiteral("TP"), QStringLiteral("TL")},
        {QStringLiteral("YD"), QStringLiteral("YE")}, {QStringLiteral("ZR"), QStringLiteral("CD")},
    };
    // A code without a successor stays as it is; "ZR" becomes "CD". This comes before the lookup,
    // so it is the new code that the tables are asked for.
    country = successors.value(country, country);
    if (!country.isEmpty() && countryByCode(country.toStdString()))
        return country;
    return QStringLiteral("US");
}

// The country is settled in the initialiser list because addShopFields builds the country choice
// from it.
ShopSetupScreen::ShopSetupScreen(std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), onDone_(std::move(onDone)), countryCode_(firstCountry(QLocale::system().name())) {
    setObjectName(QStringLiteral("shopSetupScreen"));
    const Theme& theme = ActiveTheme::get();

    auto* scroll = new QScrollArea(this);
    scroll_ = scroll;
    scroll->setObjectName(QStringLiteral("setupScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The card narrows with the window; the page never scrolls sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* pageLayout = new QVBoxLayout(page);
    // Kept, like form_ below, so that resizeEvent can change the margins later.
    pageLayout_ = pageLayout;
    pageLayout->setContentsMargins(20, 28, 20, 28);

    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("setupCard"));
    card->setProperty("card", true);
    card->setMaximumWidth(520);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* form = new QVBoxLayout(card);
    form_ = form;
    form->setContentsMargins(28, 28, 28, 28);
    form->setSpacing(14);

    addHeading(card, form, theme);
    addShopFields(card, form);
    addOwnerFields(card, form, theme);

    // The card takes the width it may have, up to 520 pixels, centred.
    pageLayout->addLayout(centredRow(card));
    pageLayout->addStretch(1);
    // Comes after the page has its layout, as QScrollArea asks, and makes the scroll area the
    // page's owner.
    scroll->setWidget(page);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    shopName_->edit()->setFocus();
}

void ShopSetupScreen::addHeading(QFrame* card, QVBoxLayout* form, const Theme& theme) {
    const QPixmap logo = Assets::logo();
    if (!logo.isNull()) {
        auto* logoLabel = new QLabel(card);
        logoLabel->setObjectName(QStringLiteral("setupLogo"));
        // The logo is 56 logical pixels high. At a device ratio of 1.5 it is scaled to 84 real
        // pixels and then marked with that ratio, so it is drawn at 56 and stays sharp.
        QPixmap scaled =
            logo.scaledToHeight(static_cast<int>(56 * devicePixelRatioF()), Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(devicePixelRatioF());
        logoLabel->setPixmap(scaled);
        logoLabel->setAlignment(Qt::AlignCenter);
        form->addWidget(logoLabel);
    }

    auto* title = plainLabel(mw::tr("Welcome — let's set up your shop"), card, "setupTitle");
    title->setAlignment(Qt::AlignCenter);
    title->setFont(theme.textFont(TextRole::TitleLarge));
    // The brand's dark teal; on the dark card the lighter primary keeps the title readable.
    setThemedStyleSheet(title, [](const Theme& t) {
        const QColor colour = t.brightness == ThemeBrightness::Light ? QColor("#0B5A54") : t.colors.primary;
        return QStringLiteral("color: %1;").arg(colour.name());
    });
    form->addWidget(title);

    auto* once = plainLabel(mw::tr("This only happens once on this PC."), card, "setupOnce");
    once->setAlignment(Qt::AlignCenter);
    once->setFont(theme.textFont(TextRole::BodySmall));
    setThemedStyleSheet(
        once, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    form->addWidget(once);
}

void ShopSetupScreen::addShopFields(QFrame* card, QVBoxLayout* form) {
    language_ = new LanguagePicker({}, card);
    form->addWidget(language_);

    shopName_ = new FormField(QStringLiteral("shopName"), mw::tr("Shop Name"), card);
    form->addWidget(shopName_);
    address_ = new FormField(QStringLiteral("address"), mw::tr("Address (optional)"), card);
    form->addWidget(address_);

    // The choosers' callbacks test this pointer before they touch the screen, so a late call after
    // its destruction does nothing.
    QPointer<ShopSetupScreen> self(this);
    country_ = new RegionPresetSummary(
        countryCode_,
        [self](const QString& code) {
            if (!self)
                return;
            // The choice is stored and then handed back to the widget, so the country it describes
            // and the one that will be sent stay the same.
            self->countryCode_ = code;
            self->country_->setCountryCode(code);
        },
        card);
    form->addWidget(country_);

    business_ = new BusinessTypeChooser(
        businessProfile_,
        [self](const QString& key) {
            if (!self)
                return;
            // The same round trip as for the country. Until the user chooses, the key is the
            // member's initial "general".
            self->businessProfile_ = key;
            self->business_->setSelectedKey(key);
        },
        card);
    form->addWidget(business_);
}

void ShopSetupScreen::addOwnerFields(QFrame* card, QVBoxLayout* form, const Theme& theme) {
    auto* owner = plainLabel(mw::tr("Owner / Admin Account"), card, "ownerHeading");
    owner->setFont(theme.textFont(TextRole::TitleMedium));
    form->addSpacing(6);
    form->addWidget(owner);

    ownerName_ = new FormField(QStringLiteral("ownerName"), mw::tr("Your Name"), card);
    form->addWidget(ownerName_);
    username_ = new FormField(QStringLiteral("setupUsername"), mw::tr("Username"), card);
    form->addWidget(username_);
    password_ = new FormField(QStringLiteral("setupPassword"), mw::tr("Password"), card);
    password_->edit()->setEchoMode(QLineEdit::Password);
    form->addWidget(password_);
    confirm_ = new FormField(QStringLiteral("confirmPassword"), mw::tr("Confirm Password"), card);
    confirm_->edit()->setEchoMode(QLineEdit::Password);
    // Return in the last field does what the button does; submit turns away a second call while
    // busy.
    connect(confirm_->edit(), &QLineEdit::returnPressed, this, [this] { submit(); });
    form->addWidget(confirm_);

    errorLabel_ = plainLabel(QString(), card, "setupError");
    setThemedStyleSheet(
        errorLabel_, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.error.name()); });
    // A hidden widget takes no room in the layout, so there is no gap until a message appears.
    errorLabel_->hide();
    form->addWidget(errorLabel_);

    button_ = new QPushButton(mw::tr("Create My Shop"), card);
    button_->setObjectName(QStringLiteral("createShopButton"));
    button_->setMinimumHeight(46);
    spinner_ = addButtonSpinner(button_, theme.colors.onPrimary);
    connect(button_, &QPushButton::clicked, this, [this] { submit(); });
    form->addWidget(button_);
}

// Goes through the whole form rather than stopping at the first failure, so the user sees all the
// messages at once. Each check also clears a message that no longer applies.
bool ShopSetupScreen::checkFields() {
    // Messages stand as they are in every language.
    auto required = [](FormField* field) {
        const bool ok = !field->text().trimmed().isEmpty();
        field->setError(ok ? QString() : mw::tr("Required"));
        return ok;
    };
    bool ok = required(shopName_);
    // The address is optional and not checked, but a failed request may have left a message here.
    address_->setError(QString());
    // The call stands to the left of "&& ok" on purpose. The other way round, an earlier failure
    // would skip it and the field would not get its message.
    ok = required(ownerName_) && ok;
    ok = required(username_) && ok;
    // Counts the text untrimmed, spaces included, because send passes the password exactly as
    // typed.
    const bool longEnough = password_->text().size() >= 6;
    password_->setError(longEnough ? QString() : mw::tr("At least 6 characters"));
    // Two empty passwords count as equal, so an untouched pair is reported only as too short.
    const bool same = confirm_->text() == password_->text();
    confirm_->setError(same ? QString() : mw::tr("Passwords do not match"));
    return ok && longEnough && same;
}

void ShopSetupScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A narrow window gives the fields the room the margins took.
    const bool narrow = width() < 470;
    pageLayout_->setContentsMargins(narrow ? 8 : 20, narrow ? 12 : 28, narrow ? 8 : 20, narrow ? 12 : 28);
    form_->setContentsMargins(narrow ? QMargins(16, 20, 16, 20) : QMargins(28, 28, 28, 28));
}

void ShopSetupScreen::showFirstError() {
    QWidget* first = nullptr;
    // Listed in the order they stand on the page, so the first match is the topmost.
    for (FormField* field : {shopName_, address_, ownerName_, username_, password_, confirm_}) {
        if (!field->error().isEmpty()) {
            first = field;
            break;
        }
    }
    // isVisibleTo asks whether the label would show along with this screen, so the answer does not
    // depend on the window being on screen.
    if (!first && errorLabel_->isVisibleTo(this))
        first = errorLabel_;
    if (!first)
        return;
    // The message lines just shown must have their place before the page can scroll to them.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The 16 pixels above and below keep the field and its message off the edge of the view.
    scroll_->ensureWidgetVisible(first, 0, 16);
}

void ShopSetupScreen::submit() {
    if (busy_)
        return;
    if (!checkFields()) {
        showFirstError();
        return;
    }
    // Set before the timer is queued, so a second press in between is turned away at the top.
    setBusy(true);
    setError(QString());
    // With this screen as its context, the call is dropped if the screen is destroyed before the
    // timer fires.
    QTimer::singleShot(0, this, [this] { send(); });
}

void ShopSetupScreen::send() {
    // onDone_ may lead to this screen being replaced. The pointer tells, after the call, whether
    // the members may still be touched.
    QPointer<ShopSetupScreen> self(this);
    // A blank address is sent as no address, not as an empty text.
    const QString address = address_->text().trimmed();
    try {
        // Names are trimmed, as in the checks, but the password is not. The language is the one in
        // use at this moment.
        AppState::instance().createShop(
            shopName_->text().trimmed(), address.isEmpty() ? std::nullopt : std::optional<QString>(address),
            ownerName_->text().trimmed(), username_->text().trimmed(), password_->text(), countryCode_,
            businessProfile_, currentLanguageCode());
        if (onDone_)
            onDone_();
    } catch (const ApiError& e) {
        if (!self)
            return;
        setError(BackendText::message(QString::fromStdString(e.message)));
        // Pairs each field with the name it has in the server's errors. The confirmation is
        // missing because it is compared here and not sent.
        const std::pair<FormField*, const char*> fields[] = {{shopName_, "shop_name"},
                                                             {address_, "address"},
                                                             {ownerName_, "admin_name"},
                                                             {username_, "admin_username"},
                                                             {password_, "admin_password"}};
        for (const auto& [field, key] : fields)
            field->setError(firstFieldError(e.errors, key));
        showFirstError();
    } catch (const std::exception& e) {
        if (!self)
            return;
        setError(mw::tr("Setup failed: ") + QString::fromStdString(e.what()));
        showFirstError();
    } catch (...) {
        if (!self)
            return;
        setError(mw::tr("Setup failed: ") + mw::tr("unknown error"));
        showFirstError();
    }
    // Reached after success and failure alike. After a failure it frees the button, so the user
    // can correct the form and send it again.
    if (self)
        setBusy(false);
}

void ShopSetupScreen::setBusy(bool busy) {
    busy_ = busy;
    showSubmitBusy(button_, spinner_, mw::tr("Create My Shop"), busy);
}

void ShopSetupScreen::setError(const QString& error) {
    error_ = error;
    // The label is passed twice, as the text and as the box to show or hide, because the message
    // here has no frame of its own.
    showFormError(errorLabel_, errorLabel_, error);
}

}  // namespace mw
