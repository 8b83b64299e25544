#pragma once
// Hold (F8) puts the cart aside for the signed-in user and empties the sale; Held lists the
// user's held sales and brings the one tapped back into the cart with its customer.
namespace mw {

class SellScreen;

void holdSale(SellScreen& screen);
void showHeldSales(SellScreen& screen);

}  // namespace mw
