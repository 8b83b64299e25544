/*
 * Works out asset paths afresh on each call, without checking that they exist; the default folder
 * needs a QCoreApplication to be there already.
 */
#include "output/assets/AssetFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace mw {

QString AssetFolder::path() {
    const QString overridden = qEnvironmentVariable("MIRROWEN_ASSETS_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets"));
}

QString AssetFolder::file(const QString& relative) {
    return QDir(path()).filePath(relative);
}

}  // namespace mw
