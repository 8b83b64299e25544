#include "screens/checkout/customers/CustomersScreenState.h"

namespace mw {

std::vector<const Customer*> CustomersScreenState::shown() const {
    const QString q = searchText.toLower();
    std::vector<const Customer*> out;
    for (const Customer& c : customers) {
        if (q.isEmpty() || QString::fromStdString(c.name).toLower().contains(q) ||
            QString::fromStdString(c.phone.value_or("")).contains(q))
            out.push_back(&c);
    }
    return out;
}

}  // namespace mw
