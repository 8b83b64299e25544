/*
 * Shows the shop's tax rates in a dialog, offers the usual rates of its country as chips, and
 * edits one rate at a time in a small form. The list is read through the ListPage into
 * state_.rates and drawn by rows(). The chips come from the shop profile instead, so they are
 * rebuilt when ShopState changes, apart from any list reload. "Add rate", a row's edit button and
 * a chip all end in editRate, which sends the rate and reloads the list after a save.
 */
#include "screens/settings/pages/taxrates/TaxRatesScreen.h"

#include "app/kit/FormDialog.h"
#include "app/kit/ListPage.h"
#include "app/kit/NumberField.h"
#include "app/state/AppState.h"
#include "app/state/CommonTaxRates.h"
#include "app/theme/InterfaceDirection.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/lists/FlowLayout.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/settings/pages/shared/SettingsPageParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mw {

namespace {

// A row with id 7 gives "/tax-classes/7"; a row without an id gives 0 as the last part.
std::string ratePath(const Json& rate) {
    return "/tax-classes/" + std::to_string(rate.value("id", Json(0)).get<std::int64_t>());
}

}  // namespace

// The list, the chips and the name suggested by a chip all use this one formatter, so a rate reads
// the same in each place.
QString TaxRatesScreen::percentText(double rate) {
    return formatPercent(rate);
}

TaxRatesScreen::TaxRatesScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TaxRatesScreen"));
    const SettingsPageParts::Frame frame = SettingsPageParts::build(
        this, QStringLiteral("taxRates"), mw::tr("Tax rates"), mw::tr("Add rate"), 480, 380);
    page_ = frame.page;
    QLabel* note = mutedLine(InterfaceDirection::percentsLeftToRight(mw::tr(
                                 "Items without a tax rate use the shop default. Put an item in a rate to "
                                 "tax it differently (food at 0%, books at 5%...).")),
                             this, "taxRatesNote");
    frame.top->addWidget(note);

    common_ = new QWidget(this);
    common_->setObjectName(QStringLiteral("taxRatesCommon"));
    frame.bottom->addWidget(common_);
    fillCommonRates();
    // The profile can change while the dialog is open. With this dialog as the context object, the
    // connection ends when the dialog is destroyed.
    connect(&AppState::instance().shop(), &ShopState::changed, this, [this] { fillCommonRates(); });

    SettingsPageParts::setListSource(
        page_, state_.rates,
        {"/tax-classes", mw::tr("Could not load tax rates."), mw::tr("No tax rates yet."),
         QStringLiteral("taxRatesEmpty"), [this] { return rows(); }});
    connect(frame.add, &QPushButton::clicked, this, [this] { editRate(std::nullopt); });
    page_->reload();
}

QWidget* TaxRatesScreen::rows() {
    std::vector<QWidget*> out;
    for (const Json& rate : state_.rates) {
        if (!rate.is_object())
            continue;
        SettingsPageParts::Row row;
        row.title = settingsText(rate, "name");
        auto* figure = new QLabel(percentText(replyNumberAt(rate, "rate")));
        figure->setObjectName(QStringLiteral("taxRatePercent"));
        figure->setTextFormat(Qt::PlainText);
        QFont bold = figure->font();
        bold.setBold(true);
        figure->setFont(bold);
        row.trailing = figure;
        row.editTip = mw::tr("Edit");
        row.removeTip = mw::tr("Delete");
        // The row's buttons keep a copy of the rate, since the element in state_.rates does not
        // outlive the next load.
        row.edit = [this, rate] { editRate(rate); };
        row.remove = [this, rate](QToolButton* button) {
            SettingsPageParts::removeThen(this, button, ratePath(rate), page_);
        };
        out.push_back(SettingsPageParts::row(QStringLiteral("taxRate"), row));
    }
    return SettingsPageParts::rowList(out);
}

// Rebuilds the chips from nothing. The old layout must go first, because a widget accepts no
// second layout while it has one; on the first call there is none and the delete does nothing.
void TaxRatesScreen::fillCommonRates() {
    delete common_->layout();
    // Deleting a layout leaves its widgets alive, so they are removed here. Direct children are
    // enough: the chips go with the box that holds them. deleteLater waits for the event loop, so
    // a widget is not destroyed inside its own signal.
    for (QWidget* old : common_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    const std::vector<double> rates = commonTaxRates(AppState::instance().shop().shopProfile());
    // Without rates for the country the whole block is hidden, title included, and takes no room
    // under the list.
    common_->setVisible(!rates.empty());
    if (rates.empty())
        return;
    auto* column = new QVBoxLayout(common_);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(6);
    column->addWidget(mutedLine(mw::tr("Common rates in your country:"), common_, "taxRatesCommonTitle"));
    auto* chipsBox = new QWidget(common_);
    auto* chips = new FlowLayout(chipsBox, 6);
    chips->setContentsMargins(0, 0, 0, 0);
    for (const double rate : rates) {
        auto* chip = new QPushButton(percentText(rate), chipsBox);
        chip->setObjectName(QStringLiteral("taxRateChip"));
        chip->setProperty("variant", QStringLiteral("outlined"));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press a chip.
        chip->setAutoDefault(false);
        connect(chip, &QPushButton::clicked, this, [this, rate] { addCommonRate(rate); });
        chips->addWidget(chip);
    }
    column->addWidget(chipsBox);
}

// Opens the form already filled in and saves nothing itself: 5 starts with the name "5%" and the
// rate 5, while 0 gets the name "Zero rated".
void TaxRatesScreen::addCommonRate(double rate) {
    editRate(std::nullopt, rate == 0 ? mw::tr("Zero rated") : percentText(rate), rate);
}

// A given rate takes precedence: startName and startRate count only for a new one. Without either,
// the form starts blank.
void TaxRatesScreen::editRate(const std::optional<Json>& rate, const QString& startName,
                              std::optional<double> startRate) {
    // Tells after exec() whether this screen still exists, since it can be destroyed while the
    // form's event loop runs.
    QPointer<TaxRatesScreen> self(this);
    bool saved = false;
    {
        FormDialog dialog(QStringLiteral("taxRate"), rate ? mw::tr("Edit tax rate") : mw::tr("New tax rate"),
                          mw::tr("Save"), this);
        auto* name = new FormField(QStringLiteral("taxRateName"), mw::tr("Name"));
        const QString nameHint = QStringLiteral("Reduced");
        name->edit()->setPlaceholderText(nameHint);
        name->edit()->setText(rate ? settingsText(*rate, "name") : startName);
        dialog.addPart(name, {}, [name](Json& body) { body["name"] = name->text().trimmed().toStdString(); });

        auto* value = new FormField(QStringLiteral("taxRateRate"), mw::tr("Rate (%)"));
        value->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        NumberField::watch(value->edit(), dialog.saveButton());
        if (rate)
            value->edit()->setText(numberInputText(replyNumberAt(*rate, "rate")));
        else if (startRate)
            value->edit()->setText(numberInputText(*startRate));
        QWidget* rateBox = SettingsPageParts::withSuffix(value, QStringLiteral("%"));
        // The form receives the pair of field and sign, but the value is read from the field
        // alone. A text that parseMoney cannot read is sent as 0.
        dialog.addPart(rateBox, {},
                       [value](Json& body) { body["rate"] = parseMoney(value->text()).value_or(0.0); });

        dialog.setFormWidth(360);
        // An existing rate is updated by PUT at its own path; with no path the save posts a new
        // one to the collection.
        const std::optional<std::string> path =
            rate ? std::optional<std::string>(ratePath(*rate)) : std::nullopt;
        dialog.setSave([path](const Json& body) {
            ApiClient& api = AppState::instance().api();
            return path ? api.put(*path, body) : api.post("/tax-classes", body);
        });
        name->edit()->setFocus();
        saved = dialog.exec() == QDialog::Accepted;
    }
    if (self && saved)
        page_->reload();
}

}  // namespace mw
