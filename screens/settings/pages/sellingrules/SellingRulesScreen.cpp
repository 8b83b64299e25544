/*
 * Loads the shop's settings, shows them as a form and sends the changed values back. The list page
 * runs the load: its reply goes into loaded_, buildForm creates the widgets and fills them from
 * there, and the status change then triggers followModules. That method hides what belongs to
 * features the shop does not have, and values() applies the same feature checks when it collects
 * the body for save(). The form's widgets are held in raw pointers, so methods that touch them
 * depend on a finished load.
 */
#include "screens/settings/pages/sellingrules/SellingRulesScreen.h"

#include "app/kit/ListPage.h"
#include "app/kit/NumberField.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/forms/FormField.h"
#include "i18n/Translation.h"
#include "screens/settings/SettingsIcons.h"
#include "screens/settings/SettingsParts.h"
#include "screens/settings/pages/promotions/PromotionsScreen.h"
#include "screens/settings/pages/taxrates/TaxRatesScreen.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

namespace {

// Creates a form field with a number keyboard hint and, under it, an optional grey note. The note
// is added only if the field's layout is a vertical one; otherwise the field comes back without
// it.
FormField* numberField(const QString& name, const QString& label, const QString& hint, QWidget* parent) {
    auto* field = new FormField(name, label, parent);
    field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setError(QString());
    auto* column = qobject_cast<QVBoxLayout*>(field->layout());
    if (column && !hint.isEmpty())
        column->addWidget(greyNote(hint, field, name + QStringLiteral("Hint")));
    return field;
}

}  // namespace

SellingRulesScreen::SellingRulesScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SellingRulesScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    page_ = new ListPage(QStringLiteral("sellingRulesBody"), this);
    page_->setSource([] { return AppState::instance().api().get("/app-settings"); },
                     [this](const Json& reply) {
                         // at() throws when the reply has no data key, so such a reply never
                         // reaches loaded_.
                         const Json& data = reply.at("data");
                         // Data that is not an object, such as an empty array, is taken as no
                         // settings at all, and the form then opens with nothing stored.
                         loaded_ = data.is_object() ? data : Json::object();
                         // There is no empty state for settings: even with nothing stored the form
                         // is shown, which is why no empty view is given below.
                         return true;
                     });
    page_->setViews(mw::tr("Could not load the selling rules."), {}, [this] { return buildForm(); });
    column->addWidget(page_);
    // The form follows the features once it stands.
    connect(page_, &ListPage::statusChanged, this, [this] { followModules(); });
    // The shop's features can change while the form is open, so its visible parts are worked out
    // again on each change.
    connect(&AppState::instance().shop(), &ShopState::changed, this, [this] { followModules(); });
    page_->reload();
}

// Builds the whole form and stores its widgets in the members that followModules, values and save
// use. It runs from the page's view callback, after loaded_ has been set.
QWidget* SellingRulesScreen::buildForm() {
    auto* form = new QWidget;
    form_ = form;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* taxRates = new QPushButton(mw::tr("Tax rates"));
    taxRates->setObjectName(QStringLiteral("sellingTaxRates"));
    taxRates->setProperty("variant", QStringLiteral("outlined"));
    promotions_ = new QPushButton(mw::tr("Promotions"));
    promotions_->setObjectName(QStringLiteral("sellingPromotions"));
    promotions_->setProperty("variant", QStringLiteral("outlined"));
    // One theme callback draws both icons, so promotions_ has to be assigned before it is
    // registered.
    onThemeChange(taxRates, [taxRates, this](const Theme& t) {
        taxRates->setIcon(SettingsIcons::mark(SettingsIcons::Percent, 18, t.colors.primary));
        promotions_->setIcon(SettingsIcons::mark(SettingsIcons::Tag, 18, t.colors.primary));
    });
    connect(taxRates, &QPushButton::clicked, this, [this] {
        // exec() blocks until the dialog closes, so it can live on the stack.
        TaxRatesScreen dialog(this);
        dialog.exec();
    });
    connect(promotions_, &QPushButton::clicked, this, [this] {
        PromotionsScreen dialog(this);
        dialog.exec();
    });
    column->addWidget(leadingRow(form, {taxRates, promotions_}));

    service_ = numberField(QStringLiteral("servicePercent"), mw::tr("Service charge on dine-in orders"),
                           mw::tr("Leave empty for none"), form);
    addPercentSuffix(service_->edit());
    rounding_ = numberField(QStringLiteral("cashRounding"), mw::tr("Round cash payments to the nearest"),
                            mw::tr("Where the smallest coins are gone, e.g. 0.05. Empty for none."), form);
    column->addWidget(sideBySide(form, {service_, rounding_}));

    auto* loyaltyBox = new QWidget(form);
    auto* loyaltyColumn = new QVBoxLayout(loyaltyBox);
    loyaltyColumn->setContentsMargins(0, 0, 0, 0);
    loyaltyColumn->setSpacing(8);
    loyalty_ = addSwitchRow(loyaltyBox, QStringLiteral("loyaltyEnabled"), mw::tr("Loyalty points"),
                            mw::tr("Customers earn points on what they spend and can pay with them."));
    earnPer_ = numberField(QStringLiteral("earnPer"), mw::tr("1 point for every"),
                           mw::tr("amount spent, e.g. 10"), loyaltyBox);
    pointValue_ = numberField(QStringLiteral("pointValue"), mw::tr("Each point is worth"),
                              mw::tr("when paying, e.g. 0.50"), loyaltyBox);
    // The two number fields sit in a holder of their own, so followModules can hide them together
    // while the switch above stays.
    loyaltyNumbers_ = sideBySide(loyaltyBox, {earnPer_, pointValue_});
    loyaltyColumn->addWidget(loyaltyNumbers_);
    loyaltyBox->setObjectName(QStringLiteral("sellingLoyalty"));
    column->addWidget(loyaltyBox);

    save_ = saveButton(mw::tr("Save"), QStringLiteral("sellingRulesSave"), form);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    for (FormField* field : {service_, rounding_, earnPer_, pointValue_})
        NumberField::watch(field->edit(), save_);
    column->addWidget(leadingRow(form, {save_}));
    column->addWidget(
        greyNote(mw::tr("Check local rules before using cash rounding or a service charge: some "
                        "countries require them on the bill in a set way."),
                 form));

    // The fields are filled from the stored settings before the switch is connected, so setting
    // its first state does not call followModules in the middle of building.
    service_->edit()->setText(storedNumberText(loaded_, "sales.service_percent"));
    rounding_->edit()->setText(storedNumberText(loaded_, "sales.cash_rounding"));
    earnPer_->edit()->setText(storedNumberText(loaded_, "loyalty.earn_per"));
    pointValue_->edit()->setText(settingText(loaded_, "loyalty.point_value"));
    // The switch is stored as the text "1" or "0", the same form values() writes; anything but "1"
    // shows as off.
    loyalty_->setChecked(settingText(loaded_, "loyalty.enabled") == QLatin1String("1"));
    connect(loyalty_, &QCheckBox::toggled, this, [this] { followModules(); });
    return form;
}

// Shows the parts whose feature the shop has. It leaves early unless a form exists and the page is
// in its loaded state, because both signals can arrive while there is no form to change.
void SellingRulesScreen::followModules() {
    if (!form_ || page_->status() != ListPage::Status::Loaded)
        return;
    const AppState& state = AppState::instance();
    promotions_->setVisible(state.shop().hasModule(QStringLiteral("promotions")));
    service_->setVisible(state.shop().hasModule(QStringLiteral("service_charge")));
    const bool loyalty = state.shop().hasModule(QStringLiteral("loyalty"));
    // Two steps up from the switch lead through its row to the loyalty box, so the whole section
    // is hidden at once. A change to how addSwitchRow nests its widgets would break this walk.
    loyalty_->parentWidget()->parentWidget()->setVisible(loyalty);
    // The numbers need both the feature and the switch: with the feature on and the switch off,
    // only the switch row remains.
    loyaltyNumbers_->setVisible(loyalty && loyalty_->isChecked());
}

// Collects the settings to store and needs a built form, since it reads the fields directly. Keys
// of a missing feature are left out altogether, so hidden fields are not sent for it; cash
// rounding depends on no feature and is always included. With loyalty present but switched off,
// the enabled key is "0" and both loyalty numbers still go along.
Json SellingRulesScreen::values() const {
    const AppState& state = AppState::instance();
    Json values = Json::object();
    if (state.shop().hasModule(QStringLiteral("service_charge")))
        values["sales.service_percent"] = numberToStore(service_->text());
    values["sales.cash_rounding"] = numberToStore(rounding_->text());
    if (state.shop().hasModule(QStringLiteral("loyalty"))) {
        values["loyalty.enabled"] = loyalty_->isChecked() ? "1" : "0";
        values["loyalty.earn_per"] = numberToStore(earnPer_->text());
        values["loyalty.point_value"] = numberToStore(pointValue_->text());
    }
    return values;
}

void SellingRulesScreen::save() {
    // The form stands only after a load that succeeded; nothing else can be saved.
    if (page_->status() != ListPage::Status::Loaded || !save_)
        return;
    // The values are read once, before the call starts, and copied into it, so later typing does
    // not alter the request.
    const Json body{{"values", values()}};
    ScreenCall::start(
        this, save_, [body] { return AppState::instance().api().put("/app-settings", body); },
        [this](const Json&) { SnackBar::show(this, mw::tr("Settings saved.")); },
        [this](const QString& message) { SnackBar::show(this, message); });
}

}  // namespace mw
