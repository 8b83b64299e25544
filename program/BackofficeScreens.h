#pragma once
// Gives the frame the back-office screens ("Inventory", "Purchasing", "Suppliers").
namespace mw {

void registerBackofficeScreens();

}  // namespace mw
