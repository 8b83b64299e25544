#include "screens/checkout/payment/GiftCardLookup.h"

#include "app/client/ApiClient.h"
#include "app/client/EncodePathSegment.h"
#include "app/theme/InterfaceDirection.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"

#include <exception>
#include <stdexcept>

namespace mw {

GiftCardLookup lookUpGiftCard(ApiClient& api, const QString& code) {
    GiftCardLookup found;
    try {
        const Json reply = api.get("/gift-cards/lookup/" + encodePathSegment(code.trimmed()));
        const Json& balance = reply.at("data").at("balance");
        double amount = 0;
        if (balance.is_string() ? !parseDoubleText(balance.get<std::string>(), amount) : !balance.is_number())
            throw std::runtime_error("The gift card's balance is not a number.");
        found.balance = balance.is_string() ? amount : balance.get<double>();
    } catch (const std::exception&) {
        found.refusal = mw::tr("No active gift card with that code.");
    }
    return found;
}

QString giftCardBalanceText(double balance) {
    return mw::tr("Balance") + QStringLiteral(": ") +
           InterfaceDirection::leftToRightRun(formatMoney(balance));
}

}  // namespace mw
