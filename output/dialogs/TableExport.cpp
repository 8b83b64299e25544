/*
 * Writes a table to a file in the exports folder and reports the outcome in the window's SnackBar.
 * exportTable() asks for a format first and hands CSV to writeCsv(), which exportCsv() uses
 * directly. Exceptions derived from std::exception while the file is made end as a failure notice.
 */
#include "output/dialogs/TableExport.h"

#include "app/i18n/Translation.h"
#include "app/widgets/SnackBar.h"
#include "output/dialogs/ExportFormatDialog.h"
#include "output/exports/DesktopOpener.h"
#include "output/exports/ExportFolder.h"
#include "output/exports/TableDocument.h"

#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace mw {

namespace {

constexpr int savedNoticeMs = 8000;
constexpr int failedNoticeMs = 4000;

QString savedPath(const QString& stem, const QString& format) {
    return ExportFolder::filePath(ExportFolder::make(), stem, format, QDateTime::currentDateTime());
}

// The pointer turns null when the SnackBar is destroyed, and the notice is then dropped.
void notify(const QPointer<SnackBar>& notices, SnackBar::Notice notice) {
    if (notices)
        notices->enqueue(std::move(notice));
}

// The row count picks singular or plural. Only the shown path gets native separators; the notice's
// button keeps the path as it was built.
QString savedText(std::size_t rows, const QString& path) {
    return mw::trCount(static_cast<long long>(rows), "Saved {n} row to {path}", "Saved {n} rows to {path}",
                       {{"path", QDir::toNativeSeparators(path).toStdString()}});
}

void notifyFailed(const QPointer<SnackBar>& notices, const std::exception& e) {
    notify(notices, {mw::tr("Could not save the file") + QStringLiteral(": ") + QString::fromUtf8(e.what()),
                     failedNoticeMs,
                     QString(),
                     {}});
}

void writeCsv(const QPointer<SnackBar>& notices, const QStringList& headers, const QString& fileStem,
              const ExportRows& rows) {
    // Naming, building and writing all sit inside the try, so a failure in any of them is
    // reported, and the success notice comes only after the write has returned.
    try {
        const QString path = savedPath(fileStem, QStringLiteral("csv"));
        writeExportFile(path, tableDocument(QStringLiteral("csv"), headers, rows, QString()));
        // The path is captured by value, because the button can be pressed long after this
        // function has returned.
        notify(notices, {savedText(rows.size(), path), savedNoticeMs, mw::tr("Show"),
                         [path] { showInExplorer(path); }});
    } catch (const std::exception& e) {
        notifyFailed(notices, e);
    }
}

}  // namespace

void exportCsv(QWidget* context, const QStringList& headers, const QString& fileStem, const ExportRows& rows) {
    if (!context)
        return;
    writeCsv(QPointer<SnackBar>(&SnackBar::of(context)), headers, fileStem, rows);
}

void exportTable(QWidget* context, const QStringList& headers, const QString& fileStem, const ExportRows& rows,
                 const QString& title) {
    if (!context)
        return;
    // The window's notice area is taken now, so the notice still shows if the screen goes.
    const QPointer<SnackBar> notices(&SnackBar::of(context));
    // The screen may be destroyed while the format is being chosen, so it is tracked here and
    // checked again afterwards.
    const QPointer<QWidget> screen(context);
    const QString format = chooseExportFormat(context);
    // An empty format means there is nothing to export, and no notice is shown.
    if (format.isEmpty() || !screen)
        return;
    // CSV leaves here because its button shows the file in its folder, whereas the other formats
    // get one that opens the file.
    if (format == QStringLiteral("csv")) {
        writeCsv(notices, headers, fileStem, rows);
        return;
    }
    try {
        const QString path = savedPath(fileStem, format);
        writeExportFile(path, tableDocument(format, headers, rows, title));
        notify(notices, {savedText(rows.size(), path), savedNoticeMs, mw::tr("Open"),
                         [path] { openExportedFile(path); }});
    } catch (const std::exception& e) {
        notifyFailed(notices, e);
    }
}

}  // namespace mw
