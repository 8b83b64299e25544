#include "app/theme/Assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmapCache>

namespace mw {

QString Assets::folder() {
    const QString overridden = qEnvironmentVariable("MIRROWEN_ASSETS_DIR");
    if (!overridden.isEmpty()) return overridden;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets"));
}

QString Assets::path(const QString& relative) {
    return QDir(folder()).filePath(relative);
}

QPixmap Assets::logo() {
    const QString file = path(QStringLiteral("branding/logo.png"));
    QPixmap pixmap;
    if (!QPixmapCache::find(file, &pixmap)) {
        if (pixmap.load(file)) QPixmapCache::insert(file, pixmap);
    }
    return pixmap;
}

}  // namespace mw
