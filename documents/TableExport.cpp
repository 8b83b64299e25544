/*
 * Writes a table to a file in the chosen format and tells the user where it went. Both entry
 * points fill a job with copies of the table and pass it to one common start, which adds the
 * language, money format and time before a worker builds and writes the file. The worker returns
 * only the path; the notice is put together from that path and from the format and row count kept
 * aside.
 */
#include "documents/TableExport.h"

#include "app/jobs/JobRunner.h"
#include "app/widgets/feedback/SnackBar.h"
#include "documents/ExportFormatDialog.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "output/exports/DesktopOpener.h"
#include "output/exports/ExportFolder.h"
#include "output/exports/TableDocument.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QPointer>

#include <exception>

namespace mw {

namespace {

constexpr int savedNoticeMs = 8000;
constexpr int failedNoticeMs = 4000;

// What the worker needs, taken on the window's thread: the interface's direction, the shop's
// money format and the time that names the file.
struct TableExportJob {
    QStringList headers;
    QString fileStem;
    ExportRows rows;
    QString title;
    QString format;
    TablePdfLook look;
    QDateTime startedAt;

    // Runs on the worker: the file's bytes, written; the path it went to.
    QString write() const {
        // The same format value goes into the file's path and selects the document's kind, so the
        // two cannot disagree.
        const QString path = ExportFolder::filePath(ExportFolder::make(), fileStem, format, startedAt);
        writeExportFile(path, tableDocument(format, headers, rows, title, look));
        return path;
    }
};

QString savedText(qsizetype rows, const QString& path) {
    // The count picks the wording: 1 gives "Saved 1 row to …", 5 gives "Saved 5 rows to …". The
    // path is shown with the platform's own separators.
    return mw::trCount(static_cast<long long>(rows), "Saved {n} row to {path}", "Saved {n} rows to {path}",
                       {{"path", QDir::toNativeSeparators(path).toStdString()}});
}

// A CSV is shown in its folder; the other formats open in their program.
SnackBar::Notice savedNotice(const QString& format, qsizetype rowCount, const QString& path) {
    if (format == QStringLiteral("csv"))
        return {savedText(rowCount, path), savedNoticeMs, mw::tr("Show"), [path] { showInExplorer(path); }};
    // The "verb" context keeps this apart from the "Open" that describes a till: in Spanish it
    // gives "Abrir", not "Abierta".
    return {savedText(rowCount, path), savedNoticeMs, mw::trIn("verb", "Open"),
            [path] { openExportedFile(path); }};
}

SnackBar::Notice failedNotice(const std::exception& e) {
    return {mw::tr("Could not save the file") + QStringLiteral(": ") + QString::fromUtf8(e.what()),
            failedNoticeMs,
            QString(),
            {}};
}

void startExport(QAbstractButton* button, TableExportJob job) {
    // Replaces the empty texts both callers leave in the look, here and not in write(), because
    // the current language and money format belong to the window's thread.
    job.look.texts = DocumentTexts{languageByCode(currentLanguageCode()).rightToLeft, MoneyFormat::current()};
    job.startedAt = QDateTime::currentDateTime();
    // Format and row count are read before the job is moved into the worker's function; after the
    // move its strings and rows could no longer be relied on.
    const QString format = job.format;
    const auto rowCount = static_cast<qsizetype>(job.rows.size());
    std::function<QString()> work = [job = std::move(job)] { return job.write(); };
    JobRunner::runFrom<QString>(button, std::move(work),
                                [button, format, rowCount](const JobRunner::Outcome<QString>& outcome) {
                                    SnackBar& notices = SnackBar::of(button);
                                    try {
                                        // When the write failed, get() throws before anything is
                                        // queued, so one export gives either the saved notice or
                                        // the failed one.
                                        notices.enqueue(savedNotice(format, rowCount, outcome.get()));
                                    } catch (const std::exception& e) {
                                        notices.enqueue(failedNotice(e));
                                    }
                                });
}

}  // namespace

void exportCsv(QAbstractButton* button, const QStringList& headers, const QString& fileStem,
               const ExportRows& rows) {
    if (!button || !button->isEnabled())
        return;
    startExport(button,
                TableExportJob{headers, fileStem, rows, QString(), QStringLiteral("csv"), {}, QDateTime()});
}

void exportTable(QAbstractButton* button, const QStringList& headers, const QString& fileStem,
                 const ExportRows& rows, const QString& title, const MoneyColumns& moneyColumns) {
    if (!button || !button->isEnabled())
        return;
    // The button can be destroyed or disabled while the format is being chosen, so both are
    // checked again afterwards. An empty format means nothing was chosen and ends the export
    // without a notice.
    const QPointer<QAbstractButton> guard(button);
    const QString format = chooseExportFormat(button);
    if (format.isEmpty() || !guard || !guard->isEnabled())
        return;
    startExport(button,
                TableExportJob{headers, fileStem, rows, title, format, {{}, moneyColumns}, QDateTime()});
}

}  // namespace mw
