#pragma once
// The words of a kitchen ticket, in the interface language at the moment they are made.
#include <QString>

namespace mw {

struct KitchenTicketLabels {
    QString table, dineIn, takeaway, delivery, order, guests, by, note;
};

KitchenTicketLabels kitchenTicketLabels();

}  // namespace mw
