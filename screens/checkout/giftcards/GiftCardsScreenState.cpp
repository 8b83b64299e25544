/*
 * Keeps the data behind the gift card form and list, and exchanges it with the server. The list is
 * fetched on construction and again after each sale. A sale goes out through ScreenCall, and its
 * reply lands in takeSoldCard, which empties the form, shows the new card and reloads the list.
 * Views follow along through the changed signal that update() emits, and a QPointer tells whether
 * this object outlived a server call.
 */
#include "screens/checkout/giftcards/GiftCardsScreenState.h"

#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/sell/RefreshShift.h"

#include <QPointer>

#include <exception>

namespace mw {

GiftCardsScreenState::GiftCardsScreenState(AppState& appState, QObject* parent)
    : QObject(parent), appState_(appState) {
    loadGiftCards();
}

void GiftCardsScreenState::loadGiftCards() {
    QPointer<GiftCardsScreenState> self(this);
    Json reply;
    try {
        reply = appState_.api().get("/gift-cards");
    } catch (...) {
        return;
    }
    if (!self)
        return;
    const Json* data = reply.is_object() && reply.contains("data") ? &reply["data"] : nullptr;
    const Json* total = reply.is_object() && reply.contains("outstanding") ? &reply["outstanding"] : nullptr;
    // Both values are checked before either is stored, so a reply with cards but no numeric total
    // changes nothing and emits nothing.
    if (!data || !data->is_array() || !total || !total->is_number())
        return;
    cards = *data;
    outstanding = total->get<double>();
    update();
}

void GiftCardsScreenState::sellGiftCard(QWidget* owner, QWidget* busy) {
    const std::optional<double> amount = parseMoney(amountText);
    // Written as !(x > 0) so that NaN is refused along with 0 and negative amounts.
    if (!amount || !(*amount > 0)) {
        error = mw::tr("Enter the amount on the card.");
        update();
        return;
    }
    Json body = Json::object();
    body["amount"] = *amount;
    body["paid_by"] = paidBy.toStdString();
    const QString code = codeText.trimmed();
    // A blank code is left out of the request instead of being sent as an empty string.
    if (!code.isEmpty())
        body["code"] = code.toStdString();

    QPointer<GiftCardsScreenState> self(this);
    // The request works on its own copy of body and on the app state, not on this object, which
    // may be gone before the answer comes.
    ScreenCall::start(
        owner, busy, [&app = appState_, body] { return app.api().post("/gift-cards", body); },
        [self](const Json& reply) {
            if (self)
                self->takeSoldCard(reply);
        },
        [self](const QString& message) {
            if (!self)
                return;
            self->error = message;
            self->update();
        });
}

void GiftCardsScreenState::takeSoldCard(const Json& reply) {
    QPointer<GiftCardsScreenState> self(this);
    amountText.clear();
    codeText.clear();
    // A reply without "data" still sets lastSold, to an empty object, so it holds a value after
    // each successful sale.
    lastSold = reply.is_object() && reply.contains("data") ? reply["data"] : Json::object();
    error.reset();
    update();
    if (paidBy == QLatin1String("cash")) {
        // The card is in the drawer's cash now; the till's figures must say so.
        try {
            refreshShift(appState_);
        } catch (...) {
        }
        if (!self)
            return;
    }
    loadGiftCards();
}

}  // namespace mw
