/*
 * Holds one string of drawing shapes for each value of Icon, at the index of that value. Adjacent
 * literals join into one string, as Badge's two do; a comma between them would shift each later
 * icon by one.
 */
#include "screens/settings/staff/StaffIcons.h"

#include <iterator>

namespace mw {

const char* const StaffIcons::shapes[] = {
    // PersonAdd
    "E 6 3.5 7 7  A 2.5 13.5 14 12 0 180  L 19 8 19 14  L 16 11 22 11",
    // PersonOff
    "E 6 3.5 7 7  A 2.5 13.5 14 12 0 180  L 16.5 8.5 21.5 13.5  L 21.5 8.5 16.5 13.5",
    // Badge
    "R 3.5 6 17 14 2 2  L 10 3 10 8  L 14 3 14 8  E 7 10 4 4  L 6.5 17 11.5 17  L 14 11.5 17.5 11.5  "
    "L 14 15 17.5 15",
    // Sparkle
    "m 10 3  q 10 11 17 11  q 10 11 10 19  q 10 11 3 11  q 10 11 10 3  S  L 18 3 18 7  L 16 5 20 5  "
    "L 18 17 18 21  L 16 19 20 19",
    // Bin
    "L 4 6.5 20 6.5  L 9.5 6.5 10 3.5  L 10 3.5 14 3.5  L 14 3.5 14.5 6.5  P 6 6.5 7 20.5 17 20.5 18 6.5  "
    "L 10 10.5 10 16.5  L 14 10.5 14 16.5",
    // Copy
    "R 8.5 8.5 12 12 2 2  P 5.5 15.5 3.5 15.5 3.5 3.5 15.5 3.5 15.5 5.5",
};
// Copy has to stay the last value: at 5 it asks for 6 strings. The check counts the strings but
// does not compare their order.
static_assert(std::size(StaffIcons::shapes) == StaffIcons::Copy + 1);

}  // namespace mw
