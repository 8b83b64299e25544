/*
 * Turns a payment method's code into its label in the interface language.
 */
#include "i18n/PaymentMethodLabel.h"

#include "i18n/Translation.h"

namespace mw {

QString paymentMethodLabel(const QString& method) {
    // The labels are English and go through tr on each call, so no translation is kept here.
    static const std::pair<const char*, const char*> labels[] = {
        {"cash", "Cash"},
        {"card", "Card"},
        {"mobile_wallet", "Wallet"},
        {"store_credit", "Store credit"},
        {"loyalty_points", "Loyalty points"},
        {"gift_card", "Gift card"},
    };
    for (const auto& [key, label] : labels) {
        if (method == QLatin1String(key))
            return mw::tr(label);
    }
    return method;
}

}  // namespace mw
