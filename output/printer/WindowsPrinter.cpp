/*
 * Passes a job's bytes unchanged to the named queue; a PrintError raised there reaches the caller.
 */
#include "output/printer/WindowsPrinter.h"

#include "output/printer/Spooler.h"

namespace mw {

void WindowsPrinter::send(const QByteArray& job) {
    sendRawToSpooler(name_, job);
}

}  // namespace mw
