#pragma once
// The system's print queue: the installed printers by name, and one job handed over whole.
// On this platform the queue is CUPS, reached through libcups (never through a shell).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mw {

// What the queue is told the document is: raw printer bytes pass to the printer untouched,
// a PDF is printed by the queue's own driver.
enum class SpoolFormat { raw, pdf };

// Installed printer names, sorted by their lower-case forms; empty when the queue cannot be asked.
QStringList listWindowsPrinters();

// Hands the document to the named queue as one job under the given title, or throws PrintError:
// "Windows cannot open the printer …" when the queue is unknown or unreachable, "… did not
// accept the job." when it refuses the job, "Sending to … failed after N of M bytes." when the
// bytes stop part-way. A job already made on the queue is cancelled when a later step fails.
void sendToSpooler(const QString& name, const QByteArray& document, SpoolFormat format, const QString& title);

// A receipt printer's job: the raw bytes as the document "Shop receipt".
void sendRawToSpooler(const QString& name, const QByteArray& job);

}  // namespace mw
