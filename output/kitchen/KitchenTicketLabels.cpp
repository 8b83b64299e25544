/*
 * Fills the label struct through mw::tr on each call and keeps nothing, so a change of language
 * shows on the next ticket.
 */
#include "output/kitchen/KitchenTicketLabels.h"

#include "i18n/Translation.h"

namespace mw {

KitchenTicketLabels kitchenTicketLabels() {
    KitchenTicketLabels k;
    k.table = mw::tr("Table");
    k.dineIn = mw::tr("Dine in");
    k.takeaway = mw::tr("Takeaway");
    k.delivery = mw::tr("Delivery");
    k.order = mw::tr("Order");
    k.guests = mw::tr("Guests");
    k.by = mw::tr("By");
    k.note = mw::tr("Note");
    return k;
}

}  // namespace mw
