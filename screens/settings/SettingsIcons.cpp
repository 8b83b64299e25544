/*
 * Holds the drawings of the settings icons as text, in one table for cards and one for marks. Each
 * table is indexed by enumerators of SettingsIcons, so the order of the entries must match theirs.
 * A check after each table ties its length to the last enumerator.
 */
#include "screens/settings/SettingsIcons.h"

#include <iterator>

namespace mw {

// An entry split over two literals keeps the spaces at the end of the first, or the numbers on
// either side would run together.
const char* const SettingsIcons::cards[] = {
    // Shop
    "L 4 10 4 20.5  L 20 10 20 20.5  L 3 20.5 21 20.5  G 3 9 5 3.5 19 3.5 21 9  B 9 14 6 6.5",
    // Globe
    "E 3.5 3.5 17 17  E 8.5 3.5 7 17  L 3.5 12 20.5 12",
    // Rules
    "G 3.5 6 9 6 11 8 20.5 8 20.5 19.5 3.5 19.5  L 7.5 12.5 16.5 12.5  L 7.5 16 13.5 16",
    // Category
    "R 3.5 3.5 7 7 1.5 1.5  E 13.5 3.5 7 7  R 3.5 13.5 7 7 1.5 1.5  R 13.5 13.5 7 7 1.5 1.5",
    // Toggle
    "R 2.5 7 19 10 5 5  E 13 9 6 6",
    // Receipt
    "P 5 20.5 5 3.5 19 3.5 19 20.5 16.5 19 14 20.5 11.5 19 9 20.5 7 19 5 20.5  L 8.5 8 15.5 8  "
    "L 8.5 12 15.5 12",
    // Printer
    "B 7 3.5 10 5  R 3.5 8.5 17 8 1.5 1.5  B 7 13.5 10 7",
    // Menu
    "L 7 3.5 7 20.5  A 4 3.5 6 8 180 180  L 17 13 17 20.5  E 14 3.5 6 9.5",
    // Kitchen
    "R 4 10 16 10.5 2 2  L 2.5 10 21.5 10  A 8 3.5 8 6 0 180",
    // Schedule
    "E 3.5 3.5 17 17  L 12 7.5 12 12  L 12 12 15.5 14",
    // Backup
    "A 3 7 9 9 90 180  A 7 3.5 11 11 20 160  A 12 8 9 8 270 180  L 7.5 16 16.5 16  L 12 20.5 12 11  "
    "L 9.5 13.5 12 11  L 14.5 13.5 12 11",
};
// With 11 entries Backup must be 10. A forgotten comma, which would join two icons, fails here;
// two swapped entries do not.
static_assert(std::size(SettingsIcons::cards) == SettingsIcons::Backup + 1);

const char* const SettingsIcons::marks[] = {
    // Save
    "G 3.5 3.5 17 3.5 20.5 7 20.5 20.5 3.5 20.5  B 7.5 3.5 8 5  B 7 13 10 7.5",
    // Refresh
    "A 4 4 16 16 60 280  L 16 3 16.5 7.5  L 16.5 7.5 12 7.5",
    // Percent
    "L 18.5 5.5 5.5 18.5  E 4.5 4.5 5 5  E 14.5 14.5 5 5",
    // Tag
    "G 3.5 3.5 11.5 3.5 20.5 12.5 12.5 20.5 3.5 11.5  E 7 7 2.5 2.5",
    // Reset
    "A 4 4 16 16 200 -280  L 4.5 5 4.6 9.5  L 4.6 9.5 9 9.5",
    // File
    "G 5.5 3.5 14 3.5 18.5 8 18.5 20.5 5.5 20.5  P 14 3.5 14 8 18.5 8",
};
// The same check for the 6 marks, so File must be 5; a new last mark has to take its place here.
static_assert(std::size(SettingsIcons::marks) == SettingsIcons::File + 1);

}  // namespace mw
