#pragma once
// The shop's picture as the PDF documents draw it.
#include <QByteArray>

#include <optional>

namespace mw {

class AppState;

// The signed-in user's shop picture as stored, or none (no shop known, no picture). The shop
// pictures are fetched first when the picture store has not got them yet, so a document made
// right after sign-in carries the logo too.
std::optional<QByteArray> shopLogoFor(AppState& state);
// The same for the app's state; none before one is made.
std::optional<QByteArray> currentShopLogo();

}  // namespace mw
