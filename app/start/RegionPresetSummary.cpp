/*
 * Shows a country's preset as a line of text under a country box, with the preset's note when it
 * has one. A pick by the user passes through chooseIndex to onChanged_ and by itself changes
 * neither code_ nor the texts; setCountryCode does that, so the owner calls it to make a choice
 * show. The texts are worked out from the region tables each time that method runs.
 */
#include "app/start/RegionPresetSummary.h"

#include "app/start/RegionChoices.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/forms/SearchableDropDown.h"
#include "core/reference/RegionTables.h"
#include "core/values/NumberText.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace mw {

RegionPresetSummary::RegionPresetSummary(const QString& countryCode,
                                         std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("regionPresetSummary"));
    const Theme& theme = ActiveTheme::get();

    auto* label = new QLabel(mw::tr("Country"), this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(theme.textFont(TextRole::TitleSmall));

    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("countryCombo"));
    combo_->setAccessibleName(mw::tr("Country"));
    combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The longest country name must not set the form's narrowest width.
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_->setMinimumContentsLength(12);
    // The name is what is shown and the code is the item's data; chooseIndex and setCountryCode
    // find a country by that data, so the order and language of the names do not matter to them.
    QList<DropDownItem> countries;
    for (const CountryInfo& country : countryTable())
        countries.append(
            {mw::tr(QString::fromStdString(country.name)), QString::fromStdString(country.code)});
    fillSearchable(combo_, std::move(countries));
    label->setBuddy(combo_);
    // activated is sent for a user's pick and not for setCurrentIndex, so setCountryCode can move
    // the box without calling onChanged_.
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        try {
            chooseIndex(index);
        } catch (...) {
            // The choice stays as it was.
        }
    });
    summary_ = mutedLine(QString(), this, "regionSummary");
    note_ = mutedLine(QString(), this, "regionNote");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(label);
    column->addWidget(combo_);
    column->addWidget(summary_);
    column->addWidget(note_);
    setCountryCode(countryCode);
}

void RegionPresetSummary::chooseIndex(int index) {
    if (index < 0)
        return;
    const QString code = combo_->itemData(index).toString();
    if (code.isEmpty())
        return;
    if (onChanged_)
        onChanged_(code);
}

void RegionPresetSummary::setCountryCode(const QString& code) {
    code_ = code;
    // An unknown code gives -1, which leaves no country picked; the box's typed text is then
    // cleared so that it does not show an old name.
    const int index = combo_->findData(code);
    combo_->setCurrentIndex(index);
    if (index < 0)
        combo_->setEditText(QString());
    summary_->setText(summaryFor(code));
    // An unknown code gets the fallback preset, so the summary and note may describe that one
    // while the box is blank.
    const RegionPreset preset = regionPresetFor(code.toStdString());
    note_->setText(preset.note
                       ? InterfaceDirection::percentsLeftToRight(mw::tr(QString::fromStdString(*preset.note)))
                       : QString());
    // An empty label would still take up room in the column, so it is hidden.
    note_->setVisible(preset.note.has_value() && !preset.note->empty());
}

QString RegionPresetSummary::summary() const {
    return summary_->text();
}

QString RegionPresetSummary::note() const {
    return note_->isVisible() ? note_->text() : QString();
}

QString RegionPresetSummary::summaryFor(const QString& countryCode) {
    const RegionPreset preset = regionPresetFor(countryCode.toStdString());
    // The sample amount below, 1234567.5, is long enough to show the grouping: with commas, a
    // point and two decimals it reads 12,34,567.50 by lakhs and 1,234,567.50 by thousands.
    const MoneyFormat format = presetMoneyFormat(countryCode);
    // Figures and codes keep their own order inside a right-to-left line ("18%", never "%18").
    const auto run = [](const QString& text) {
        return InterfaceDirection::leftToRightRun(text).toStdString();
    };
    // This holds the rate's text and fills the {rate} slot; the {tax} slot takes the tax's name. A
    // rate of zero reads as "not preset" and not as 0%.
    const QString tax = preset.defaultRate == 0
                            ? mw::tr("not preset")
                            : QString::fromStdString(run(formatPercent(preset.defaultRate)));
    // The table's names are the shop's data; only what is shown here is translated.
    return mw::tr("{currency} ({code}) · {sample} · {tax} {rate}",
                  Json{{"currency", mw::tr(QString::fromStdString(preset.currency.name)).toStdString()},
                       {"code", run(QString::fromStdString(preset.currency.code))},
                       {"sample", run(format.format(1234567.5))},
                       {"tax", mw::tr(QString::fromStdString(preset.taxName)).toStdString()},
                       {"rate", tax.toStdString()}});
}

}  // namespace mw
