#pragma once
// What the settings page holds between its load and "Save changes": the texts it loaded, the
// region settings, the chosen business type and the pending logo change.
#include "app/widgets/pictures/PictureEdit.h"
#include "screens/settings/hub/RegionSettings.h"

#include <QString>

namespace mw {

struct SettingsScreenState {
    QString name;  // the shop name as loaded: a save that changes it is a rename
    QString address;
    QString taxNumber;
    QString header;
    QString footer;
    QString businessType = QStringLiteral("general");
    RegionSettings region;
    PictureEdit logoEdit;
};

}  // namespace mw
