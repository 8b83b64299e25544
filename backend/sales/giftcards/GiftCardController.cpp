/*
 * Issues, lists, finds and deactivates the gift cards of the caller's shop. A card starts in store
 * with its balance equal to its initial amount and an "issue" move beside it; payments later lower
 * the balance and add their own moves. findActiveGiftCard is the shared way from a code to a card,
 * used by lookup here and by the payment code, so a deactivated card disappears from both at once.
 * The endpoints answer with giftCardJson, which keeps their card format the same.
 */
#include "backend/sales/giftcards/GiftCardController.h"

#include "backend/catalog/InputText.h"
#include "backend/catalog/products/CatalogRows.h"
#include "backend/sales/tills/OpenShift.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <sodium.h>

#include <stdexcept>

namespace mw {

namespace {

// Inactive cards count as well, so the code of a deactivated card is not given out again.
bool codeTaken(RequestContext& ctx, const std::string& code) {
    return !ctx.db
                .scalar("SELECT id FROM gift_cards WHERE tenant_id = ? AND code = ?",
                        Json::array({ctx.tenantId(), code}))
                .is_null();
}

}  // namespace

// Turns a stored row into the answer's form: amounts become numbers and is_active a boolean. The
// shop, the issuer and the update time are left out.
Json GiftCardController::giftCardJson(const Json& card) {
    return Json{{"id", card["id"]},
                {"code", card["code"]},
                {"initial_amount", toDouble(card["initial_amount"])},
                {"balance", toDouble(card["balance"])},
                {"active", toInt(card["is_active"]) == 1},
                {"note", card["note"]},
                {"created_at", card["created_at"]}};
}

Json GiftCardController::findActiveGiftCard(RequestContext& ctx, const std::string& code) {
    return ctx.db.selectOne("SELECT * FROM gift_cards WHERE tenant_id = ? AND code = ? AND is_active = 1",
                            Json::array({ctx.tenantId(), trimmedText(Json(code))}));
}

std::string GiftCardController::makeGiftCardCode(RequestContext& ctx) {
    // sodium_init returns 1 when the library is already initialised, so repeated calls are fine
    // and only a negative result is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("the random source is not available");
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::string code(10, '0');
        // randombytes_uniform(10) gives 0 to 9 with equal chance, where a plain remainder of a
        // random byte would favour some digits.
        for (char& c : code)
            c = static_cast<char>('0' + randombytes_uniform(10));
        // Finding the code free does not reserve it, which is why store tests it again inside its
        // transaction.
        if (!codeTaken(ctx, code))
            return code;
    }
    abort(500, "Could not make a gift card code. Try again.");
}

Json GiftCardController::index(RequestContext& ctx) {
    const Json cards =
        ctx.db.select("SELECT * FROM gift_cards WHERE tenant_id = ? ORDER BY id DESC LIMIT 200",
                      Json::array({ctx.tenantId()}));
    Json data = Json::array();
    double outstanding = 0;
    for (const Json& card : cards) {
        data.push_back(giftCardJson(card));
        // A deactivated card stays in the list, but what is left on it no longer counts as
        // outstanding.
        if (toInt(card["is_active"]) == 1)
            outstanding += toDouble(card["balance"]);
    }
    return Json{{"data", data}, {"outstanding", roundMoney(outstanding)}};
}

Json GiftCardController::store(RequestContext& ctx) {
    const Json input = ctx.validate(Rules{
        {"amount", "required|numeric|min:0.01|max:1000000"},
        {"code", "nullable|string|min:4|max:40|no_control"},
        {"paid_by", "nullable|string|in:cash,card,mobile_wallet"},
        {"note", "nullable|string|max:120"},
    });
    const double amount = storedMoneyAmount(input.value("amount", Json()));
    std::string code = trimmedText(input.value("code", Json()));
    // A code of blanks only is trimmed to nothing and gets a generated one, just like a missing
    // code.
    if (code.empty())
        code = makeGiftCardCode(ctx);
    const Json paidBy = input.value("paid_by", Json()).is_null() ? Json("cash") : input["paid_by"];

    // The card, its issue move, the till entry and the audit record share one transaction, so that
    // a failure in one does not leave a card without its move or cash without its card. The code
    // test is inside too, close to the insert that depends on it.
    const auto id = ctx.db.transaction([&] {
        if (codeTaken(ctx, code))
            abort(422, "That code is already used by another gift card.");
        const std::string stamp = dbTimestamp(now());
        const auto cardId = ctx.db.insert("gift_cards", Json{{"tenant_id", ctx.tenantId()},
                                                             {"code", code},
                                                             {"initial_amount", amount},
                                                             {"balance", amount},
                                                             {"note", input.value("note", Json())},
                                                             {"issued_by", ctx.userId()},
                                                             {"created_at", stamp},
                                                             {"updated_at", stamp}});
        ctx.db.insert(
            "gift_card_moves",
            Json{{"card_id", cardId}, {"kind", "issue"}, {"amount", amount}, {"created_at", stamp}});
        // Cash taken for the card belongs in the till it went into.
        if (paidBy == "cash")
            addCashToOpenTill(ctx, amount, "Gift card sold " + code, stamp);
        ctx.audit("giftcard.issue", Json{{"amount", amount}, {"paid_by", paidBy}}, nullptr, cardId,
                  "gift_card");
        return cardId;
    });
    // Read back from the table because the insert leaves is_active to the column's default, and
    // the answer has to show it.
    return Json{{"data", giftCardJson(ctx.db.find("gift_cards", id))}};
}

Json GiftCardController::lookup(RequestContext& ctx) {
    const auto it = ctx.params.find("code");
    // A missing parameter becomes an empty code and takes the same path to the 404 as an unknown
    // one.
    const Json card = findActiveGiftCard(ctx, it == ctx.params.end() ? std::string() : it->second);
    if (card.is_null())
        abort(404, "No active gift card with that code.");
    return Json{{"data", giftCardJson(card)}};
}

Json GiftCardController::deactivate(RequestContext& ctx) {
    const Json card = ctx.db.find("gift_cards", ctx.routeInt("card"));
    // The row is found by id alone, so the shop has to be compared here. A card of another shop
    // gets the same answer as one that does not exist.
    if (card.is_null() || toInt(card["tenant_id"]) != ctx.tenantId())
        abort(404, "No such gift card.");
    ctx.db.transaction([&] {
        // The balance is left in the row; the card stops being usable because findActiveGiftCard
        // asks for is_active = 1.
        ctx.db.update("gift_cards", card["id"], Json{{"is_active", 0}, {"updated_at", dbTimestamp(now())}});
        ctx.audit("giftcard.deactivate", Json::object(), nullptr, card["id"], "gift_card");
    });
    return Json{{"data", giftCardJson(ctx.db.find("gift_cards", card["id"]))}};
}

}  // namespace mw
