/*
 * Holds each icon's drawing as one string of shapes, a letter followed by its numbers. The enum's
 * value is the index, so the entries must keep the enum's order.
 */
#include "screens/backoffice/BackofficeIcons.h"

#include <iterator>

namespace mw {

const char* const BackofficeIcons::shapes[] = {
    // Category
    "R 3.5 3.5 7 7 1.5 1.5  E 13.5 3.5 7 7  R 3.5 13.5 7 7 1.5 1.5  R 13.5 13.5 7 7 1.5 1.5",
    // Factory
    "G 3 20 3 10 8 13 8 10 13 13 13 10 18 13 18 4 21 4 21 20  L 7 17 9 17  L 12 17 14 17",
    // Inventory
    "R 3 4 18 5 1.5 1.5  B 4.5 9 15 11  L 10 13 14 13",
    // SearchOff
    "E 4 4 12 12  L 14.5 14.5 20 20  L 7.5 7.5 12.5 12.5  L 12.5 7.5 7.5 12.5",
    // Tune
    "L 3 6 21 6  L 3 12 21 12  L 3 18 21 18  C 8 6 2 2  C 16 12 2 2  C 10 18 2 2",
    // Grid
    "B 4 4 16 16  L 12 4 12 20  L 4 12 20 12",
    // QrCode
    "B 3.5 3.5 6 6  B 14.5 3.5 6 6  B 3.5 14.5 6 6  L 14.5 14.5 14.5 20.5  L 17.5 17.5 20.5 17.5  "
    "L 20.5 14.5 20.5 14.6  L 17.5 20.5 20.5 20.5",
    // Minus
    "L 5 12 19 12",
    // Cross
    "L 6 6 18 18  L 18 6 6 18",
    // Book
    "R 5 3 14 18 1.5 1.5  L 9 3 9 21  L 12 8 16 8",
};
// Book is the enum's last name: its value 9 plus 1 gives the 10 strings needed. A swapped pair
// would still pass.
static_assert(std::size(BackofficeIcons::shapes) == BackofficeIcons::Book + 1);

}  // namespace mw
