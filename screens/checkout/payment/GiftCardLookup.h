#pragma once
// A gift card looked up by the code a cashier typed, as the payment dialog and the split payment
// both check one: its balance, or the sentence that tells the cashier it cannot be used.
#include <QString>

#include <optional>

namespace mw {

class ApiClient;

struct GiftCardLookup {
    std::optional<double> balance;  // set when an active card has that code
    QString refusal;                // otherwise what the cashier is told
};

// Asks the backend for the active card of that code (trimmed; the path segment encoded). A code
// of no active card, or an answer that cannot be read, gives the refusal; a call that fails
// otherwise (a lost connection, a refused right) throws.
GiftCardLookup lookUpGiftCard(ApiClient& api, const QString& code);

// "Balance: $102.10", the amount reading left to right after a caption in any language.
QString giftCardBalanceText(double balance);

}  // namespace mw
