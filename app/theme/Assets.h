#pragma once
// The program's assets ("branding/", "manual/", "fonts/"), which stand in the folder "assets"
// beside the executable; MIRROWEN_ASSETS_DIR names another folder (tests).
#include <QPixmap>
#include <QString>

namespace mw {

class Assets {
  public:
    static QString folder();
    // The full path of an asset, given relative to the assets folder ("branding/logo.png").
    static QString path(const QString& relative);
    // The logo picture; a null pixmap when it cannot be loaded.
    static QPixmap logo();
};

}  // namespace mw
