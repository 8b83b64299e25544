#pragma once
// The folder of the program's assets ("branding/", "manual/", "fonts/"): the folder "assets"
// beside the executable, or the folder MIRROWEN_ASSETS_DIR names (tests, developer tools).
#include <QString>

namespace mw {

class AssetFolder {
  public:
    static QString path();
    // The full path of an asset given relative to the folder ("fonts/NotoSans-Regular.ttf").
    static QString file(const QString& relative);
};

}  // namespace mw
