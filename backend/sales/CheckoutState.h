#pragma once
// The working records of one checkout; they live only for the request.
#include "core/api/auth/AuthUser.h"
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mw {

// One ingredient of a product's recipe: the variant used and how much of it one unit takes.
struct RecipeIngredient {
    std::int64_t variantId = 0;
    double quantity = 0;
};

// One requested line after pricing. Amounts are at the shop's money places, quantities at 3.
struct PricedLine {
    std::int64_t variantId = 0;
    std::int64_t productId = 0;
    double quantity = 0;
    double unitPrice = 0;
    double amount = 0;        // quantity x unit price, before any discount
    double lineDiscount = 0;  // the line's own discount
    double promotion = 0;     // the promotion's discount
    double baseTax = 0;       // tax before the sale discount
    double discount = 0;      // own discount, promotion and share of the sale discount
    double tax = 0;
    double total = 0;
    double taxRate = 0;  // percent
    Json modifiersJson;  // JSON text of the chosen options, or null
    std::vector<RecipeIngredient> ingredients;
    std::vector<std::string> serials;
    int warrantyMonths = 0;
};

// One tender of the request.
struct PaymentEntry {
    std::string method;
    Json reference;  // the sent value as text, or null
    double amount = 0;
    std::optional<double> tendered;  // only on the cash payment that gives change
};

// How much of each variant the sale takes out of stock, in the order the variants first appear.
class StockNeeds {
  public:
    void add(std::int64_t variantId, double quantity);
    const std::vector<std::pair<std::int64_t, double>>& items() const { return items_; }

  private:
    std::vector<std::pair<std::int64_t, double>> items_;
};

// The figures of the whole sale.
struct SaleFigures {
    double gross = 0;         // sum of the line amounts
    double ownDiscounts = 0;  // sum of the lines' own discounts
    double promotions = 0;    // sum of the promotions, rounded
    double net = 0;           // gross less own discounts and promotions (not rounded)
    double saleDiscount = 0;  // the discount on the whole sale
    double subtotal = 0;
    double discount = 0;  // every line's whole discount
    double tax = 0;
    double total = 0;  // with the service charge, before cash rounding
    double serviceCharge = 0;
    double cashStep = 0;
    double rounding = 0;
    double due = 0;  // what the customer is asked for: total + rounding
    bool needsApproval = false;
};

struct CheckoutState {
    Json input;  // the validated body
    bool preview = false;
    double defaultTaxRate = 0;
    bool canOverridePrice = false;
    Json customerId;  // integer or null
    Json shift;       // the caller's open shift
    bool wholesale = false;
    Json promotions;  // the active promotions, by id
    std::optional<AuthUser> approver;

    std::vector<PricedLine> lines;
    StockNeeds stockNeeds;
    SaleFigures figures;
    std::vector<PaymentEntry> payments;
};

}  // namespace mw
