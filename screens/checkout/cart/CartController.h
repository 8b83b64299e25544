#pragma once
// The cart side of the sell screen: putting products into the cart (taps, search, scanner),
// the cart's rows and their quantity buttons, and the sale's totals with the live price check.
// A member of the screen; each change of the lines saves the open bill.
#include "screens/checkout/cart/AddToCart.h"
#include "screens/checkout/preview/SaleTotals.h"
#include "screens/checkout/sell/CartPanel.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace mw {

class CartLinesView;
class LivePreview;
class OpenBillController;
class SellScreen;
class SellScreenState;

class CartController : public QObject {
    Q_OBJECT

  public:
    CartController(SellScreen& screen, OpenBillController& bill);

    void addToCart(const CatalogProduct& product, std::optional<double> quantity = std::nullopt);
    // Enter in the search and scan field.
    void lookupBarcode(const QString& text);

    // After every change of the lines: the open bill's save and a new price check.
    void cartChanged();
    void schedulePreview();
    // Before money is taken: the backend's figures for exactly this cart, asked now when the
    // last check does not match it. True when the totals are now the backend's.
    bool ensureCurrentPreview();
    // Why the last price check failed, when it did.
    const QString& previewFailure() const;
    bool isPreviewCurrent() const;
    SaleTotals totals() const;
    // The totals block's rows: the sale's figures as the backend priced them, when it has.
    CartTotalsRows totalsRows() const;
    // The cart's rows, showing the state's lines.
    QWidget* linesView();
    LivePreview& preview() const { return *preview_; }

    void stepLineQuantity(int index, double step);
    void editLineQuantity(int index);
    void editLineNote(int index);
    void removeLine(int index);

    // The kitchen-note question of open bills: the note typed (trimmed), or nothing when
    // cancelled. While none is set, the rows show no note button.
    std::function<std::optional<QString>(QWidget* parent, const QString& lineName, const QString& note)>
        kitchenNote;

  private:
    const CartCatalog& catalog();
    void showMessage(const QString& text);
    bool screenGone() const;

    QPointer<SellScreen> screen_;
    SellScreenState& state_;
    OpenBillController& bill_;
    LivePreview* preview_ = nullptr;
    CartLinesView* lines_ = nullptr;
    CartCatalog catalog_;
    bool catalogStale_ = true;
};

}  // namespace mw
