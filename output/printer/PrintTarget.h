#pragma once
// Where a print job goes: a printer of the system's print queue or one on the network.
#include <QByteArray>

namespace mw {

class PrintTarget {
  public:
    virtual ~PrintTarget() = default;
    // Delivers the whole job or throws PrintError; never a part job reported as sent.
    virtual void send(const QByteArray& job) = 0;
};

}  // namespace mw
