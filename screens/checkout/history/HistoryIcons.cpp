#include "screens/checkout/history/HistoryIcons.h"

#include <iterator>

namespace mw {

const char* const HistoryIcons::shapes[] = {
    // Receipt: a paper strip with a torn foot and three printed lines.
    "m 5 3  l 19 3  l 19 21  l 16.7 19.5  l 14.3 21  l 12 19.5  l 9.7 21  l 7.3 19.5  l 5 21  z  S  "
    "L 8.5 8 15.5 8  L 8.5 11.5 15.5 11.5  L 8.5 15 12.5 15",
    // Undo
    "m 5 10  l 14.5 10  c 21.5 10 21.5 20 14.5 20  l 9 20  S  L 5 10 9 6  L 5 10 9 14",
};
static_assert(std::size(HistoryIcons::shapes) == HistoryIcons::Undo + 1);

}  // namespace mw
