#include "screens/checkout/quotation/QuotationActions.h"

#include "app/client/ApiClient.h"
#include "app/i18n/Translation.h"
#include "app/state/AppState.h"
#include "output/dialogs/PdfShareDialog.h"
#include "output/dialogs/ShopLogo.h"
#include "output/fonts/PdfFonts.h"
#include "output/invoice/InvoicePdf.h"
#include "screens/checkout/cart/CartRules.h"
#include "screens/checkout/preview/SaleTotals.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QPointer>

namespace mw {

namespace {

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

QString quotationValidUntil(const QDateTime& now) {
    return now.addSecs(14 * 24 * 3600).toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

Json quotationData(const SellScreenState& state, const QString& shopName, const QDateTime& now) {
    // The preview's figures count only while they were worked out for the cart as it is.
    const Json preview = state.currentPreview();
    const SaleTotals totals = saleTotals(state.cart, state.saleDiscount, state.defaultTaxRate, preview);
    Json lines = Json::array();
    for (const CartLine& line : state.cart) {
        Json entry{{"name", line.name},
                   {"quantity", line.quantity},
                   {"unit_price", line.unitPrice},
                   {"line_total", lineTotal(line)}};
        if (!line.modifiers.empty()) {
            Json modifiers = Json::array();
            for (const Json& m : line.modifiers) {
                auto name = m.find("name");
                modifiers.push_back(Json{{"name", name != m.end() ? *name : Json("")}});
            }
            entry["modifiers"] = std::move(modifiers);
        }
        lines.push_back(std::move(entry));
    }
    const std::optional<QString> cashier = state.appState().userName();
    return Json{
        {"shop", Json{{"name", shopName.toStdString()}}},
        {"date", now.toLocalTime().toString(Qt::ISODateWithMs).toStdString()},
        {"cashier", cashier ? Json(cashier->toStdString()) : Json(nullptr)},
        {"customer", state.customer ? Json(state.customer->name) : Json(nullptr)},
        {"lines", std::move(lines)},
        {"subtotal", totals.subtotal},
        {"discount", state.saleDiscount + (preview.is_null() ? 0.0 : totals.promotions)},
        {"service_charge", preview.is_null() ? 0.0 : totals.serviceCharge},
        {"tax", totals.tax},
        {"total", totals.total},
    };
}

void installQuotationActions(SellScreen& screen) {
    screen.actions().printQuotation = [&screen] {
        SellScreenState& state = screen.state();
        AppState& appState = state.appState();
        QPointer<SellScreen> self(&screen);
        const QString shopName = shopNameOf(appState.api());
        if (!self)
            return;
        const QDateTime now = QDateTime::currentDateTime();
        const Json data = quotationData(state, shopName, now);
        const QString validUntil = quotationValidUntil(now);
        const std::optional<QByteArray> logo = shopLogoFor(appState);
        const bool rightToLeft = currentLanguageInfo().rightToLeft;
        sharePdf(&screen, quotationJobName(), [data, logo, rightToLeft, validUntil] {
            InvoiceOptions options;
            options.title = QStringLiteral("Quotation");
            options.validUntil = validUntil;
            return buildInvoicePdf(data, loadPdfScriptFonts(), logo, rightToLeft, options);
        });
    };
}

}  // namespace mw
