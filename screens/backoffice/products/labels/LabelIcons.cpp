/*
 * Holds the drawing strings of the labels screen's icons and checks at compile time that their
 * number fits the enum.
 */
#include "screens/backoffice/products/labels/LabelIcons.h"

#include <iterator>

namespace mw {

const char* const LabelIcons::shapes[] = {
    // Printer
    "P 7 9 7 3.5 17 3.5 17 9  R 3.5 9 17 8 1.5 1.5  B 7 14 10 6.5",
    // MinusCircle
    "E 3 3 18 18  L 8 12 16 12",
    // PlusCircle
    "E 3 3 18 18  L 8 12 16 12  L 12 8 12 16",
};
static_assert(std::size(LabelIcons::shapes) == LabelIcons::PlusCircle + 1);

}  // namespace mw
