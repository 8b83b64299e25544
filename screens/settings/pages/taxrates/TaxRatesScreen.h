#pragma once
// The shop's named tax rates: the list, the common rates of the shop's country as starting
// points, and a small editor that adds or changes a rate.
#include "core/values/Json.h"

#include <QDialog>
#include <QString>

#include <optional>

namespace mw {

class ListPage;

struct TaxRatesScreenState {
    Json rates = Json::array();  // as GET /tax-classes gave them: highest rate first
};

class TaxRatesScreen : public QDialog {
    Q_OBJECT

  public:
    explicit TaxRatesScreen(QWidget* parent = nullptr);

    const TaxRatesScreenState& state() const { return state_; }
    ListPage* page() const { return page_; }

    // The editor for the rate (none: a new one, starting from the name and rate given);
    // returns when it has closed, and loads the list again after a save.
    void editRate(const std::optional<Json>& rate, const QString& startName = QString(),
                  std::optional<double> startRate = std::nullopt);
    void addCommonRate(double rate);

    // "5%", "7.5%".
    static QString percentText(double rate);

  private:
    QWidget* rows();
    void fillCommonRates();

    TaxRatesScreenState state_;
    ListPage* page_ = nullptr;
    QWidget* common_ = nullptr;
};

}  // namespace mw
