/*
 * Holds the drawings of the cart row icons, looked up by their Icon value.
 */
#include "screens/checkout/cart/CartIcons.h"

#include <iterator>

namespace mw {

const char* const CartIcons::shapes[] = {
    // Minus
    "E 3 3 18 18  L 8 12 16 12",
    // Plus
    "E 3 3 18 18  L 8 12 16 12  L 12 8 12 16",
    // Note
    "R 4 3 16 18 2 2  L 8 8.5 16 8.5  L 8 12.5 16 12.5  L 8 16.5 13 16.5",
};
// Note is the last Icon, so three shapes are required; an icon added after it must be named here
// instead.
static_assert(std::size(CartIcons::shapes) == CartIcons::Note + 1);

}  // namespace mw
