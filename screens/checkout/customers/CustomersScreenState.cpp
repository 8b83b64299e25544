/*
 * Picks the customers that match the search text. shownIndexes lower-cases the text and tests it
 * against the prepared keys, giving places in customers; shown turns those places into pointers.
 * Key i must belong to customer i.
 */
#include "screens/checkout/customers/CustomersScreenState.h"

namespace mw {

std::vector<CustomersScreenState::SearchKey> CustomersScreenState::searchKeysOf(
    const std::vector<Customer>& customers) {
    std::vector<SearchKey> keys;
    keys.reserve(customers.size());
    // A customer without a phone gets an empty phone key, which no typed search can match.
    for (const Customer& c : customers)
        keys.push_back(
            {QString::fromStdString(c.name).toLower(), QString::fromStdString(c.phone.value_or(""))});
    return keys;
}

std::vector<int> CustomersScreenState::shownIndexes(const std::vector<int>* among) const {
    const QString q = searchText.toLower();
    // Keys made for another list are made again rather than read wrong.
    const std::vector<SearchKey> made = searchKeys.size() == customers.size() || q.isEmpty()
                                            ? std::vector<SearchKey>()
                                            : searchKeysOf(customers);
    // With an empty search the keys may be of another length than customers; passes then answers
    // before it reads one.
    const std::vector<SearchKey>& keys = made.empty() ? searchKeys : made;
    const auto passes = [&](std::size_t i) {
        return q.isEmpty() || keys[i].name.contains(q) || keys[i].phone.contains(q);
    };
    std::vector<int> out;
    if (among) {
        // Places outside the present list are dropped, so among may come from a longer list.
        for (const int i : *among)
            if (i >= 0 && static_cast<std::size_t>(i) < customers.size() &&
                passes(static_cast<std::size_t>(i)))
                out.push_back(i);
        return out;
    }
    out.reserve(customers.size());
    for (std::size_t i = 0; i < customers.size(); ++i)
        if (passes(i))
            out.push_back(static_cast<int>(i));
    return out;
}

// The pointers lead into customers and hold only until that vector is changed.
std::vector<const Customer*> CustomersScreenState::shown() const {
    std::vector<const Customer*> out;
    for (const int i : shownIndexes())
        out.push_back(&customers[static_cast<std::size_t>(i)]);
    return out;
}

}  // namespace mw
