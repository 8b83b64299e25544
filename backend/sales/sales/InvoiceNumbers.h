#pragma once
#include <string>

namespace mw {

class RequestContext;

// The one numbering of sales and returns: "INV-", today's UTC date as eight digits, "-", and the
// shop's count of sales rows plus one, at least five digits, read as the sequence of the
// shop's newest number. A number already taken (a row removed outside the program) moves the
// sequence on to the next free one. Call it inside the transaction that inserts the row.
std::string nextInvoiceNumber(RequestContext& ctx);

}  // namespace mw
