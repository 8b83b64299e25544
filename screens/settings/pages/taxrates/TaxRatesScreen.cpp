#include "screens/settings/pages/taxrates/TaxRatesScreen.h"

namespace mw {

TaxRatesScreen::TaxRatesScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TaxRatesScreen"));
}

}  // namespace mw
