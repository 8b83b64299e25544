/*
 * Holds the outline of each sell-screen icon as a string of drawing commands, one string per
 * enumerator and in the enum's order.
 */
#include "screens/checkout/sell/SellIcons.h"

#include <iterator>

namespace mw {

// The sell screen's icons have a thinner outline than the rest.
const char* const SellIcons::shapes[] = {
    // Scanner
    "W 1.8  P 3 8 3 4 7 4  P 17 4 21 4 21 8  P 21 16 21 20 17 20  P 7 20 3 20 3 16  L 7 8 7 16  "
    "L 10 8 10 16  L 12.5 8 12.5 16  L 16 8 16 16",
    // Grid
    "W 1.8  R 4 4 7 7 1.5 1.5  R 4 13 7 7 1.5 1.5  R 13 4 7 7 1.5 1.5  R 13 13 7 7 1.5 1.5",
    // GridFilled
    "W 1.8  F  R 4 4 7 7 1.5 1.5  R 4 13 7 7 1.5 1.5  R 13 4 7 7 1.5 1.5  R 13 13 7 7 1.5 1.5",
    // Basket
    "W 1.8  P 3 10 21 10 19 20 5 20 3 10  L 8 10 11 4  L 16 10 13 4  L 9 14 9.5 17  L 15 14 14.5 17",
    // PersonAdd
    "W 1.8  E 5 4 7 7  A 2 13 13 12 0 180  L 19 8 19 14  L 16 11 22 11",
    // Close
    "W 1.8  L 6 6 18 18  L 18 6 6 18",
    // Pause
    "W 1.8  E 3 3 18 18  L 10 8.5 10 15.5  L 14 8.5 14 15.5",
    // History
    "W 1.8  A 3.5 3.5 17 17 200 -300  P 2.5 9 4.2 12.5 7.5 10.5  P 12 7.5 12 12 15 14",
    // PriceTag
    "W 1.8  m 3 12  l 11 4  l 20 4  l 20 13  l 12 21  z  S  E 14.5 7.5 2.5 2.5",
    // Split
    "W 1.8  L 12 21 12 13  P 12 13 5 5  P 12 13 19 5  P 5 10 5 5 10 5  P 14 5 19 5 19 10",
    // Quote
    "W 1.8  R 5 3 14 18 2 2  L 8.5 8 15.5 8  L 8.5 12 15.5 12  L 8.5 16 12.5 16",
    // Table
    "W 1.8  L 3 9 21 9  L 6 9 5 20  L 18 9 19 20  L 6 14 18 14",
    // Kitchen
    "W 1.8  A 5 3 14 9 0 180  L 5 7.5 5 13  L 19 7.5 19 13  B 6 13 12 7",
    // Exit
    "W 1.8  P 10 4 4 4 4 20 10 20  L 9 12 20 12  P 16 8 20 12 16 16",
};
// Exit is the last enumerator, with value 13, so there must be 13 + 1 = 14 strings. Adding or
// dropping a string without its enumerator stops the build here. Two strings in the wrong order
// still compile and show the wrong pictures, so new icons go before Exit at the same place in both
// lists.
static_assert(std::size(SellIcons::shapes) == SellIcons::Exit + 1);

}  // namespace mw
