/*
 * Lists the CUPS queues and hands one document to a queue as one job. A send runs in a fixed order
 * on a single connection: look the queue up, create the job, start the document, write it in
 * pieces, finish it. Each step needs the one before it, and a failed step ends the send with a
 * PrintError. Once the job exists, a failure cancels it first, so no partial job is left waiting
 * on purpose.
 */
#include "output/printer/Spooler.h"

#include "i18n/Translation.h"
#include "output/printer/PrintError.h"

#include <cups/cups.h>

#include <algorithm>

namespace mw {

namespace {

// The bytes go in pieces so that a job the queue stops taking can say how much of it went.
constexpr qsizetype kPieceBytes = 64 * 1024;
// Limits only the connecting, to 30 seconds; the writes that follow are not covered by it.
constexpr int kConnectTimeoutMs = 30000;

QString openFailure(const QString& name) {
    return mw::tr("Windows cannot open the printer \"{name}\". Check that it is installed and switched on.",
                  {{"name", name.toStdString()}});
}

QString refused(const QString& name) {
    return mw::tr("The printer \"{name}\" did not accept the job.", {{"name", name.toStdString()}});
}

QString stoppedPartWay(const QString& name, qsizetype written, qsizetype length) {
    return mw::tr("Sending to \"{name}\" failed after {written} of {length} bytes.",
                  {{"name", name.toStdString()}, {"written", written}, {"length", length}});
}

const char* mimeTypeOf(SpoolFormat format) {
    return format == SpoolFormat::pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
}

// One connection to the print server, closed when it goes out of scope.
class Connection {
  public:
    // Server, port and encryption come from the CUPS client settings. A failed connect leaves a
    // null handle instead of throwing, so whoever calls get() must check it.
    Connection()
        : http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             kConnectTimeoutMs, nullptr)) {}
    ~Connection() {
        if (http_)
            httpClose(http_);
    }
    // A copy would close the same handle twice.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    http_t* get() const { return http_; }

  private:
    http_t* http_;
};

// A request that failed part-way can leave its connection unusable, so the cancel goes on a
// connection of its own.
void cancelJob(const QByteArray& queue, int jobId) {
    Connection connection;
    // The outcome is ignored, since the caller is about to throw the error that matters. The
    // closing 0 cancels the job without purging it.
    if (connection.get())
        cupsCancelJob2(connection.get(), queue.constData(), jobId, 0);
}

}  // namespace

QStringList listWindowsPrinters() {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    // A destination with an instance is a saved set of options for a queue that is listed anyway,
    // so taking it too would repeat the name.
    for (int i = 0; i < count; ++i)
        if (dests[i].name && !dests[i].instance)
            names.append(QString::fromUtf8(dests[i].name));
    cupsFreeDests(count, dests);
    // Names that differ only in case compare as equal, and the stable sort keeps them in the order
    // CUPS gave.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    return names;
}

void sendToSpooler(const QString& name, const QByteArray& document, SpoolFormat format,
                   const QString& title) {
    // Both byte arrays are named locals because the CUPS calls below use pointers into them.
    const QByteArray queue = name.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    Connection connection;
    http_t* http = connection.get();
    // The lookup only proves that the queue exists; the later calls go by name, so the record is
    // freed at once.
    cups_dest_t* dest = http ? cupsGetNamedDest(http, queue.constData(), nullptr) : nullptr;
    if (!dest)
        throw PrintError(openFailure(name));
    cupsFreeDests(1, dest);

    // CUPS gives 0 on failure. There is no job yet, so nothing has to be cancelled.
    const int jobId = cupsCreateJob(http, queue.constData(), jobTitle.constData(), 0, nullptr);
    if (jobId <= 0)
        throw PrintError(refused(name));

    // The 1 marks this as the job's last document, so the queue waits for no more.
    if (cupsStartDocument(http, queue.constData(), jobId, jobTitle.constData(), mimeTypeOf(format), 1) !=
        HTTP_STATUS_CONTINUE) {
        cancelJob(queue, jobId);
        throw PrintError(refused(name));
    }
    qsizetype written = 0;
    // An empty document skips the loop and still passes the length check, so it is finished as an
    // empty job.
    while (written < document.size()) {
        const qsizetype piece = std::min(kPieceBytes, document.size() - written);
        if (cupsWriteRequestData(http, document.constData() + written, static_cast<size_t>(piece)) !=
            HTTP_STATUS_CONTINUE)
            break;
        // Counts only pieces that were taken. A job of 150000 bytes goes as 65536, 65536 and
        // 18928; if the third fails, the message says 131072 of 150000.
        written += piece;
    }
    if (written != document.size()) {
        cancelJob(queue, jobId);
        throw PrintError(stoppedPartWay(name, written, document.size()));
    }
    // The queue takes the job only once the finished document is confirmed.
    if (cupsFinishDocument(http, queue.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        // Statuses up to the one compared are the successful ones in IPP; higher values are
        // errors.
        cancelJob(queue, jobId);
        throw PrintError(refused(name));
    }
}

void sendRawToSpooler(const QString& name, const QByteArray& job) {
    sendToSpooler(name, job, SpoolFormat::raw, mw::tr("Shop receipt"));
}

}  // namespace mw
