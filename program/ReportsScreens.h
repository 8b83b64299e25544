#pragma once
// Gives the frame the report screens ("Dashboard", "Reports").
namespace mw {

void registerReportsScreens();

}  // namespace mw
