/*
 * Holds the line icon shapes of the customers page, their count checked against Icon at compile
 * time.
 */
#include "screens/checkout/customers/CustomerIcons.h"

#include <iterator>

namespace mw {

const char* const CustomerIcons::shapes[] = {
    // Wallet
    "R 3 6 18 14 2.5 2.5  L 6 6 16 3.5  R 14 11 7 4 1.5 1.5",
};
static_assert(std::size(CustomerIcons::shapes) == CustomerIcons::Wallet + 1);

}  // namespace mw
