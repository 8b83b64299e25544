#pragma once
// The ticket of one send of an open bill to the kitchen (the reply of POST /tabs/{tab}/send).
#include "core/values/Json.h"
#include "output/kitchen/KitchenTicketLabels.h"
#include "output/receipt/ReceiptDocument.h"

namespace mw {

// Big bold item lines for the cook, the table or order, the send's number and the notes.
// Missing values print as empty text. Throws std::runtime_error when lines is not a list.
ReceiptDocument buildKitchenTicket(const Json& ticket, const KitchenTicketLabels& labels);

}  // namespace mw
