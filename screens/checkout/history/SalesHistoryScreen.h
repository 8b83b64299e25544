#pragma once
// The till's recent sales: a card per sale with its receipt, and returns of part or all of a
// sale, with a manager's PIN when the cashier may not return freely. The list is read afresh
// each time the page is shown, after a retry and after each return.
#include "screens/checkout/history/SalesHistoryScreenState.h"

#include <QWidget>

#include <vector>

namespace mw {

class ListPage;

// What the cashier reads once a return is stored: the cash to hand back and what was taken off
// the customer's account, as the return's reply gives them.
QString returnProcessedText(const Json& reply);

class SalesHistoryScreen : public QWidget {
    Q_OBJECT

  public:
    // The cards made at once when the list opens, and then each time it is scrolled near its end.
    static constexpr std::size_t kCardsPerBatch = 12;

    explicit SalesHistoryScreen(QWidget* parent = nullptr);

    const SalesHistoryScreenState& state() const { return state_; }

    // Replaces the list by a new load (retry, after a return).
    void reload();
    // The return dialog for the sale, then the return, posted from the event loop with busy (the
    // list of sales; may be null) disabled so nothing is returned twice; its answer reaches the
    // screen only while the screen exists. Never throws.
    void processReturn(const SaleRecord& sale, QWidget* busy);

  signals:
    // A return is stored: the stock of these variants came back.
    void stockReturned(const std::vector<std::int64_t>& variantIds);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* listPage();

    SalesHistoryScreenState state_;
    ListPage* page_ = nullptr;
};

}  // namespace mw
