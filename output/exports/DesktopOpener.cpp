/*
 * Sends both ways of opening an export through DesktopOpener::open(), where a handler, if one is
 * set, takes the place of the desktop.
 */
#include "output/exports/DesktopOpener.h"

#include <QDesktopServices>
#include <QFileInfo>

#include <utility>

namespace mw {

namespace {

DesktopOpener::Handler& handler() {
    static DesktopOpener::Handler current;
    return current;
}

}  // namespace

DesktopOpener::Handler DesktopOpener::setHandler(Handler next) {
    // Hands back the previous handler so that it can be restored; setting an empty one brings the
    // desktop back.
    return std::exchange(handler(), std::move(next));
}

bool DesktopOpener::open(const QUrl& url) {
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

bool openExportedFile(const QString& path) {
    return DesktopOpener::open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool showInExplorer(const QString& path) {
    return DesktopOpener::open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

}  // namespace mw
