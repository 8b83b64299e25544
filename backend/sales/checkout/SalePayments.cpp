/*
 * Compares the rounded sum of the tenders with state.figures.due, which must be set beforehand,
 * and rewrites at most one cash entry in state.payments so that the amounts add up to what is due.
 */
#include "backend/sales/checkout/SalePayments.h"

#include "backend/sales/pricing/PlainNumbers.h"
#include "core/api/HttpAbort.h"
#include "core/api/input/Validation.h"
#include "core/values/Numbers.h"

namespace mw {

void checkPaymentsCoverDue(CheckoutState& state) {
    double sum = 0;
    for (const PaymentEntry& p : state.payments)
        sum += p.amount;
    requireWithinBound(sum, "payments", "payments total");
    const double paid = roundMoney(sum);
    const double due = state.figures.due;
    abortIf(due > paid + 0.001, 422,
            "Payment (" + formatPlainNumber(paid) + ") does not cover the total (" + formatPlainNumber(due) +
                ").");
    const double change = roundMoney(paid - due);
    if (change <= 0.004)
        return;
    // With 20 due and cash entries of 20 and 5, the change is 5. The last entry would keep 0 and
    // is skipped, so the first becomes amount 15, tendered 20.
    for (auto it = state.payments.rbegin(); it != state.payments.rend(); ++it) {
        // The cash kept stays above 0, except where nothing is due: then all of it is change.
        const double kept = roundMoney(it->amount - change);
        if (it->method != "cash" || kept < 0 || (kept == 0 && due > 0))
            continue;
        it->tendered = roundMoney(it->amount);
        it->amount = roundMoney(it->amount - change);
        return;
    }
    abort(422, "Only cash can be paid above the total.");
}

}  // namespace mw
