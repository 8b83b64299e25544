#pragma once
// One entry of the navigation: its group heading, icon, label and the permission that gates it.
#include "app/frame/NavIcons.h"

#include <QString>

#include <optional>

namespace mw {

struct NavSection {
    std::optional<QString> groupCaption;  // English source text, on the first entry of a group
    NavIcons::Icon icon = NavIcons::Dashboard;
    QString key;    // the English label: what openSection and the screen registry go by
    QString label;  // the label in the interface language of the moment the list was made
    std::optional<QString> permission;
};

}  // namespace mw
