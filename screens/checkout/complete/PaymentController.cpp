#include "screens/checkout/complete/PaymentController.h"

#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/widgets/feedback/SnackBar.h"
#include "core/values/Numbers.h"
#include "documents/ReceiptFlow.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/cart/CartController.h"
#include "screens/checkout/complete/SaleCompleteDialog.h"
#include "screens/checkout/payment/PaymentDialog.h"
#include "screens/checkout/payment/SplitPaymentDialog.h"
#include "screens/checkout/sell/CartPanel.h"
#include "screens/checkout/sell/RefreshShift.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QTimer>

#include <exception>
#include <memory>
#include <stdexcept>

namespace mw {

namespace {

double paidSum(const std::vector<Json>& payments) {
    double sum = 0;
    for (const Json& p : payments)
        sum += toDouble(p.at("amount"));
    return sum;
}

// What the stored payments hand back: each cash payment's tendered above its amount.
double storedChange(const Json& sale) {
    double change = 0;
    const Json payments = sale.value("payments", Json::array());
    if (!payments.is_array())
        return 0;
    for (const Json& p : payments) {
        const Json tendered = p.value("tendered", Json());
        if (!tendered.is_null())
            change += replyNumber(tendered).value_or(0) - replyNumberAt(p, "amount");
    }
    return roundMoney(change, MoneyFormat::current().decimals);
}

// What the shop took for the sale: the stored payments' amounts, change already off them. A
// cash-rounded sale takes its rounded amount, which its grand_total leaves out.
double storedTaken(const Json& sale) {
    const Json payments = sale.value("payments", Json::array());
    if (!payments.is_array() || payments.empty())
        return replyNumberAt(sale, "grand_total");
    double taken = 0;
    for (const Json& p : payments)
        taken += replyNumberAt(p, "amount");
    return roundMoney(taken, MoneyFormat::current().decimals);
}

QString paymentTextOf(const Json& v) {
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_null())
        return QString();
    return QString::fromStdString(v.dump());
}

// Pay, hold and cart edits are refused while this is held.
class CompletingSale {
  public:
    explicit CompletingSale(SellScreenState& state) : state_(&state) { state_->completingSale = true; }
    ~CompletingSale() {
        if (state_)
            state_->completingSale = false;
    }
    CompletingSale(const CompletingSale&) = delete;
    CompletingSale& operator=(const CompletingSale&) = delete;

  private:
    QPointer<SellScreenState> state_;
};

}  // namespace

PaymentController::PaymentController(SellScreen& screen, CartController& cart)
    : QObject(&screen), screen_(&screen), state_(screen.state()), cart_(cart) {}

Json PaymentController::currentPreview() const {
    return state_.currentPreview();
}

SaleTotals PaymentController::totals() const {
    return saleTotals(state_.preview, currentPreview().is_object());
}

double PaymentController::saleTotal() const {
    return totals().total;
}

double PaymentController::saleAmountDue() const {
    const SaleTotals t = totals();
    return t.priced ? t.due : t.total;
}

bool PaymentController::screenShown() const {
    return screen_ && screen_->isVisible();
}

void PaymentController::showMessage(const QString& text) {
    if (screen_)
        SnackBar::show(screen_, text);
}

void PaymentController::completeSale() {
    if (state_.cart.empty() || state_.completingSale)
        return;
    // Held until the sale's answer has been taken, or the sale given up.
    auto busy = std::make_shared<CompletingSale>(state_);
    // The amount due must be the backend's figure for exactly this cart: without it the sale
    // waits (the check's refusal is the sale's).
    if (!cart_.ensureCurrentPreview()) {
        showMessage(mw::tr("Sale failed: ") + cart_.previewFailure());
        return;
    }

    std::vector<Json> payments = state_.splitPayments;
    if (payments.empty()) {
        const auto result = openPaymentDialog(screen_, state_.currencySymbol, saleAmountDue(), saleTotal());
        if (!result || !screenShown())
            return;
        Json payment{{"method", result->method.toStdString()}, {"amount", result->amount}};
        if (result->giftCardCode)
            payment["reference"] = result->giftCardCode->toStdString();
        payments.push_back(std::move(payment));
    }

    const double paid = paidSum(payments);
    bool allCash = true;
    for (const Json& p : payments)
        allCash = allCash && p.value("method", std::string()) == "cash";
    const double due = allCash ? saleAmountDue() : saleTotal();
    if (paid < due - 0.001) {
        showMessage(
            mw::tr("Payments ({paid}) do not cover the total ({total}).",
                   {{"paid", formatMoney(paid).toStdString()}, {"total", formatMoney(due).toStdString()}}));
        return;
    }

    Json body = Json::object();
    body["customer_id"] = state_.customer ? Json(state_.customer->id) : Json(nullptr);
    Json lines = Json::array();
    for (const CartLine& line : state_.cart)
        lines.push_back(cartLineToApi(line));
    body["lines"] = std::move(lines);
    body["discount_total"] = state_.saleDiscount;
    Json paymentList = Json::array();
    for (const Json& p : payments)
        paymentList.push_back(p);
    body["payments"] = std::move(paymentList);
    if (state_.hasOpenTab()) {
        body["tab_id"] = state_.openTab.value("id", Json());
        body["order_type"] = state_.openTab.value("order_type", Json());
    }

    ScreenCall::start(
        screen_, screen_->cartPanel()->button(QStringLiteral("pay")),
        [this, body] {
            AppState& app = state_.appState();
            try {
                return ScreenCall::postWithApproval(screen_, app.api(), "/sales", body).at("data");
            } catch (const ApiError& e) {
                // Refused for the till's shift: the till's state is read again.
                if (e.status == 409) {
                    try {
                        refreshShift(app);
                    } catch (const std::exception&) {
                    }
                }
                throw;
            } catch (const std::exception& e) {
                throw std::runtime_error(
                    (mw::tr("Sale failed: ") + QString::fromUtf8(e.what())).toStdString());
            }
        },
        [this, busy](const Json& sale) { takeStoredSale(sale); },
        [this, busy](const QString& message) {
            if (screenShown())
                showMessage(message);
        });
}

void PaymentController::takeStoredSale(const Json& sale) {
    // The sale is stored: whatever fails from here on, the cart is cleared at the end and is
    // never posted a second time.
    AppState& app = state_.appState();
    try {
        refreshShift(app);
    } catch (const std::exception& e) {
        showMessage(mw::tr("The sale is stored, but the till could not be refreshed: ") +
                    QString::fromUtf8(e.what()));
    }
    if (screenShown()) {
        const double change = storedChange(sale);
        const std::int64_t saleId = replyNumberAt(sale, "id") > 0 ? toInt(sale.at("id")) : 0;
        QPointer<SellScreen> screen = screen_;
        // Printed once as the sale completes, on a worker, once the dialog below is up.
        if (saleId > 0)
            printReceiptAfterSale(screen_, saleId);
        showSaleCompleteDialog(
            screen_, change > 0 ? formatMoney(change) : QString(),
            paymentTextOf(sale.value("invoice_number", Json())),
            [screen, saleId] {
                if (screen && saleId > 0)
                    showSaleReceipt(screen, saleId);
            },
            formatMoney(storedTaken(sale)));
    }
    if (!screen_)
        return;
    // A paid bill is gone from the server: clearing the sale drops a save still waiting for it,
    // and its tickets that never printed are no longer offered.
    if (state_.hasOpenTab())
        state_.unprintedKitchenTickets.erase(state_.openTabKey());
    // Only the sold lines' stock changed: their figures are read again, not the whole catalogue.
    std::vector<std::int64_t> sold;
    for (const CartLine& line : state_.cart)
        sold.push_back(line.variantId);
    state_.clearSale();
    state_.refreshStock(sold);
}

void PaymentController::showSplitPaymentDialog() {
    if (state_.cart.empty() || state_.completingSale)
        return;
    if (!cart_.ensureCurrentPreview()) {
        showMessage(mw::tr("Sale failed: ") + cart_.previewFailure());
        return;
    }
    mw::showSplitPaymentDialog(screen_, state_.splitPayments, saleTotal());
    if (screen_)
        state_.updateCart();
}

void PaymentController::showSaleDiscountDialog() {
    if (state_.cart.empty() || state_.completingSale || !screen_)
        return;
    const std::optional<double> discount = askSaleDiscount(screen_, state_.saleDiscount);
    if (!discount || !screen_)
        return;
    state_.saleDiscount = *discount;
    state_.updateCart();
    cart_.schedulePreview();
}

}  // namespace mw
