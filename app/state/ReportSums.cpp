/*
 * Runs at most one background build of the reports' sums and shares it among the callers that ask
 * while it goes on. prepare adds each caller to one static record, then starts the job if none is
 * running. The worker posts its percentages through the application's event queue to tellProgress,
 * and the job's completion calls end, which empties the record and tells the waiting callers. A
 * caller whose owner has been destroyed meanwhile is skipped.
 */
#include "app/state/ReportSums.h"

#include "app/jobs/JobRunner.h"
#include "backend/catalog/reports/KeptSums.h"
#include "core/api/ApiDispatcher.h"
#include "core/db/Db.h"
#include "core/db/OpenDb.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <vector>

namespace mw {

namespace {

struct Waiting {
    QPointer<QObject> owner;
    ReportSums::Progress progress;
    ReportSums::Ready ready;
};

// Touched on the window's thread only.
struct Build {
    bool running = false;
    double done = 0;
    std::vector<Waiting> waiting;
};

Build& build() {
    static Build b;
    return b;
}

void tellProgress(double done) {
    build().done = done;
    for (const Waiting& w : build().waiting) {
        if (w.owner && w.progress)
            w.progress(done);
    }
}

void end() {
    // The list is moved out and the record reset before the first ready runs, so a ready that
    // calls prepare again starts from a clean record and cannot disturb this loop.
    std::vector<Waiting> waiting = std::move(build().waiting);
    build() = Build();
    for (const Waiting& w : waiting) {
        if (w.owner && w.ready)
            w.ready();
    }
}

}  // namespace

bool ReportSums::building() {
    return build().running;
}

bool ReportSums::prepare(QObject* owner, ApiClient& api, Progress progress, Ready ready) {
    ApiDispatcher* local = api.localDispatcher();
    if (!local || !QCoreApplication::instance())
        return false;
    // While a build runs the check is skipped and the caller joins it, hearing at once how far it
    // is.
    if (!build().running) {
        try {
            if (!keptsums::needsBuilding(local->db()))
                return false;
        } catch (...) {
            return false;  // the report then says what is wrong
        }
    }
    build().waiting.push_back(Waiting{owner, progress, std::move(ready)});
    if (progress)
        progress(build().done);
    if (build().running)
        return true;
    build().running = true;

    QObject* app = QCoreApplication::instance();
    // Path and key are copied into the job, so the worker opens its own connection without
    // touching the local dispatcher's.
    const std::string path = databaseFileOf(local->db());
    const std::optional<std::string> key = local->db().key();
    JobRunner::run<bool>(
        app,
        [path, key, app] {
            std::unique_ptr<Db> db = openWorkConnection(path, key);
            // Each whole percent once, posted to the window's thread.
            auto told = std::make_shared<int>(-1);
            return keptsums::buildAside(*db, [app, told](double done) {
                // Truncated, so 0.421 and 0.429 both give 42 and the second is not posted.
                const int percent = static_cast<int>(done * 100);
                if (percent == *told)
                    return;
                *told = percent;
                QMetaObject::invokeMethod(
                    app, [done] { tellProgress(done); }, Qt::QueuedConnection);
            });
        },
        [](const JobRunner::Outcome<bool>&) {
            // Progress posted before the end has come round already: the queue keeps order.
            end();
        });
    return true;
}

}  // namespace mw
