/*
 * Connects the region form's widgets to a shared RegionSettings in both directions. A user's edit
 * writes to the settings, which emit changed, and redraw then copies every field back into the
 * widgets; this is how a new country or currency updates the other fields. Since redraw runs in
 * the middle of edits, it has to set widgets without triggering their handlers and without
 * disturbing the text being typed. The constructor creates all widgets before its first redraw,
 * which uses them all.
 */
#include "screens/settings/hub/RegionSettingsPanel.h"

#include "app/start/RegionChoices.h"
#include "app/start/RegionPresetSummary.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/forms/LanguagePicker.h"
#include "app/widgets/forms/SearchableDropDown.h"
#include "i18n/TextRuns.h"
#include "i18n/Translation.h"
#include "screens/settings/SettingsParts.h"
#include "screens/settings/hub/RegionSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace mw {

namespace {

// The narrow no-break space, U+202F, which keeps an amount from being broken across lines. An
// ordinary space in the stored setting would not match this entry.
const QString kNarrowSpace = QString(QChar(0x202F));
// The typographic apostrophe, U+2019, not the ASCII one.
const QString kApostrophe = QString(QChar(0x2019));

// The value is what the settings store; the label is the translated text with a sample number.
struct SeparatorEntry {
    QString value;
    QString label;
};

// Built on each call, so the labels are translated at that moment. The last entry's empty value
// means that thousands are not separated.
QList<SeparatorEntry> groupSeparatorEntries() {
    return {{QStringLiteral(","), mw::tr("Comma  1,234")},
            {QStringLiteral("."), mw::tr("Dot  1.234")},
            {kNarrowSpace, mw::tr("Space  1 234")},
            {kApostrophe, mw::tr("Apostrophe  1’234")},
            {QString(), mw::tr("None  1234")}};
}

// setText moves the cursor to the end even for equal text. While the user types, the settings
// already hold the same text, so the comparison leaves the cursor in the middle of a word where it
// was.
void setTextKeepingCursor(QLineEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}

}  // namespace

// Keeps a reference to the settings, not a copy, so they must outlive the panel.
RegionSettingsPanel::RegionSettingsPanel(RegionSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings) {
    setObjectName(QStringLiteral("RegionSettingsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    language_ = new LanguagePicker([](const QString& code) { AppState::instance().setLanguage(code); }, this);
    column->addWidget(language_);

    country_ = new RegionPresetSummary(
        settings_.countryCode.value_or(QStringLiteral("US")),
        [this](const QString& code) { settings_.applyCountry(code); }, this);
    column->addWidget(country_);

    addCurrencyFields(column);
    addSeparatorFields(column);
    addMoneyPreview(column);
    addTaxFields(column);

    // Covers changes from outside the panel too, such as the page loading the server's values.
    connect(&settings_, &RegionSettings::changed, this, [this] { redraw(); });
    redraw();
}

void RegionSettingsPanel::addCurrencyFields(QVBoxLayout* column) {
    currency_ = new QComboBox;
    QList<DropDownItem> currencies;
    for (const CurrencyChoice& currency : currencyChoices())
        currencies.append(
            {mw::tr(currency.name) + QStringLiteral(" (") + currency.code + QLatin1Char(')'), currency.code});
    QWidget* currencyBox =
        labelledDropDown(mw::tr("Currency"), currency_, QStringLiteral("regionCurrency"), this);
    // Has to come before the connection to lineEdit() below, which is null while a drop-down is
    // not editable.
    fillSearchable(currency_, std::move(currencies));
    // activated is emitted for a user's choice only, so selecting an entry from redraw does not
    // apply the currency again and overwrite an edited symbol.
    connect(currency_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            settings_.applyCurrency(currency_->itemData(index).toString());
    });
    // Leaving the field with half-typed search text chooses nothing, so redraw puts back the name
    // of the currency in the settings.
    connect(currency_->lineEdit(), &QLineEdit::editingFinished, this, [this] { redraw(); });
    column->addWidget(currencyBox);

    symbol_ = new FormField(QStringLiteral("regionSymbol"), mw::tr("Currency symbol"));
    // textEdited reports typing but not setText, so the redraw that follows does not come back
    // here. The same holds for the tax name and rate fields.
    connect(symbol_->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        settings_.symbolText = text;
        settings_.notify();
    });
    decimals_ = new QComboBox;
    // Offers 0 to 4, the same range that loadFrom and redraw clamp to. The number is stored as the
    // entry's data, and selectData finds it by that.
    for (int places = 0; places <= 4; ++places)
        decimals_->addItem(QString::number(places), places);
    QWidget* decimalsBox =
        labelledDropDown(mw::tr("Decimal places"), decimals_, QStringLiteral("regionDecimals"), this);
    connect(decimals_, &QComboBox::activated, this, [this](int index) {
        settings_.decimals = index < 0 ? 2 : decimals_->itemData(index).toInt();
        settings_.notify();
    });
    column->addWidget(sideBySide(this, {symbol_, decimalsBox}));
}

void RegionSettingsPanel::addSeparatorFields(QVBoxLayout* column) {
    decimalSep_ = new QComboBox;
    decimalSep_->addItem(mw::tr("Dot  12.50"), QStringLiteral("."));
    decimalSep_->addItem(mw::tr("Comma  12,50"), QStringLiteral(","));
    QWidget* decimalBox =
        labelledDropDown(mw::tr("Decimal separator"), decimalSep_, QStringLiteral("regionDecimalSep"), this);
    connect(decimalSep_, &QComboBox::activated, this, [this](int index) {
        // No notify here: setDecimalSeparator emits changed itself, after moving a thousands
        // separator that would clash.
        settings_.setDecimalSeparator(index < 0 ? QStringLiteral(".")
                                                : decimalSep_->itemData(index).toString());
    });
    // Left empty here because its entries depend on the decimal separator; fillGroupSeparators
    // adds them on each redraw.
    groupSep_ = new QComboBox;
    QWidget* groupBox =
        labelledDropDown(mw::tr("Thousands separator"), groupSep_, QStringLiteral("regionGroupSep"), this);
    connect(groupSep_, &QComboBox::activated, this, [this](int index) {
        settings_.groupSeparator = index < 0 ? QStringLiteral(",") : groupSep_->itemData(index).toString();
        settings_.notify();
    });
    column->addWidget(sideBySide(this, {decimalBox, groupBox}));

    grouping_ = new QComboBox;
    // The entries carry false and true as data, so the handler and selectData work with the
    // setting's bool directly and not with positions.
    grouping_->addItem(mw::tr("Thousands  1,234,567"), false);
    grouping_->addItem(mw::tr("Lakh / crore  12,34,567"), true);
    QWidget* groupingBox =
        labelledDropDown(mw::tr("Digit grouping"), grouping_, QStringLiteral("regionGrouping"), this);
    connect(grouping_, &QComboBox::activated, this, [this](int index) {
        settings_.lakhGrouping = index >= 0 && grouping_->itemData(index).toBool();
        settings_.notify();
    });
    symbolPosition_ = new QComboBox;
    symbolPosition_->addItem(mw::tr("Before the amount"), false);
    symbolPosition_->addItem(mw::tr("After the amount"), true);
    QWidget* positionBox = labelledDropDown(mw::tr("Symbol position"), symbolPosition_,
                                            QStringLiteral("regionSymbolPosition"), this);
    connect(symbolPosition_, &QComboBox::activated, this, [this](int index) {
        settings_.symbolAfter = index >= 0 && symbolPosition_->itemData(index).toBool();
        settings_.notify();
    });
    column->addWidget(sideBySide(this, {groupingBox, positionBox}));
}

void RegionSettingsPanel::addMoneyPreview(QVBoxLayout* column) {
    symbolSpace_ = new QCheckBox(mw::tr("Put a space between the symbol and the amount"), this);
    symbolSpace_->setObjectName(QStringLiteral("regionSymbolSpace"));
    // toggled also fires when code changes the box, which is why redraw blocks its signals around
    // setChecked; otherwise it would start a second redraw inside the first.
    connect(symbolSpace_, &QCheckBox::toggled, this, [this](bool on) {
        settings_.symbolSpace = on;
        settings_.notify();
    });
    column->addWidget(symbolSpace_);

    preview_ = plainLabel(QString(), this, "regionPreview");
    QFont previewFont = ActiveTheme::get().textFont(TextRole::BodyLarge);
    previewFont.setWeight(QFont::DemiBold);
    preview_->setFont(previewFont);
    preview_->setContentsMargins(12, 10, 12, 10);
    // The selector names the label's object, so the background applies to the label alone. The
    // string must match the name given to plainLabel above.
    setThemedStyleSheet(preview_, [](const Theme&) {
        return QStringLiteral("QLabel#regionPreview { background: %1; border-radius: 10px; }")
            .arg(styleSheetRgba(toneColor(Tone::brand), 0.10));
    });
    column->addWidget(preview_);
}

void RegionSettingsPanel::addTaxFields(QVBoxLayout* column) {
    taxName_ = new FormField(QStringLiteral("regionTaxName"), mw::tr("Tax name (VAT, GST...)"));
    connect(taxName_->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        settings_.taxNameText = text;
        settings_.notify();
    });
    rate_ = new FormField(QStringLiteral("regionRate"), mw::tr("Default tax rate (%)"));
    rate_->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    addPercentSuffix(rate_->edit());
    connect(rate_->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // Keeps the text exactly as typed, even when it is not yet a number such as "7."; it is
        // parsed only in settingsBody. Converting it here would rewrite the field under the user's
        // cursor.
        settings_.rateText = text;
        settings_.notify();
    });
    column->addWidget(sideBySide(this, {taxName_, rate_}));

    // Only the empty row is made here; fillRateButtons fills it for the chosen country.
    rateButtons_ = new QWidget(this);
    rateButtons_->setObjectName(QStringLiteral("regionRateButtons"));
    auto* rateRow = new QHBoxLayout(rateButtons_);
    rateRow->setContentsMargins(0, 0, 0, 0);
    rateRow->setSpacing(8);
    column->addWidget(rateButtons_);

    note_ = greyNote(QString(), this, QStringLiteral("regionTaxNote"));
    column->addWidget(note_);
}

// Rebuilds the list without the current decimal separator, so the two cannot be chosen alike. With
// "," for decimals, the list offers dot, space, apostrophe and none.
void RegionSettingsPanel::fillGroupSeparators() {
    const QSignalBlocker quiet(groupSep_);
    groupSep_->clear();
    for (const SeparatorEntry& entry : groupSeparatorEntries())
        if (entry.value != settings_.decimalSeparator)
            groupSep_->addItem(entry.label, entry.value);
    int index = groupSep_->findData(settings_.groupSeparator);
    // A stored separator outside the list is shown as a comma, or as no selection when the comma
    // is the decimal separator. The settings themselves are not changed by this.
    if (index < 0)
        index = groupSep_->findData(QStringLiteral(","));
    groupSep_->setCurrentIndex(index);
}

void RegionSettingsPanel::fillRateButtons() {
    const QString code = settings_.countryCode.value_or(QString());
    // Rebuilds only for a different country. This also protects a clicked rate button: its click
    // leads to redraw and back here, and the unchanged code leaves the buttons in place.
    if (code == rateButtonsFor_)
        return;
    rateButtonsFor_ = code;
    auto* row = static_cast<QHBoxLayout*>(rateButtons_->layout());
    clearLayout(row);
    QList<double> rates;
    if (!code.isEmpty())
        rates = regionChoiceFor(code).taxRates;
    for (double rate : rates) {
        // One text serves the label, the object name and the value written on a click. A rate of
        // 7.5 gives the label "7.5%", the name "regionRate_7.5" and the rate text "7.5".
        const QString text = RegionSettings::rateTextOf(rate);
        auto* button = new QPushButton(text + QLatin1Char('%'), rateButtons_);
        button->setObjectName(QStringLiteral("regionRate_") + text);
        button->setProperty("variant", QStringLiteral("outlined"));
        connect(button, &QPushButton::clicked, this, [this, text] {
            settings_.rateText = text;
            settings_.notify();
        });
        row->addWidget(button);
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
    }
    // clearLayout removed the earlier stretch along with the buttons, so it is added again after
    // them.
    row->addStretch(1);
    // Hides the row when there is no country or it has no rates, so no empty line is left in the
    // column.
    rateButtons_->setVisible(!rates.isEmpty());
}

// Copies all settings into the widgets and writes nothing back. It may run on every keystroke, so
// setters that would move the cursor or rebuild buttons are skipped when nothing has changed.
void RegionSettingsPanel::redraw() {
    const QString country = settings_.countryCode.value_or(QStringLiteral("US"));
    if (country_->countryCode() != country)
        country_->setCountryCode(country);
    selectData(currency_, settings_.currencyCode);
    // A currency code missing from the list leaves no selection; clearing the text keeps an
    // earlier name or search text from standing there as if chosen.
    if (currency_->currentIndex() < 0)
        currency_->setEditText(QString());
    setTextKeepingCursor(symbol_->edit(), settings_.symbolText);
    selectData(decimals_, std::clamp(settings_.decimals, 0, 4));
    selectData(decimalSep_, settings_.decimalSeparator);
    // Runs after the decimal separator is selected, and refills the list because the allowed
    // entries depend on it.
    fillGroupSeparators();
    selectData(grouping_, settings_.lakhGrouping);
    selectData(symbolPosition_, settings_.symbolAfter);
    {
        const QSignalBlocker quiet(symbolSpace_);
        symbolSpace_->setChecked(settings_.symbolSpace);
    }
    preview_->setText(previewText());
    setTextKeepingCursor(taxName_->edit(), settings_.taxNameText);
    setTextKeepingCursor(rate_->edit(), settings_.rateText);
    fillRateButtons();
    std::optional<QString> presetNote;
    // A country's own note takes the place of the general advice; without a country or a note the
    // general text is used.
    if (settings_.countryCode)
        if (const auto note = regionChoiceFor(*settings_.countryCode).note)
            presetNote = InterfaceDirection::percentsLeftToRight(mw::tr(*note));
    // The month reads as written in an Urdu sentence ("2026-01", not "01-2026").
    note_->setText(presetNote.value_or(mw::tr(
        "Rates are starting points (reviewed {month}). Tax rules change and can depend on the product or "
        "your region, so confirm the rate with your accountant.",
        Json{{"month", InterfaceDirection::leftToRightRun(QStringLiteral("2026-01")).toStdString()}})));
}

QString RegionSettingsPanel::previewText() const {
    // Formats with the unsaved values. The seven-digit amount makes the grouping visible,
    // 1,234,567 or 12,34,567, and the negative one shows where the minus stands beside the symbol.
    const MoneyFormat format = settings_.previewFormat();
    // Each amount in its own left-to-right run: an Urdu line keeps "-$45.50" whole.
    const QString sample = leftToRightRun(format.format(1234567.891)) + QStringLiteral("   \u00B7   ") +
                           leftToRightRun(format.format(-45.5));
    return mw::tr("Preview:  {sample}", Json{{"sample", sample.toStdString()}});
}

}  // namespace mw
