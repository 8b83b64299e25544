/*
 * Holds the drawing strings of the suppliers pages' line icons, one per value of Icon.
 */
#include "screens/backoffice/suppliers/SupplierIcons.h"

#include <iterator>

namespace mw {

const char* const SupplierIcons::shapes[] = {
    // Truck
    "B 2.5 6 11 10  G 13.5 9 18 9 21.5 12.5 21.5 16 13.5 16  C 7 18 2 2  C 17 18 2 2",
    // Payments
    "R 3 6 18 12 2 2  C 12 12 2.5 2.5  L 6 9.5 6 9.5  L 18 14.5 18 14.5",
    // Undo
    "m 5 10  l 15 10  c 22 10 22 19 15 19  l 9 19  S  L 5 10 9 6  L 5 10 9 14",
    // ArrowUp
    "L 12 20 12 5  L 12 5 6 11  L 12 5 18 11",
    // ArrowDown
    "L 12 4 12 19  L 12 19 6 13  L 12 19 18 13",
};
// Stops the build when strings and enum differ in number. It does not see their order, and a new
// last icon must replace ArrowDown here.
static_assert(std::size(SupplierIcons::shapes) == SupplierIcons::ArrowDown + 1);

}  // namespace mw
