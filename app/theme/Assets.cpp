/*
 * Resolves asset paths through AssetFolder and loads the logo by way of Qt's application-wide
 * pixmap cache.
 */
#include "app/theme/Assets.h"

#include "output/assets/AssetFolder.h"

#include <QPixmapCache>

namespace mw {

QString Assets::folder() {
    return AssetFolder::path();
}

QString Assets::path(const QString& relative) {
    return AssetFolder::file(relative);
}

QPixmap Assets::logo() {
    const QString file = path(QStringLiteral("branding/logo.png"));
    QPixmap pixmap;
    if (!QPixmapCache::find(file, &pixmap)) {
        // A failed load is not cached, so the next call tries the file again.
        if (pixmap.load(file))
            QPixmapCache::insert(file, pixmap);
    }
    return pixmap;
}

}  // namespace mw
