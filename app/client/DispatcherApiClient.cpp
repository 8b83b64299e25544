/*
 * Answers API calls in-process by handing them to a dispatcher. The client itself uses the
 * dispatcher it was given, with the token stored there. For worker threads it hands out readers
 * that share a pool of connections: each get borrows a connection with its dispatcher, lends it
 * the reader's token and returns it afterwards. The pool is held by shared_ptr, so it lasts as
 * long as the client or a reader does.
 */
#include "app/client/DispatcherApiClient.h"

#include "core/api/ApiDispatcher.h"
#include "core/db/Db.h"
#include "core/db/OpenDb.h"

#include <mutex>
#include <stdexcept>
#include <vector>

namespace mw {

// The read connections of one client, each with its dispatcher, shared with the readers handed
// out (a worker may still run when the client goes). A reader takes one that is idle or opens
// one, and gives it back after its call.
struct DispatcherApiClient::ReadConnections {
    // The dispatcher is made over *db, so db is declared first: members are destroyed in reverse
    // order, and the dispatcher goes before its connection.
    struct Reader {
        std::unique_ptr<Db> db;
        std::unique_ptr<ApiDispatcher> dispatcher;
    };

    // Path and key are taken from the main Db here, once, so a worker can open a connection later
    // without touching that Db.
    ReadConnections(const Db& db, std::string dataFolder, RouteTable routes)
        : path(databaseFileOf(db)),
          key(db.key()),
          dataFolder(std::move(dataFolder)),
          routes(std::move(routes)) {}

    std::unique_ptr<Reader> take() {
        {
            // The lock covers just the idle list and ends with this block. Opening a connection
            // below happens outside it, so a slow open does not hold up other workers.
            std::lock_guard lock(mutex);
            if (!idle.empty()) {
                std::unique_ptr<Reader> reader = std::move(idle.back());
                idle.pop_back();
                return reader;
            }
        }
        auto reader = std::make_unique<Reader>();
        reader->db = openReadConnection(path, key);
        reader->dispatcher = std::make_unique<ApiDispatcher>(*reader->db, dataFolder, routes);
        return reader;
    }

    // Nothing closes idle readers before the pool goes, so it grows to the largest number of reads
    // that ran at once: three overlapping reads leave three connections, which later reads reuse.
    void giveBack(std::unique_ptr<Reader> reader) {
        // The next borrower may belong to another session, so no token stays on a pooled
        // dispatcher.
        reader->dispatcher->token.reset();
        std::lock_guard lock(mutex);
        idle.push_back(std::move(reader));
    }

    // These four are const and read without the lock; the mutex guards idle.
    const std::string path;
    const std::optional<std::string> key;
    const std::string dataFolder;
    const RouteTable routes;
    std::mutex mutex;
    std::vector<std::unique_ptr<Reader>> idle;
};

namespace {

class WorkerReader : public ApiClient {
  public:
    WorkerReader(std::shared_ptr<DispatcherApiClient::ReadConnections> connections,
                 std::optional<std::string> token)
        : connections_(std::move(connections)), token_(std::move(token)) {}

    Json get(const std::string& path) override {
        // Taken before the guard exists: if opening throws, there is nothing to give back.
        auto reader = connections_->take();
        reader->dispatcher->token = token_;
        // Returns the reader when get ends, also when the call throws. It is declared after reader
        // and so destroyed first, while the pointer it refers to is still there.
        struct GiveBack {
            DispatcherApiClient::ReadConnections& to;
            std::unique_ptr<DispatcherApiClient::ReadConnections::Reader>& reader;
            ~GiveBack() { to.giveBack(std::move(reader)); }
        } giveBack{*connections_, reader};
        return reader->dispatcher->call("GET", path, Json::object());
    }
    Json post(const std::string&, const Json&) override { throw refused(); }
    Json put(const std::string&, const Json&) override { throw refused(); }
    Json del(const std::string&) override { throw refused(); }

    // Changes this reader's own copy; the client and other readers keep theirs.
    void setToken(std::optional<std::string> token) override { token_ = std::move(token); }
    std::optional<std::string> token() const override { return token_; }
    std::string baseUrl() const override { return ApiDispatcher::baseUrl; }

  private:
    static std::logic_error refused() { return std::logic_error("A worker's client only reads."); }

    std::shared_ptr<DispatcherApiClient::ReadConnections> connections_;
    std::optional<std::string> token_;
};

}  // namespace

DispatcherApiClient::DispatcherApiClient(ApiDispatcher& dispatcher)
    : dispatcher_(dispatcher),
      readers_(std::make_shared<ReadConnections>(dispatcher.db(), dispatcher.dataFolder(),
                                                 dispatcher.routeTable())) {}

std::shared_ptr<ApiClient> DispatcherApiClient::readerForWorker() {
    return std::make_shared<WorkerReader>(readers_, dispatcher_.token);
}

Json DispatcherApiClient::get(const std::string& path) {
    return dispatcher_.call("GET", path, Json::object());
}

Json DispatcherApiClient::post(const std::string& path, const Json& body) {
    return dispatcher_.call("POST", path, body);
}

Json DispatcherApiClient::put(const std::string& path, const Json& body) {
    return dispatcher_.call("PUT", path, body);
}

Json DispatcherApiClient::del(const std::string& path) {
    return dispatcher_.call("DELETE", path, Json::object());
}

void DispatcherApiClient::setToken(std::optional<std::string> token) {
    dispatcher_.token = std::move(token);
}

std::optional<std::string> DispatcherApiClient::token() const {
    return dispatcher_.token;
}

std::string DispatcherApiClient::baseUrl() const {
    return ApiDispatcher::baseUrl;
}

}  // namespace mw
