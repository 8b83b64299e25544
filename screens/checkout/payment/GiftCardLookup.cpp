/*
 * Finds a gift card's balance by its code and reports it to a dialog. checkGiftCardIn() reads the
 * field, hands lookUpGiftCard() to ScreenCall::start and passes the answer on only while the same
 * code still stands in the field. A refusal is a normal answer inside GiftCardLookup; other
 * failures are thrown out of the lookup.
 */
#include "screens/checkout/payment/GiftCardLookup.h"

#include "app/client/ApiClient.h"
#include "app/client/EncodePathSegment.h"
#include "app/kit/ScreenCall.h"
#include "app/theme/InterfaceDirection.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>
#include <optional>

namespace mw {

GiftCardLookup lookUpGiftCard(ApiClient& api, const QString& code) {
    GiftCardLookup found;
    Json reply;
    try {
        reply = api.get("/gift-cards/lookup/" + encodePathSegment(code.trimmed()));
    } catch (const ApiError& e) {
        // Only the backend finding no such card is the code's fault; a lost connection or a
        // refusal goes on to the caller, which tells the cashier what it was.
        if (e.status != 404 && e.status != 422)
            throw;
        found.refusal = mw::tr("No active gift card with that code.");
        return found;
    }
    const Json data = reply.is_object() ? reply.value("data", Json()) : Json();
    found.balance = data.is_object() ? replyNumber(data.value("balance", Json())) : std::nullopt;
    // Tests whether there is a balance, not its size: a card with 0 left counts as found.
    if (!found.balance)
        found.refusal = mw::tr("No active gift card with that code.");
    return found;
}

void checkGiftCardIn(QWidget* owner, QWidget* busy, ApiClient& api, QLineEdit* field,
                     std::function<void(const QString& code, const GiftCardLookup& found)> answered,
                     std::function<void(const QString& message)> failed) {
    const QString code = field->text().trimmed();
    if (code.isEmpty())
        return;
    // The step that makes the call fills this and the step that answers reads it, so both share
    // its ownership.
    auto found = std::make_shared<GiftCardLookup>();
    QPointer<QLineEdit> shown(field);
    // Both sides are trimmed: after asking for AB12, a field with a space added still takes the
    // answer, and AB123 does not.
    const auto stillTyped = [shown, code] { return shown && shown->text().trimmed() == code; };
    // Held as a plain pointer, so the ApiClient has to outlive the call.
    ApiClient* client = &api;
    ScreenCall::start(
        owner, busy,
        [client, code, found] {
            *found = lookUpGiftCard(*client, code);
            return Json();
        },
        [stillTyped, code, found, answered = std::move(answered)](const Json&) {
            if (stillTyped())
                answered(code, *found);
        },
        [stillTyped, failed = std::move(failed)](const QString& message) {
            if (stillTyped())
                failed(message);
        });
}

QString giftCardBalanceText(double balance) {
    return mw::tr("Balance") + QStringLiteral(": ") +
           InterfaceDirection::leftToRightRun(formatMoney(balance));
}

}  // namespace mw
