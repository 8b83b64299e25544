#pragma once
// What the customers page holds: the customer list as loaded (or why it failed) and the
// search text typed over it.
#include "screens/checkout/customers/Customer.h"

#include <QString>

#include <vector>

namespace mw {

struct CustomersScreenState {
    enum class Load { Running, Failed, Done };
    Load load = Load::Running;
    QString loadError;
    std::vector<Customer> customers;  // in the reply's order (by name)
    QString searchText;

    // The customers the search text lets through, in the list's order: by name whatever the
    // case, or by a part of the phone number; the email is not searched.
    std::vector<const Customer*> shown() const;
};

}  // namespace mw
