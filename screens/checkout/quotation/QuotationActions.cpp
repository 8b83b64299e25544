/*
 * Makes a quotation from the open sale and passes it on for sharing. printQuotation() first
 * fetches the shop's name, then makes sure the preview matches the cart, and only then has
 * quotationData() collect lines and totals. That order matters, because quotationData() does not
 * ask the backend itself and would otherwise work with zero totals.
 */
#include "screens/checkout/quotation/QuotationActions.h"

#include "app/client/ApiClient.h"
#include "app/state/AppState.h"
#include "app/widgets/feedback/SnackBar.h"
#include "documents/PdfShareDialog.h"
#include "documents/ShopLogo.h"
#include "output/invoice/InvoiceDocuments.h"
#include "output/invoice/InvoicePdf.h"
#include "screens/checkout/cart/CartController.h"
#include "screens/checkout/preview/SaleTotals.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QPointer>

namespace mw {

namespace {

// A missing or null name, a reply without "data" and a failed request all end as an empty string.
// A name that is not a string is written out as its JSON text, so the number 12 becomes "12".
QString shopNameOf(ApiClient& api) {
    try {
        const Json reply = api.get("/pos/config");
        const Json& data = reply.at("data");
        auto it = data.find("shop_name");
        if (it == data.end() || it->is_null())
            return QString();
        return QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump());
    } catch (...) {
        return QString();  // the quotation is still made, without the shop's name
    }
}

}  // namespace

// When the preview does not match the cart, currentPreview() is null and the preview's totals are
// 0, so callers must bring it up to date first. The lines carry the cart's own unit prices and
// discounts; apart from the sale discount, the totals come from the preview.
Json quotationData(const SellScreenState& state, const QString& shopName, const QDateTime& now) {
    // The preview's figures count only while they were worked out for the cart as it is.
    const SaleTotals totals = saleTotals(state.currentPreview(), true);
    Json lines = Json::array();
    for (const CartLine& line : state.cart) {
        std::vector<Json> modifiers;
        for (const Json& m : line.modifiers) {
            auto name = m.find("name");
            // A modifier without a name still takes its place in the list, as an empty text.
            modifiers.push_back(name != m.end() ? *name : Json(""));
        }
        lines.push_back(
            quotationLine(line.name, line.quantity, line.unitPrice, line.discountAmount, modifiers));
    }
    const std::optional<QString> cashier = state.appState().user().userName();
    return quotationMap(shopName, cashier ? Json(cashier->toStdString()) : Json(nullptr),
                        state.customer ? Json(state.customer->name) : Json(nullptr), std::move(lines),
                        QuotationFigures{totals.subtotal, state.saleDiscount, totals.promotions,
                                         totals.serviceCharge, totals.tax, totals.total},
                        now);
}

void printQuotation(SellScreen& screen) {
    SellScreenState& state = screen.state();
    AppState& appState = state.appState();
    QPointer<SellScreen> self(&screen);
    const QString shopName = shopNameOf(appState.api());
    // The screen may be gone once the request returns, and both it and the state obtained from it
    // are used below.
    if (!self)
        return;
    // A quotation states the backend's figures for exactly this cart, never the last check's.
    if (!screen.cart().ensureCurrentPreview()) {
        SnackBar::show(&screen, screen.cart().previewFailure());
        return;
    }
    // Read once, so that the data and the document made from it carry the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const Json data = quotationData(state, shopName, now);
    const std::optional<QByteArray> logo = shopLogoFor(appState);
    // The callback owns copies of the data, logo and time and refers to neither screen nor cart,
    // so later changes to the sale cannot alter the quotation.
    sharePdf(&screen, quotationJobName(), [data, logo, now] { return quotationDocument(data, logo, now); });
}

}  // namespace mw
