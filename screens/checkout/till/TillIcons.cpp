#include "screens/checkout/till/TillIcons.h"

#include <iterator>

namespace mw {

const char* const TillIcons::shapes[] = {
    // OpenLock: the shackle lifted out on one side.
    "R 5 11 14 10 2 2  A 8 3 8 9 0 180  L 8 7.5 8 11  D 12 16",
    // Play
    "F  G 8 5 19 12 8 19",
    // ArrowUpRight
    "L 6 18 18 6  P 9 6 18 6 18 15",
    // ArrowDownLeft
    "L 18 6 6 18  P 6 9 6 18 15 18",
};
static_assert(std::size(TillIcons::shapes) == TillIcons::ArrowDownLeft + 1);

}  // namespace mw
