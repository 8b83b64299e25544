#pragma once
// Gives the frame the settings and staff screens ("Users", "Settings").
namespace mw {

void registerSettingsScreens();

}  // namespace mw
