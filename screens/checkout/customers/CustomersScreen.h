#pragma once
// The shop's customers: the list with what each owes and may owe, a search over it, adding and
// editing customers with their extra fields, and each customer's ledger with a payment
// towards the debt.
#include "core/values/Json.h"
#include "screens/checkout/customers/CustomersScreenState.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace mw {

class ListPage;
class NamedRowDelegate;
class RecordTable;

class CustomersScreen : public QWidget {
    Q_OBJECT

  public:
    explicit CustomersScreen(QWidget* parent = nullptr);

    const CustomersScreenState& state() const { return state_; }
    RecordTable* table() const { return table_; }

    // A row's icons: the ledger for everyone, Edit for those who may edit customers.
    enum class RowAction { Ledger, Edit };
    // Where the action's icon of the shown row stands in the table's viewport; empty when the
    // row or the action is not there.
    QRect rowActionRect(int row, RowAction action) const;

    // Asks for the list again (retry, after a payment, after a save).
    void reloadCustomers();
    // The ledger dialog of the customer; returns when it is closed.
    void loadCustomerLedger(const Customer& customer);
    // The payment dialog for what the customer owes, then the payment; returns when done.
    void recordCustomerPayment(const Customer& customer, double balance);
    // The add/edit dialog (none adds a customer) and the saving.
    void saveCustomer(const std::optional<Customer>& customer);

  private:
    // Reads the list of a reply; throws when it does not read. Touches no state: a worker runs it.
    static std::vector<Customer> readCustomers(const Json& reply);
    // Gives the table the customers as loaded, each row made as it is first painted.
    void fillRows();
    // Shows the customers the search lets through; makes no row and no widget.
    void refreshRows();
    void rowTapped(int row);
    QWidget* listPage();

    CustomersScreenState state_;
    ListPage* page_ = nullptr;
    RecordTable* table_ = nullptr;
    NamedRowDelegate* delegate_ = nullptr;
    std::vector<int> shown_;           // the shown rows' places in state_.customers
    std::optional<QString> shownFor_;  // the search (in lower case) they were picked for
};

}  // namespace mw
