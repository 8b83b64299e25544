#include "screens/settings/pages/promotions/PromotionsScreen.h"

namespace mw {

PromotionsScreen::PromotionsScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PromotionsScreen"));
}

}  // namespace mw
