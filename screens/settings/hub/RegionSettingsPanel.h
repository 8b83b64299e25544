#pragma once
// The region, currency and tax card: the interface language, the country and its preset, the
// currency, how amounts are written (with a live preview), the tax name and default rate. It
// edits the page's RegionSettings and redraws whenever they change; only the language is
// stored at once, the rest waits for the page's "Save changes".
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace mw {

class FormField;
class LanguagePicker;
class RegionPresetSummary;
class RegionSettings;

class RegionSettingsPanel : public QWidget {
    Q_OBJECT

  public:
    explicit RegionSettingsPanel(RegionSettings& settings, QWidget* parent = nullptr);

    QString previewText() const;

  private:
    // The panel's rows below the language and country: currency, separators and grouping, the
    // symbol's place with the money preview, the tax.
    void addCurrencyFields(QVBoxLayout* column);
    void addSeparatorFields(QVBoxLayout* column);
    void addMoneyPreview(QVBoxLayout* column);
    void addTaxFields(QVBoxLayout* column);
    void redraw();
    void fillGroupSeparators();
    void fillRateButtons();

    RegionSettings& settings_;
    LanguagePicker* language_ = nullptr;
    RegionPresetSummary* country_ = nullptr;
    QComboBox* currency_ = nullptr;
    FormField* symbol_ = nullptr;
    QComboBox* decimals_ = nullptr;
    QComboBox* decimalSep_ = nullptr;
    QComboBox* groupSep_ = nullptr;
    QComboBox* grouping_ = nullptr;
    QComboBox* symbolPosition_ = nullptr;
    QCheckBox* symbolSpace_ = nullptr;
    QLabel* preview_ = nullptr;
    FormField* taxName_ = nullptr;
    FormField* rate_ = nullptr;
    QWidget* rateButtons_ = nullptr;
    QString rateButtonsFor_ = QStringLiteral("-");
    QLabel* note_ = nullptr;
};

}  // namespace mw
