#pragma once
// What the gift cards dialog shows and does: the sale form, the card just sold, and the
// newest cards with the total still on every active one.
#include "core/values/Json.h"

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace mw {

class AppState;

class GiftCardsScreenState : public QObject {
    Q_OBJECT
  public:
    // Loads the list at once (failures leave it empty).
    explicit GiftCardsScreenState(AppState& appState, QObject* parent = nullptr);

    QString amountText;
    QString codeText;
    QString paidBy = QStringLiteral("cash");
    Json cards = Json::array();
    double outstanding = 0;
    std::optional<Json> lastSold;
    std::optional<QString> error;

    AppState& appState() { return appState_; }

    // GET "/gift-cards": cards and outstanding in one update; a failure keeps both.
    void loadGiftCards();
    // Sells a card from the typed amount, code and way of paying. The post runs from the event
    // loop with busy (the Sell button) disabled, so a second press sells nothing; its answer
    // reaches this state only while owner (the page) is still there. A card paid in cash
    // refreshes the till, whose figures count it.
    void sellGiftCard(QWidget* owner, QWidget* busy);

    void update() { emit changed(); }

  signals:
    void changed();

  private:
    void takeSoldCard(const Json& reply);

    AppState& appState_;
};

}  // namespace mw
