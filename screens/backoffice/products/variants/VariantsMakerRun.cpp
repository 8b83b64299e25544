#include "screens/backoffice/products/variants/VariantsMakerRun.h"

#include "app/i18n/Translation.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"

#include <QTimer>

namespace mw {

VariantsMakerRun::VariantsMakerRun(VariantsPlan plan, const QString& barcodeStart, QObject* owner)
    : QObject(owner),
      plan_(std::move(plan)),
      user_(AppState::instance().userId()),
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
    if (AppState::instance().userId() != user_) {
        emit failed(mw::tr("Signed out: the remaining items were not made."));
        deleteLater();
        return;
    }
    try {
        ApiClient& api = AppState::instance().api();
        const Json made = api.post(
            "/products", VariantsMakerScreenState::productBody(plan_, plan_.pairs[next_], barcodeStart_));
        if (plan_.opening > 0)
            api.post("/stock/adjust", VariantsMakerScreenState::openingStockBody(plan_, made));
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
