#include "output/printer/WindowsPrinter.h"

#include "output/printer/PrintError.h"

namespace mw {

// The print-queue layer is not part of this build yet.
void WindowsPrinter::send(const QByteArray&) {
    throw PrintError(QStringLiteral("Printing through the system's printers is not available yet."));
}

}  // namespace mw
