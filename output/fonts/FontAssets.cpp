/*
 * Finds the bundled font files and adds them to Qt's application font database. Both register
 * functions load on their first call and afterwards return the remembered families. No font id is
 * kept, so these fonts stay registered.
 */
#include "output/fonts/FontAssets.h"

#include "output/assets/AssetFolder.h"

#include <QFontDatabase>
#include <QMutex>
#include <QMutexLocker>

namespace mw {

QString FontAssets::path(const QString& baseName) {
    return AssetFolder::file(QStringLiteral("fonts/") + baseName + QStringLiteral(".ttf"));
}

const QStringList& FontAssets::scriptFontNames() {
    static const QStringList names{QStringLiteral("NotoNaskhArabic-Regular"),
                                   QStringLiteral("NotoSansDevanagari-Regular"),
                                   QStringLiteral("NotoSansBengali-Regular")};
    return names;
}

QStringList FontAssets::registerScriptFonts() {
    static QMutex mutex;
    static bool done = false;
    static QStringList families;
    QMutexLocker lock(&mutex);
    if (done)
        return families;
    // Set before loading, so a font that fails is not tried again by later calls.
    done = true;
    for (const QString& name : scriptFontNames()) {
        const int id = QFontDatabase::addApplicationFont(path(name));
        // A file that is missing or no font gives -1, so the result can be shorter than
        // scriptFontNames().
        if (id < 0)
            continue;
        const QStringList loaded = QFontDatabase::applicationFontFamilies(id);
        if (!loaded.isEmpty())
            families << loaded.first();
    }
    return families;
}

QString FontAssets::registerReceiptFont() {
    // The initialiser of a local static runs once, even when several threads arrive together.
    static const QString family = [] {
        for (const char* name : {"LiberationSans-Regular", "LiberationSans-Bold"})
            QFontDatabase::addApplicationFont(path(QString::fromLatin1(name)));
        return QStringLiteral("Liberation Sans");
    }();
    return family;
}

}  // namespace mw
