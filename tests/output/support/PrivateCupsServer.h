#pragma once
// A CUPS server of the test's own: cupsd started in the foreground with its configuration,
// spool and logs in a temporary folder, listening on a free port of 127.0.0.1, and stopped
// (its folder removed) when the object goes. Nothing of the machine's own CUPS is touched.
// When the server cannot start, running() is false and failure() says why, so that a test can
// fail with the reason instead of passing without a server.
#include <string>
#include <vector>

#include <sys/types.h>

namespace mw::testing {

class PrivateCupsServer {
  public:
    struct Job {
        int id = 0;
        std::string title;
        std::string format;
        int state = 0;  // ipp_jstate_t
    };

    // extraConfig: lines appended to cupsd.conf.
    explicit PrivateCupsServer(const std::string& extraConfig = {});
    ~PrivateCupsServer();
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    bool running() const { return pid_ > 0 && failure_.empty(); }
    const std::string& failure() const { return failure_; }
    int port() const { return port_; }

    // Points this process's CUPS client calls (thread-local in libcups) at the server.
    void useForThisThread() const;

    // Adds a queue without a driver, so jobs reach the device as they were sent. Returns an
    // empty text or the server's reason.
    std::string addRawQueue(const std::string& name, const std::string& deviceUri,
                            bool accepting = true) const;

    // Makes the queue the server's default printer.
    std::string setDefault(const std::string& name) const;

    // Every job of a queue, finished or not.
    std::vector<Job> jobs(const std::string& queue) const;
    // Waits until the job reaches a finished state (completed, cancelled, aborted); its last state.
    int waitForJobEnd(const std::string& queue, int jobId, int timeoutMs = 30000) const;

    std::string errorLogTail() const;

  private:
    bool start(const std::string& extraConfig);
    void stop();

    std::string dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string failure_;
};

}  // namespace mw::testing
