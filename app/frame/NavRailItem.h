#pragma once
// What the side rail and the bottom bar show of one entry.
#include "app/frame/NavIcons.h"

#include <QString>

#include <optional>

namespace mw {

struct NavRailItem {
    NavIcons::Icon icon = NavIcons::Dashboard;
    QString label;                        // English source text, shown through mw::tr
    std::optional<QString> groupCaption;  // English source text, shown through mw::tr
};

}  // namespace mw
