#pragma once
// Gives the frame the screens of the till's sections ("Checkout").
namespace mw {

void registerCheckoutScreens();

}  // namespace mw
