#include "output/printer/Spooler.h"

#include "output/printer/PrintError.h"

#include <cups/cups.h>

#include <algorithm>

namespace mw {

namespace {

const char* const kDocumentName = "Shop receipt";

QString openFailure(const QString& name) {
    return QStringLiteral("Windows cannot open the printer \"") + name +
           QStringLiteral("\". Check that it is installed and switched on.");
}

QString refused(const QString& name) {
    return QStringLiteral("The printer \"") + name + QStringLiteral("\" did not accept the job.");
}

// One connection to the print server for the length of a job.
struct Connection {
    http_t* http = nullptr;
    Connection() : http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr)) {}
    ~Connection() {
        if (http) httpClose(http);
    }
};

}  // namespace

QStringList listWindowsPrinters() {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i)
        if (dests[i].name && !dests[i].instance) names.append(QString::fromUtf8(dests[i].name));
    cupsFreeDests(count, dests);
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    return names;
}

void sendRawToSpooler(const QString& name, const QByteArray& job) {
    const QByteArray queue = name.toUtf8();
    Connection connection;
    cups_dest_t* dest = connection.http ? cupsGetNamedDest(connection.http, queue.constData(), nullptr) : nullptr;
    if (!dest) throw PrintError(openFailure(name));
    cupsFreeDests(1, dest);

    const int jobId = cupsCreateJob(connection.http, queue.constData(), kDocumentName, 0, nullptr);
    if (jobId <= 0) throw PrintError(refused(name));
    const auto cancel = [&] { cupsCancelJob2(connection.http, queue.constData(), jobId, 0); };

    if (cupsStartDocument(connection.http, queue.constData(), jobId, kDocumentName, CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        cancel();
        throw PrintError(refused(name));
    }
    const bool written = job.isEmpty() || cupsWriteRequestData(connection.http, job.constData(),
                                                               static_cast<size_t>(job.size())) == HTTP_STATUS_CONTINUE;
    const ipp_status_t finished = cupsFinishDocument(connection.http, queue.constData());
    if (!written) {
        cancel();
        throw PrintError(QStringLiteral("Sending to \"") + name + QStringLiteral("\" failed after 0 of ") +
                         QString::number(job.size()) + QStringLiteral(" bytes."));
    }
    if (finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
        cancel();
        throw PrintError(refused(name));
    }
}

}  // namespace mw
