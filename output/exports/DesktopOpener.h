#pragma once
// Opening an exported file in the program the desktop associates with it, or its folder in
// the file manager. The path always travels as one URL argument, never through a shell.
#include <QString>
#include <QUrl>

#include <functional>

namespace mw {

class DesktopOpener {
  public:
    using Handler = std::function<bool(const QUrl&)>;
    // QDesktopServices::openUrl unless replaced (tests); gives the handler it replaced.
    static Handler setHandler(Handler handler);
    static bool open(const QUrl& url);
};

bool openExportedFile(const QString& path);
// Opens the folder that holds the file.
bool showInExplorer(const QString& path);

}  // namespace mw
