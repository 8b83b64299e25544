#pragma once
// The country choice, searchable as the user types, with one line describing the defaults
// the country brings: currency, how money is written, and sales tax.
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;

namespace mw {

class RegionPresetSummary : public QWidget {
    Q_OBJECT
  public:
    RegionPresetSummary(const QString& countryCode, std::function<void(const QString&)> onChanged,
                        QWidget* parent = nullptr);

    QComboBox* combo() const { return combo_; }
    QString countryCode() const { return code_; }
    // Selects the country and describes its preset.
    void setCountryCode(const QString& code);
    QString summary() const;
    QString note() const;

    // "Pakistani Rupee (PKR) · Rs 1,234,567.50 · GST 18%", or "… · VAT not preset".
    static QString summaryFor(const QString& countryCode);

  private:
    void chooseIndex(int index);

    std::function<void(const QString&)> onChanged_;
    QComboBox* combo_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* note_ = nullptr;
    QString code_;
};

}  // namespace mw
