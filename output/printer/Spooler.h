#pragma once
// The system's print queue: the installed printers by name, and one raw job handed over whole.
// On this platform the queue is CUPS, reached through libcups (never through a shell).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mw {

// Installed printer names, sorted by their lower-case forms; empty when the queue cannot be asked.
QStringList listWindowsPrinters();

// Hands the job to the named queue as the raw document "Shop receipt"; throws PrintError.
// A job created on the queue is cancelled again when a later step fails.
void sendRawToSpooler(const QString& name, const QByteArray& job);

}  // namespace mw
