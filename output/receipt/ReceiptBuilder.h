#pragma once
// The receipt of a stored sale or return, from its receipt data (GET /sales/{sale}/receipt).
#include "core/values/Json.h"
#include "output/receipt/ReceiptDocument.h"
#include "output/receipt/ReceiptLabels.h"

namespace mw {

// Money in the current money format, dates in local time. Throws std::runtime_error when the
// data is damaged (lines or payments that are no list, an amount that is no number).
ReceiptDocument buildReceipt(const Json& receiptData, const ReceiptLabels& labels);
// True when some payment was made in cash: the print asks for the cash drawer then.
bool hasCashPayment(const Json& receiptData);

}  // namespace mw
