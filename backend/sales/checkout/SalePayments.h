#pragma once
#include "backend/sales/CheckoutState.h"

namespace mw {

// The tenders must cover the amount due (within 0.001); more than that is change, given from
// the last cash payment that stays above zero without it (where nothing is due, one that is
// all change), whose amount then drops by the change and whose tendered amount keeps what was
// handed over. Over-payment with no such cash payment is refused.
void checkPaymentsCoverDue(CheckoutState& state);

}  // namespace mw
