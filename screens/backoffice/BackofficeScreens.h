#pragma once
// Gives the frame the back-office screens ("Inventory").
namespace mw {

void registerBackofficeScreens();

}  // namespace mw
