/*
 * Guards a gift-card payment and then carries it out. checkGiftCardPayments picks the sale's
 * gift-card payments and hands each to checkGiftCardBalance, which only reads, while
 * redeemGiftCard looks the card up again and repeats the balance test before it writes the new
 * balance and a move. Both paths go through activeCardOrFail, so a blank or unknown code ends in
 * the same 422 at either stage.
 */
#include "backend/sales/effects/GiftCardPayments.h"

#include "backend/catalog/InputText.h"
#include "backend/sales/giftcards/GiftCardController.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/EchoText.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"

namespace mw {

namespace {

Json activeCardOrFail(RequestContext& ctx, const Json& code) {
    const std::string trimmed = trimmedText(code);
    abortIf(trimmed.empty(), 422, "Enter the gift card code.");
    const Json card = GiftCardController::findActiveGiftCard(ctx, trimmed);
    abortIf(card.is_null(), 422,
            "There is no active gift card with the code \"" + echoText(asText(code)) + "\".");
    return card;
}

[[noreturn]] void overspent(const Json& code, double balance) {
    abort(422, "The gift card " + echoText(trimmedText(code)) + " has only " + groupedNumberText(balance) +
                   " left.");
}

}  // namespace

void checkGiftCardBalance(RequestContext& ctx, const Json& code, double amount) {
    const Json card = activeCardOrFail(ctx, code);
    const double balance = toDouble(card["balance"]);
    // The 0.004 absorbs float noise without giving away a cent: on a balance of 10, an amount of
    // 10.003 passes and 10.01 is refused.
    if (amount > balance + 0.004)
        overspent(code, balance);
}

void checkGiftCardPayments(RequestContext& ctx, const CheckoutState& state) {
    for (const PaymentEntry& p : state.payments)
        if (p.method == "gift_card")
            checkGiftCardBalance(ctx, p.reference, p.amount);
}

void redeemGiftCard(RequestContext& ctx, const Json& code, std::int64_t saleId, const std::string& timestamp,
                    double amount) {
    const Json card = activeCardOrFail(ctx, code);
    const double balance = toDouble(card["balance"]);
    const double left = roundMoney(balance - amount);
    if (left < -0.004)
        overspent(code, balance);
    // A remainder from -0.004 up to 0 has passed the test above, so it is written as 0 and not as
    // a tiny negative balance. The move still carries the full amount, negated, where the issue
    // move of a new card is positive.
    ctx.db.execute("UPDATE gift_cards SET balance = ?, updated_at = ? WHERE id = ?",
                   Json::array({left < 0 ? 0.0 : left, timestamp, card["id"]}));
    ctx.db.insert("gift_card_moves", Json{{"card_id", card["id"]},
                                          {"kind", "redeem"},
                                          {"amount", -amount},
                                          {"sale_id", saleId},
                                          {"created_at", timestamp}});
}

}  // namespace mw
