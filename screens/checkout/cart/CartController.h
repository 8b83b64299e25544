#pragma once
// The cart side of the sell screen: putting products into the cart (taps, search, scanner),
// the cart's rows and their quantity buttons, and the sale's totals with the live price check.
// Made with the screen and owned by it; it fills in the screen's cart actions.
#include "screens/checkout/cart/AddToCart.h"
#include "screens/checkout/preview/SaleTotals.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace mw {

class CartLinesView;
class LivePreview;
class SellScreen;
class SellScreenState;

class CartController : public QObject {
    Q_OBJECT

  public:
    explicit CartController(SellScreen& screen);

    // The controller of a screen it was installed on, or none.
    static CartController* of(SellScreen& screen);

    void addToCart(const CatalogProduct& product, std::optional<double> quantity = std::nullopt);
    // Enter in the search and scan field.
    void lookupBarcode(const QString& text);

    // After every change of the lines: the open bill's save and a new price check.
    void cartChanged();
    void schedulePreview();
    // Before money is taken: the backend's figures for exactly this cart, asked now when the
    // last check does not match it. True when the totals are now the backend's.
    bool ensureCurrentPreview();
    bool isPreviewCurrent() const;
    SaleTotals totals() const;
    LivePreview& preview() const { return *preview_; }

    void stepLineQuantity(int index, double step);
    void editLineQuantity(int index);
    void editLineNote(int index);
    void removeLine(int index);

    // The kitchen-note question of open bills: the note typed (trimmed), or nothing when
    // cancelled. While none is set, the rows show no note button.
    std::function<std::optional<QString>(QWidget* parent, const QString& lineName, const QString& note)> kitchenNote;

  private:
    const CartCatalog& catalog();
    void showMessage(const QString& text);
    bool screenGone() const;

    QPointer<SellScreen> screen_;
    SellScreenState& state_;
    LivePreview* preview_ = nullptr;
    CartLinesView* lines_ = nullptr;
    CartCatalog catalog_;
    bool catalogStale_ = true;
};

}  // namespace mw
