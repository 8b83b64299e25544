#pragma once
// "Attach Customer" at the till: the cashier types part of a name or a phone number, presses
// Enter, and taps one of the customers the till's search finds. The tapped customer is the
// dialog's result; Cancel or any other way of closing gives none.
#include "app/kit/ScreenCall.h"
#include "screens/checkout/customers/Customer.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QStandardItemModel;

namespace mw {

class ApiClient;

class CustomerPickerDialog : public QDialog {
    Q_OBJECT

  public:
    explicit CustomerPickerDialog(ApiClient& api, QWidget* parent = nullptr);

    // Runs the dialog; the picked customer, or none.
    static std::optional<Customer> pick(QWidget* context, ApiClient& api);

    const std::vector<Customer>& found() const { return found_; }
    const std::optional<Customer>& picked() const { return picked_; }
    // GET "/pos/customers?search=" with the field's text as one encoded value, read off the
    // window's thread; a later search drops the answer of an earlier one still running. A
    // failed search leaves the list as it was and says why.
    void searchCustomers();
    // True from Enter until the latest search has answered.
    bool searching() const { return searching_; }

  private:
    void showFound();

    ApiClient& api_;
    QLineEdit* search_ = nullptr;
    QLabel* error_ = nullptr;
    QListView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    std::vector<Customer> found_;
    std::optional<Customer> picked_;
    ScreenCall::ReadLine searches_;
    bool searching_ = false;
};

}  // namespace mw
