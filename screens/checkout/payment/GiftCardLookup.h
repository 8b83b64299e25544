#pragma once
// A gift card looked up by the code a cashier typed, as the payment dialog and the split payment
// both check one: its balance, or the sentence that tells the cashier it cannot be used.
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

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

// Checks the code in field (trimmed; nothing when empty) through the kit for owner, busy (the
// Check button) busy meanwhile. answered gets the lookup, failed the text of a call that could
// not be made; neither runs when the field holds another code by then: that answer is for
// another card.
void checkGiftCardIn(QWidget* owner, QWidget* busy, ApiClient& api, QLineEdit* field,
                     std::function<void(const QString& code, const GiftCardLookup& found)> answered,
                     std::function<void(const QString& message)> failed);

// "Balance: $102.10", the amount reading left to right after a caption in any language.
QString giftCardBalanceText(double balance);

}  // namespace mw
