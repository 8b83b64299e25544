#pragma once
// The reports' kept sums of a shop whose sums must be built afresh (a shop with years of trade
// from before they were kept, or after a change to old sales): built on a worker with a
// connection of its own, so the window never waits for them, while the screen that asked
// shows how far the work is. One build at a time: whoever asks meanwhile hears the same one.
#include "app/client/ApiClient.h"

#include <QObject>

#include <functional>

namespace mw {

class ReportSums {
  public:
    using Progress = std::function<void(double done)>;  // 0 to 1
    using Ready = std::function<void()>;

    // Whether the caller must wait before asking for a report; when it must, the build runs
    // (or is already running) and progress, then ready, are called on the window's thread
    // while owner exists. ready comes whatever the build ended with: a report asked for then
    // answers as it always did (it builds what is still missing itself). Without an
    // in-process backend, or when the sums are ready, answers false and calls nothing.
    static bool prepare(QObject* owner, ApiClient& api, Progress progress, Ready ready);
    // Whether a build is running now.
    static bool building();
};

}  // namespace mw
