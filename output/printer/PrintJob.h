#pragma once
// A print job made and ready to go: its bytes and where they go. Making it (documents, fonts,
// pictures) belongs on the window's thread; sending it only touches the target, so it may run
// on a worker.
#include "output/printer/PrintTarget.h"

#include <QByteArray>

#include <memory>

namespace mw {

struct PrintJob {
    std::shared_ptr<PrintTarget> target;
    QByteArray bytes;

    // Throws PrintError as the target does.
    void send() const { target->send(bytes); }
};

}  // namespace mw
