#pragma once
// The line icons of the ways to pay: banknotes, a bank card, a phone for a mobile wallet and a
// wrapped gift for a gift card (the store credit's wallet is CustomerIcons::wallet).
#include "app/widgets/pictures/IconShapes.h"

#include <QColor>
#include <QIcon>

namespace mw {

class PaymentIcons : public IconTable<PaymentIcons> {
  public:
    enum Icon { Banknotes, Card, Phone, GiftCard };
    // The shapes of each icon, in the order of Icon (the letters are IconShapes').
    static const char* const shapes[];
};

}  // namespace mw
