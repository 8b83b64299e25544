#include "output/printer/NetworkPrinter.h"

#include "output/printer/PrintError.h"

namespace mw {

// The network layer is not part of this build yet.
void NetworkPrinter::send(const QByteArray&) {
    throw PrintError(QStringLiteral("Printing to network printers is not available yet."));
}

}  // namespace mw
