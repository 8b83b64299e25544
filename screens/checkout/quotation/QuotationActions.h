#pragma once
// Quote: the cart as an A4 quotation valid for 14 days, handed to the print-and-share dialog.
// Nothing is stored and the sale does not change.
#include "core/values/Json.h"

#include <QDateTime>
#include <QString>

namespace mw {

class SellScreen;
class SellScreenState;

// The quotation's data in the shape the invoice document reads, from the cart and its totals
// as they are now; shopName may be empty.
Json quotationData(const SellScreenState& state, const QString& shopName, const QDateTime& now);

void printQuotation(SellScreen& screen);

}  // namespace mw
