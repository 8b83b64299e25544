/*
 * Runs a throwaway cupsd for one test and talks to it over IPP. start() checks the binaries, picks
 * the job user, makes the folder, writes both configuration files, spawns the server and polls
 * until it accepts a connection. The constructor calls stop() when a step fails, which ends the
 * process and removes the folder but leaves failure_ readable. Queue and job requests each open
 * their own connection to port_, so they do not depend on useForThisThread(). pid_ is -1 whenever
 * no child is left to reap.
 */
#include "output/support/PrivateCupsServer.h"

#include <cups/cups.h>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace mw::testing {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kCupsd = "/usr/sbin/cupsd";
const char* const kSocketBackend = "/usr/lib/cups/backend/socket";

// Binding with port 0 lets the kernel choose, and getsockname() reads the choice back. The
// descriptor is closed before returning because cupsd must bind the same number itself. Answers 0
// when a step fails.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    // A failed open leaves the stream in its failed state, so this one check covers it too.
    return bool(out);
}

// cupsd refuses to run its filters and backends as root; as root it hands them to "lp".
bool jobUser(std::string& user, std::string& groupName, std::string& failure) {
    if (::geteuid() == 0) {
        if (!::getpwnam("lp") || !::getgrnam("lp")) {
            failure = "cupsd runs as root here and needs the user and group \"lp\" for its jobs";
            return false;
        }
        user = groupName = "lp";
        return true;
    }
    const passwd* pw = ::getpwuid(::geteuid());
    const struct group* gr = ::getgrgid(::getegid());
    if (!pw || !gr) {
        failure = "the test's own user or group has no name";
        return false;
    }
    // Copied at once: getpwuid() and getgrgid() return storage that later lookups may overwrite.
    user = pw->pw_name;
    groupName = gr->gr_name;
    return true;
}

// Owns one client connection. get() is null when nothing answered within the timeout, so callers
// test it first; copying is off because the destructor closes the handle.
class Http {
  public:
    explicit Http(int port, int timeoutMs = 5000)
        : http_(httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, timeoutMs,
                             nullptr)) {}
    ~Http() {
        if (http_)
            httpClose(http_);
    }
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;
    http_t* get() const { return http_; }

  private:
    http_t* http_;
};

}  // namespace

// stop() does not touch failure_, so the reason survives the cleanup and running() answers false.
PrivateCupsServer::PrivateCupsServer(const std::string& extraConfig) {
    if (!start(extraConfig))
        stop();
}

PrivateCupsServer::~PrivateCupsServer() {
    stop();
}

bool PrivateCupsServer::start(const std::string& extraConfig) {
    if (::access(kCupsd, X_OK) != 0) {
        failure_ =
            std::string(kCupsd) + " is missing: install the Debian package cups-daemon (scripts/setup.sh)";
        return false;
    }
    if (::access(kSocketBackend, X_OK) != 0) {
        failure_ =
            std::string(kSocketBackend) + " is missing: install the Debian package cups (scripts/setup.sh)";
        return false;
    }
    std::string user, group;
    if (!jobUser(user, group, failure_))
        return false;

    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp() replaces the X's inside this string, and dir_ is
    // set only after it succeeds, so stop() never removes a folder that was not made.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mirrowen-cups.XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        failure_ = "cannot make a temporary folder for the server";
        return false;
    }
    dir_ = pattern;
    // The job user reads its spooled files below this folder.
    ::chmod(dir_.c_str(), 0755);
    const fs::path dir(dir_);
    std::error_code ec;
    // create_directories() makes parents as well, so "spool/tmp" yields both the RequestRoot and
    // the TempDir named below.
    for (const char* sub : {"spool/tmp", "cache", "state"})
        fs::create_directories(dir / sub, ec);

    port_ = freePort();
    std::ostringstream conf;
    // The open policy is needed because printerRequest() sends its administrative operations
    // without credentials. Browsing is off, so printers on the network stay out of the server's
    // list.
    conf << "Listen 127.0.0.1:" << port_ << "\n"
         << "LogLevel info\nBrowsing No\nBrowseLocalProtocols none\nWebInterface No\nDefaultAuthType None\n"
         << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
         << "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n"
         << extraConfig << "\n";
    // Every path is set explicitly to lie in dir_; a path left out would fall back to the one
    // built into cupsd.
    std::ostringstream files;
    files << "User " << user << "\nGroup " << group << "\nSystemGroup root\n"
          << "ServerRoot " << dir_ << "\nRequestRoot " << dir_ << "/spool\nTempDir " << dir_ << "/spool/tmp\n"
          << "CacheDir " << dir_ << "/cache\nStateDir " << dir_ << "/state\n"
          << "ErrorLog " << dir_ << "/error_log\nAccessLog " << dir_ << "/access_log\nPageLog " << dir_
          << "/page_log\n";
    if (!writeFile(dir / "cupsd.conf", conf.str()) || !writeFile(dir / "cups-files.conf", files.str())) {
        failure_ = "cannot write the server's configuration in " + dir_;
        return false;
    }

    const std::string confPath = dir_ + "/cupsd.conf";
    const std::string filesPath = dir_ + "/cups-files.conf";
    const std::string outPath = dir_ + "/cupsd.out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: descriptor 1 is opened on the file first, then 2 is made a copy of it, so
    // complaints printed before the error log exists land in cupsd.out.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // -f keeps cupsd in the foreground, so pid_ is the server itself; a daemonizing parent would
    // exit and look like a failed start. argv points into these strings, so args must not change
    // before the spawn.
    std::vector<std::string> args = {kCupsd, "-f", "-c", confPath, "-s", filesPath};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid_, kCupsd, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn() returns the error number instead of setting errno, and pid_ has no defined
    // value after a failure.
    if (spawned != 0) {
        pid_ = -1;
        failure_ = std::string("cannot start ") + kCupsd + ": " + std::strerror(spawned);
        return false;
    }

    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        int status = 0;
        // A match means the child has ended and is now reaped, so pid_ is cleared to keep stop()
        // from signalling a number the system may reuse. The status printed is the raw wait
        // status: exit code 1 reads as 256.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            std::ifstream out(outPath);
            std::string said((std::istreambuf_iterator<char>(out)), {});
            failure_ =
                "cupsd stopped at start (status " + std::to_string(status) + "): " + said + errorLogTail();
            return false;
        }
        // Accepting a connection is the sign of readiness; the temporary closes it again at once.
        if (Http(port_, 250).get())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    failure_ =
        "cupsd did not listen on 127.0.0.1:" + std::to_string(port_) + " within 20 s: " + errorLogTail();
    return false;
}

// Can run twice, after a failed start and again from the destructor: the second call finds pid_ at
// -1 and no folder left. The process ends before the folder goes, so cupsd is not writing there
// during removal.
void PrivateCupsServer::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) != pid_) {
            if (Clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
    }
    if (!dir_.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
}

void PrivateCupsServer::useForThisThread() const {
    const std::string address = "127.0.0.1:" + std::to_string(port_);
    cupsSetServer(address.c_str());
    cupsSetEncryption(HTTP_ENCRYPTION_NEVER);
}

// An administrative request about one printer; an empty text or the server's reason.
template <typename Fill>
std::string printerRequest(int port, ipp_op_t operation, const std::string& name, Fill fill) {
    Http http(port);
    if (!http.get())
        return "cannot connect to the server";
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", port, "/printers/%s",
                     name.c_str());
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // The caller's printer attributes must follow the operation attributes, as IPP orders its
    // groups.
    fill(request);
    ippDelete(cupsDoRequest(http.get(), request, "/admin/"));
    // The answer's body is dropped; the verdict comes from the status libcups keeps for this
    // thread. Codes 0 to 2 count as success.
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        return cupsLastErrorString();
    return {};
}

std::string PrivateCupsServer::addRawQueue(const std::string& name, const std::string& deviceUri,
                                           bool accepting) const {
    return printerRequest(port_, IPP_OP_CUPS_ADD_MODIFY_PRINTER, name, [&](ipp_t* request) {
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, deviceUri.c_str());
        // CUPS creates a queue stopped, so it is set idle here to let jobs print. With accepting
        // false the queue exists but refuses new jobs.
        ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", accepting ? 1 : 0);
    });
}

std::string PrivateCupsServer::setDefault(const std::string& name) const {
    return printerRequest(port_, IPP_OP_CUPS_SET_DEFAULT, name, [](ipp_t*) {});
}

std::vector<PrivateCupsServer::Job> PrivateCupsServer::jobs(const std::string& queue) const {
    std::vector<Job> result;
    Http http(port_);
    if (!http.get())
        return result;
    cups_job_t* list = nullptr;
    // The 0 asks for jobs of every user. A failed request gives -1, so the loop is skipped and the
    // result is empty, just as for a queue without jobs.
    const int count = cupsGetJobs2(http.get(), &list, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        result.push_back({list[i].id, list[i].title ? list[i].title : "",
                          list[i].format ? list[i].format : "", static_cast<int>(list[i].state)});
    cupsFreeJobs(count, list);
    return result;
}

// Answers 0 if the job was never seen. The list is read at least once, even with a timeout of 0.
int PrivateCupsServer::waitForJobEnd(const std::string& queue, int jobId, int timeoutMs) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int state = 0;
    do {
        for (const Job& job : jobs(queue))
            if (job.id == jobId)
                state = job.state;
        // The IPP job states are ordered: pending 3 to stopped 6 are unfinished, while canceled 7,
        // aborted 8 and completed 9 are final.
        if (state >= IPP_JSTATE_CANCELED)
            return state;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (Clock::now() < deadline);
    return state;
}

std::string PrivateCupsServer::errorLogTail() const {
    std::ifstream log(dir_ + "/error_log");
    std::string all((std::istreambuf_iterator<char>(log)), {});
    // Keeps the last 2000 bytes: a log of 5000 is cut from offset 3000. A missing log reads as
    // empty text.
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

}  // namespace mw::testing
