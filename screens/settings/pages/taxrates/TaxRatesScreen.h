#pragma once
// The shop's named tax rates.
#include <QDialog>

namespace mw {

class TaxRatesScreen : public QDialog {
    Q_OBJECT

  public:
    explicit TaxRatesScreen(QWidget* parent = nullptr);
};

}  // namespace mw
