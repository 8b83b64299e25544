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
    // Per customer, what the search reads: the name in lower case and the phone number, made
    // once with the list (searchKeysOf) so that a keystroke converts no text.
    struct SearchKey {
        QString name;
        QString phone;
    };
    std::vector<SearchKey> searchKeys;

    static std::vector<SearchKey> searchKeysOf(const std::vector<Customer>& customers);

    // The customers the search text lets through, in the list's order: by name whatever the
    // case, or by a part of the phone number; the email is not searched.
    std::vector<const Customer*> shown() const;
    // The same, by their place in customers; given among, only those of these places (the
    // customers a shorter search let through), which a longer search narrows.
    std::vector<int> shownIndexes(const std::vector<int>* among = nullptr) const;
};

}  // namespace mw
