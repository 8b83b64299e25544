#include "screens/backoffice/purchasing/PurchasingIcons.h"

#include <iterator>

namespace mw {

const char* const PurchasingIcons::shapes[] = {
    // ShippingVan
    "B 2.5 6 11 10  P 13.5 9 18 9 21.5 12.5 21.5 16 13.5 16  E 5 15 4 4  E 15 15 4 4",
    // Checklist: kept inside the grid's middle, so a button's text does not touch it.
    "P 4 7.5 6 9.5 9.5 5.5  P 4 16.5 6 18.5 9.5 14.5  L 12.5 7.5 19.5 7.5  L 12.5 16.5 19.5 16.5",
    // Receipt
    "G 5 3 19 3 19 21 16.5 19.5 14 21 12 19.5 10 21 7.5 19.5 5 21  L 8.5 8 15.5 8  L 8.5 12 15.5 12  "
    "L 8.5 16 12.5 16",
    // Inbox
    "R 3 4 18 16 2 2  P 3 13 8 13 9.5 16 14.5 16 16 13 21 13",
    // AddCircle
    "E 3 3 18 18  L 12 8 12 16  L 8 12 16 12",
    // Calendar
    "R 3.5 5 17 15 2 2  L 3.5 10 20.5 10  L 8 3 8 7  L 16 3 16 7",
};
static_assert(std::size(PurchasingIcons::shapes) == PurchasingIcons::Calendar + 1);

}  // namespace mw
