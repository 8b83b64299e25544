/*
 * Finds the shop picture by the signed-in user's tenant id, in the app's picture store.
 */
#include "documents/ShopLogo.h"

#include "app/state/AppState.h"
#include "app/state/PictureStore.h"

namespace mw {

std::optional<QByteArray> shopLogoFor(AppState& state) {
    const std::optional<std::int64_t> tenant = state.user().tenantId();
    if (!tenant)
        return std::nullopt;
    PictureStore& pictures = PictureStore::of(state);
    // Must come before the lookup, which would otherwise miss pictures not loaded yet.
    pictures.loadNow(QStringLiteral("shop"));
    return pictures.pictureFor(QStringLiteral("shop"), *tenant);
}

std::optional<QByteArray> currentShopLogo() {
    AppState* state = AppState::instanceOrNull();
    return state ? shopLogoFor(*state) : std::nullopt;
}

}  // namespace mw
