#pragma once
// The line icons of the ways to pay: banknotes, a bank card, a phone for a mobile wallet and a
// wrapped gift for a gift card (the store credit's wallet is CustomerIcons::wallet).
#include <QColor>
#include <QIcon>

namespace mw {

class PaymentIcons {
  public:
    static QIcon banknotes(int size, const QColor& colour);
    static QIcon card(int size, const QColor& colour);
    static QIcon phone(int size, const QColor& colour);
    static QIcon giftCard(int size, const QColor& colour);
};

}  // namespace mw
