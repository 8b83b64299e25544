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
class RecordTable;

class CustomersScreen : public QWidget {
    Q_OBJECT

  public:
    explicit CustomersScreen(QWidget* parent = nullptr);

    const CustomersScreenState& state() const { return state_; }
    RecordTable* table() const { return table_; }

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
    void refreshRows();
    QWidget* listPage();

    CustomersScreenState state_;
    ListPage* page_ = nullptr;
    RecordTable* table_ = nullptr;
};

}  // namespace mw
