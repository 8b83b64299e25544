/*
 * Turns taps, scans and row buttons into changes of the cart held by SellScreenState. Products
 * pass through the add steps on a copy of the cart, while the row buttons edit a line by its
 * index; both end in cartChanged(), which asks for the open bill's save and a new price check and
 * has the state update. LivePreview reads the cart back through closures, and its figures feed
 * totals() and totalsRows(). The screen can close or the cart change while a dialog is open, so
 * answers are checked again before use.
 */
#include "screens/checkout/cart/CartController.h"

#include "app/state/AppState.h"
#include "app/widgets/feedback/SnackBar.h"
#include "screens/checkout/cart/CartLinesView.h"
#include "screens/checkout/cart/QuantityDialog.h"
#include "screens/checkout/cart/SerialNumberDialog.h"
#include "screens/checkout/openbill/KitchenNoteDialog.h"
#include "screens/checkout/openbill/OpenBillController.h"
#include "screens/checkout/options/OptionPickerDialog.h"
#include "screens/checkout/preview/LivePreview.h"
#include "screens/checkout/scan/BarcodeLookup.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QLineEdit>

namespace mw {

// The screen is the parent of this object. state_ and bill_ are plain references, so both must
// live as long as the controller does.
CartController::CartController(SellScreen& screen, OpenBillController& bill)
    : QObject(&screen), screen_(&screen), state_(screen.state()), bill_(bill) {
    // The closures read the state when they are called, so a later check prices the cart,
    // discount, customer and order type of that moment, not of construction.
    preview_ = new LivePreview(
        state_.appState().api(),
        {[this] { return state_.cart.empty(); }, [this] { return state_.cartSignature(); },
         [this] {
             return previewBody(state_.cart, state_.saleDiscount, state_.customerId(), state_.orderType());
         }},
        &screen, this);
    preview_->storeIn(state_.preview, state_.previewSignature);
    state_.previewTimer = preview_->timer();
    connect(preview_, &LivePreview::changed, &state_, &SellScreenState::updateCart);
    // Only a flag is set here; catalog() does the copying at its next call, so several reloads in
    // a row cost one copy.
    connect(&state_, &SellScreenState::catalogChanged, this, [this] { catalogStale_ = true; });

    lines_ = new CartLinesView(&screen);
    lines_->hide();
    connect(lines_, &CartLinesView::stepClicked, this, &CartController::stepLineQuantity);
    // A line's dialogs give the focus back to the scan field as they close, as the till's do.
    const auto thenScanField = [this](void (CartController::*edit)(int)) {
        // edit is captured by value because the returned lambda is called long after this helper
        // has returned.
        return [this, edit](int index) {
            (this->*edit)(index);
            if (screen_)
                screen_->focusScanField();
        };
    };
    connect(lines_, &CartLinesView::quantityClicked, this, thenScanField(&CartController::editLineQuantity));
    connect(lines_, &CartLinesView::noteClicked, this, thenScanField(&CartController::editLineNote));
    connect(lines_, &CartLinesView::removeClicked, this, &CartController::removeLine);
    kitchenNote = [](QWidget* parent, const QString& lineName, const QString& note) {
        return kitchenNoteDialog(parent, lineName, note);
    };
}

QWidget* CartController::linesView() {
    // The same widget is refilled and returned on each call. Its note buttons need an open tab as
    // well as a kitchenNote function.
    lines_->setCart(state_.cart, state_.hasOpenTab() && bool(kitchenNote));
    return lines_;
}

CartTotalsRows CartController::totalsRows() const {
    // One copy of the totals serves all the rows, so they agree with each other. Promotions,
    // service charge and rounding also need a priced sale, tax is judged by its amount alone, and
    // the discount comes from the state.
    const SaleTotals t = totals();
    CartTotalsRows rows;
    rows.pending = !t.known && !state_.cart.empty();
    rows.subtotal = t.subtotal;
    if (t.priced && t.promotions > 0)
        rows.promotions = t.promotions;
    if (t.tax > 0)
        rows.tax = t.tax;
    if (state_.saleDiscount > 0)
        rows.discount = state_.saleDiscount;
    if (t.priced && t.serviceCharge > 0)
        rows.serviceCharge = t.serviceCharge;
    // Under cash rounding the last line is what the customer is asked for, the rounding line
    // standing between it and the figures above.
    if (t.priced && t.rounding != 0)
        rows.rounding = t.rounding;
    // With a total of 1003 and 1000 due, a rounding other than 0 makes the last row 1000; without
    // rounding it is 1003.
    rows.total = rows.rounding ? t.due : t.total;
    return rows;
}

const CartCatalog& CartController::catalog() {
    if (catalogStale_) {
        catalog_.productOptionGroups = state_.productOptionGroups;
        catalog_.optionGroups = state_.optionGroups;
        // The state keeps units in a type of its own, so they are converted one by one; clearing
        // first drops units that no longer exist.
        catalog_.unitMeta.clear();
        for (const auto& [id, unit] : state_.unitMeta)
            catalog_.unitMeta[id] = UnitInfo{unit.abbreviation, unit.group};
        catalog_.recipeProducts = state_.recipeProducts;
        catalog_.serialProducts = state_.serialProducts;
        catalogStale_ = false;
    }
    // The module can change while the screen is open (a profile reload).
    catalog_.weighedItems = state_.appState().shop().hasModule(QStringLiteral("weighed_items"));
    return catalog_;
}

bool CartController::screenGone() const {
    // A hidden screen counts as gone too, so an answer given after it was left is dropped.
    return !screen_ || !screen_->isVisible();
}

void CartController::showMessage(const QString& text) {
    if (screen_ && screen_->isVisible())
        SnackBar::show(screen_, text);
}

void CartController::addToCart(const CatalogProduct& product, std::optional<double> quantity) {
    if (!screen_)
        return;
    QPointer<SellScreen> screen = screen_;
    // A reference to the controller's own copy. A catalogue reload under a dialog only marks that
    // copy stale, so the steps go on with the data they began with until catalog() is called
    // again.
    const CartCatalog& known = catalog();
    // The steps run before this method returns, which is why the callbacks may capture its locals
    // by reference.
    AddToCartSteps steps;
    steps.askWeighedQuantity = [&](const CatalogProduct& p) -> std::optional<double> {
        QString unit;
        if (!p.variants.empty() && p.variants.front().uomId) {
            const auto it = known.unitMeta.find(*p.variants.front().uomId);
            if (it != known.unitMeta.end())
                unit = it->second.abbreviation;
        }
        return askWeighedQuantity(screen, QString::fromStdString(p.name), unit);
    };
    steps.pickOptions = [&](const QString& name, const std::vector<Json>& groups) {
        return showOptionPicker(screen, name, groups);
    };
    steps.askSerialNumber = [&](const CatalogProduct& p) {
        return askSerialNumber(screen, QString::fromStdString(p.name));
    };
    steps.message = [this](const QString& text) { showMessage(text); };
    steps.screenGone = [this] { return screenGone(); };
    // The cart is changed in one step at the end, so a screen closed under a dialog keeps it.
    Cart cart = state_.cart;
    // The screen is checked once more after a successful add, so nothing is stored or scheduled
    // for one that has closed.
    if (!mw::addToCart(cart, product, quantity, known, steps) || screenGone())
        return;
    state_.cart = std::move(cart);
    cartChanged();
}

void CartController::lookupBarcode(const QString& text) {
    if (!screen_)
        return;
    const BarcodeMatch match = matchBarcode(text, state_.catalog, &state_.barcodes);
    QLineEdit* field = screen_->searchField();
    switch (match.kind) {
        case BarcodeMatch::Kind::Nothing:
            return;
        case BarcodeMatch::Kind::Add: {
            // A copy: the catalogue may reload while a dialog of the add is open.
            const CatalogProduct product = *match.product;
            // Cleared before the add, whose dialogs may stay open for a while, so the next scan
            // does not land behind this code.
            if (field)
                field->clear();
            addToCart(product, match.quantity);
            break;
        }
        case BarcodeMatch::Kind::NotFound:
            // Selected, so the next scan replaces the code instead of being appended to it.
            if (field)
                field->selectAll();
            showMessage(match.message);
            break;
        case BarcodeMatch::Kind::Several:
            // The typed text stays as it is, neither cleared nor selected, and no message is
            // shown.
            break;
    }
    // Tested again because the screen may have gone while a dialog of the add was open; field is
    // not used without it.
    if (screen_ && field)
        field->setFocus(Qt::OtherFocusReason);
}

void CartController::cartChanged() {
    // A cart emptied line by line is a sale given up: its discount and split payments go with
    // it, so they never come off the next sale unseen.
    if (state_.cart.empty()) {
        // Done before the calls below, so the save and the price check they ask for start from the
        // cleared values. Removing the only line of a sale with a discount of 50 leaves a discount
        // of 0.
        state_.saleDiscount = 0;
        state_.splitPayments.clear();
    }
    bill_.scheduleTabSave();
    schedulePreview();
    state_.updateCart();
}

void CartController::schedulePreview() {
    preview_->schedule();
}

bool CartController::ensureCurrentPreview() {
    // The result is kept before updateCart() runs, and the state is updated even when the check
    // failed.
    const bool current = preview_->ensureCurrentPreview();
    state_.updateCart();
    return current;
}

const QString& CartController::previewFailure() const {
    return preview_->failure();
}

bool CartController::isPreviewCurrent() const {
    return preview_->isCurrent();
}

SaleTotals CartController::totals() const {
    // The last figures are passed along with whether they still match the cart, so saleTotals()
    // can tell current ones from outdated ones.
    return saleTotals(preview_->preview(), preview_->isCurrent());
}

void CartController::stepLineQuantity(int index, double step) {
    if (index < 0 || index >= static_cast<int>(state_.cart.size()))
        return;
    // step carries its sign: with a quantity of 3, a step of -1 asks for 2.
    setLineQuantity(state_.cart, static_cast<std::size_t>(index), state_.cart[index].quantity + step);
    cartChanged();
}

void CartController::editLineQuantity(int index) {
    if (index < 0 || index >= static_cast<int>(state_.cart.size()))
        return;
    // A copy, because a reference into the cart would dangle if its lines changed while the dialog
    // is open.
    const CartLine line = state_.cart[index];
    const auto typed = askLineQuantity(screen_, QString::fromStdString(line.name), line.quantity);
    if (!typed || screenGone())
        return;
    // The cart may have changed under the dialog: find the line again.
    if (index >= static_cast<int>(state_.cart.size()) || state_.cart[index].variantId != line.variantId)
        return;
    setLineQuantity(state_.cart, static_cast<std::size_t>(index), *typed);
    cartChanged();
}

void CartController::editLineNote(int index) {
    if (!kitchenNote || index < 0 || index >= static_cast<int>(state_.cart.size()))
        return;
    // Copied for the same reason as in editLineQuantity(), and its variant identifies the line
    // afterwards.
    const CartLine line = state_.cart[index];
    const auto typed = kitchenNote(screen_, QString::fromStdString(line.name),
                                   QString::fromStdString(line.note.value_or(std::string())));
    // The index is tested before the cart is read with it, as the cart may have become shorter
    // under the dialog.
    if (!typed || screenGone() || index >= static_cast<int>(state_.cart.size()) ||
        state_.cart[index].variantId != line.variantId)
        return;
    // " no onions " is stored as "no onions"; an answer of blanks alone removes the note, whereas
    // cancelling keeps it.
    const std::string note = typed->trimmed().toStdString();
    state_.cart[index].note = note.empty() ? std::nullopt : std::optional<std::string>(note);
    cartChanged();
}

void CartController::removeLine(int index) {
    if (index < 0 || index >= static_cast<int>(state_.cart.size()))
        return;
    // Later lines move down by one, so an index taken before this call may now mean another line.
    state_.cart.erase(state_.cart.begin() + index);
    cartChanged();
}

}  // namespace mw
