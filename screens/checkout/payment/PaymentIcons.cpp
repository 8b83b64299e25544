#include "screens/checkout/payment/PaymentIcons.h"

#include <iterator>

namespace mw {

const char* const PaymentIcons::shapes[] = {
    // Banknotes: a note with a coin-like mark in its middle, a second note showing behind it.
    "R 2 7 17 11 2 2  C 10.5 12.5 2.5 2.5  L 5 4 20 4  L 22 6.5 22 15",
    // Card
    "R 2.5 5 19 14 2 2  L 2.5 9.5 21.5 9.5  L 6 15 10 15",
    // Phone
    "R 6.5 2.5 11 19 2.5 2.5  L 10.5 18 13.5 18",
    // GiftCard: the bow.
    "B 4 10 16 10  B 3 7 18 3  L 12 7 12 20  A 7 3 5 4 0 180  A 12 3 5 4 0 180",
};
static_assert(std::size(PaymentIcons::shapes) == PaymentIcons::GiftCard + 1);

}  // namespace mw
