#include "screens/backoffice/products/variants/VariantsMakerRun.h"

#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "i18n/Translation.h"

#include <QTimer>

namespace mw {

VariantsMakerRun::VariantsMakerRun(VariantsPlan plan, const QString& barcodeStart, QObject* owner)
    : QObject(owner),
      plan_(std::move(plan)),
      user_(AppState::instance().user().userId()),
      barcodeStart_(barcodeStart) {}

VariantsMakerRun* VariantsMakerRun::start(VariantsPlan plan, const QString& barcodeStart, QObject* owner) {
    auto* run = new VariantsMakerRun(std::move(plan), barcodeStart, owner);
    QTimer::singleShot(0, run, [run] { run->makeNext(); });
    return run;
}

void VariantsMakerRun::makeNext() {
    if (next_ >= plan_.pairs.size()) {
        emit finished();
        deleteLater();
        return;
    }
    QString failure;
    if (AppState::instance().user().userId() != user_) {
        emit failed(mw::tr("Signed out: the remaining items were not made."));
        deleteLater();
        return;
    }
    try {
        ApiClient& api = AppState::instance().api();
        MadeVariantItems& made = *plan_.made;
        std::optional<std::size_t> item = next_ < plan_.earlier.size() ? plan_.earlier[next_] : std::nullopt;
        if (!item) {
            const VariantPair& pair = plan_.pairs[next_];
            const Json reply =
                api.post("/products", VariantsMakerScreenState::productBody(plan_, pair, barcodeStart_));
            // Noted before its stock is booked: a refusal there must not make the product twice.
            made.push_back({VariantsMakerScreenState::itemName(plan_, pair),
                            VariantsMakerScreenState::firstVariantOf(reply), false});
            item = made.size() - 1;
        }
        // An item made earlier gets what its run did not finish: its opening stock.
        if (!made[*item].complete && plan_.opening > 0)
            api.post("/stock/adjust",
                     VariantsMakerScreenState::openingStockBody(plan_, made[*item].variantId));
        made[*item].complete = true;
    } catch (...) {
        failure = ScreenCall::errorText(std::current_exception());
    }
    // Listeners are the dialog's own slots, which catch what they raise; nothing reaches the loop.
    if (!failure.isEmpty()) {
        emit failed(failure);
        deleteLater();
        return;
    }
    ++next_;
    emit itemMade(static_cast<int>(next_));
    QTimer::singleShot(0, this, [this] { makeNext(); });
}

}  // namespace mw
