#pragma once
// The one way a screen or dialog calls the API. Calls are synchronous, so the kit puts each
// one on the event loop after its busy state has painted, and runs what follows the reply only
// while the screen or dialog that asked still exists.
//
//     ScreenCall::start(this, saveButton,
//         [body] { return AppState::instance().api().post("/things", body); },
//         [this](const Json& reply) { ... },                        // only while `this` exists
//         [this](const QString& message) { error_->setText(message); });
//
// A write a manager may have to approve (a sale, a return) goes through postWithApproval,
// inside the work above or on its own.
//
// A read whose reply is the catalogue or another long list goes through a ReadLine instead: it
// runs on the job runner, so the window never waits for it, through a read connection of its
// own; its reply comes back on the window's thread, and a read started again on the same line
// drops the replies of the earlier ones:
//
//     ScreenCall::ReadLine products_;   // a member of the screen
//     products_.start(this, AppState::instance().api(),
//         [query](ApiClient& api) { return api.get("/products?search=" + query); },  // on a worker
//         [this](const Json& reply) { ... },             // the latest read only, while `this` exists
//         [this](const QString& message) { error_->setText(message); });
#include "app/client/ApiClient.h"
#include "app/jobs/JobRunner.h"
#include "core/values/Json.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class QWidget;

namespace mw {

class ScreenCall {
  public:
    using Work = std::function<Json()>;
    using Reply = std::function<void(const Json& reply)>;
    using Failure = std::function<void(const QString& message)>;

    // Runs work from the event loop. From now until the work is over, busy (a Save button, a
    // form; may be null) is busy (BusyControl: disabled, the page kept where it is), and another
    // start on the same busy control does nothing and answers false: a double click sends once.
    // Started by a row's action, the call keeps that list's row actions from taking a press
    // until it and what its reply starts are over (RowActionGuard). Then reply gets the work's result, or
    // failure the error's text (errorText); either runs only while owner exists, and nothing
    // at all is sent when owner is gone before the event loop comes round. A reply that throws
    // is reported to failure; without a failure the message goes to the owner's snack bar.
    // Nothing thrown reaches the event loop.
    static bool start(QWidget* owner, QWidget* busy, Work work, Reply reply, Failure failure = {});

    // Paints what waits to be painted in owner's window (may be null or hidden) now: a zero
    // timer can come round before the window has painted, and a synchronous call would then
    // hold the busy or loading view off the screen until it ends.
    static void paintNow(QWidget* owner);

    // POST path with body; when the backend answers "approval_required" or "invalid_pin", the
    // manager's PIN prompt shows its message and the request goes again with "approver_pin",
    // for as long as the manager keeps trying. Cancelling throws ApiError 403 "Approval
    // cancelled."; once owner is gone or hidden no prompt is shown and the refusal is thrown
    // as it came.
    static Json postWithApproval(QWidget* owner, ApiClient& api, const std::string& path, const Json& body);

    // The text a screen shows for a failed call: the backend's message for a refusal, the
    // fault's own text for anything else.
    static QString errorText(std::exception_ptr failure);
    // Whether the failure is the backend refusing the user the right (403): asking again
    // cannot change that answer.
    static bool refusesRights(std::exception_ptr failure);

    class ReadLine;
};

// A line of reads that leave the window's thread: each runs on the job runner with a client
// over a read connection of its own (ApiClient::readerForWorker, signed in as the window's
// client is when the read starts; it refuses writes, so a read must only GET). Only the
// latest read of the line is answered: starting another, or drop(), drops the replies of
// those still running (neither reply nor failure is called for them). The answer runs on the
// window's thread while owner exists. Where the client has no reader for workers (over HTTP)
// the read runs on the window's thread from the event loop, as ScreenCall::start does.
class ScreenCall::ReadLine {
  public:
    using Read = std::function<Json(ApiClient& api)>;

    void start(QObject* owner, ApiClient& api, Read read, Reply reply, Failure failure = {}) {
        run<Json>(owner, api, std::move(read),
                  [reply = std::move(reply),
                   failure = std::move(failure)](const JobRunner::Outcome<Json>& outcome) {
                      std::exception_ptr thrown;
                      try {
                          const Json& got = outcome.get();
                          if (reply)
                              reply(got);
                          return;
                      } catch (...) {
                          thrown = std::current_exception();
                      }
                      if (failure)
                          failure(errorText(thrown));
                  });
    }

    // The general form: work runs on the worker (it may build what the window shows from the
    // reply there too, touching no widget and nothing the window's thread changes), done gets
    // what it ended with on the window's thread. done must not throw.
    template <class T>
    void run(QObject* owner, ApiClient& api, std::function<T(ApiClient& api)> work,
             std::function<void(const JobRunner::Outcome<T>& outcome)> done) {
        const int round = ++*round_;
        auto current = [rounds = round_, round] { return *rounds == round; };
        std::shared_ptr<ApiClient> reader = api.readerForWorker();
        if (!reader) {
            QPointer<QObject> guard(owner);
            QTimer::singleShot(
                0, owner, [guard, &api, current, work = std::move(work), done = std::move(done)] {
                    if (!guard || !current())
                        return;
                    JobRunner::Outcome<T> outcome = JobRunner::outcomeOf<T>([&] { return work(api); });
                    if (guard && current() && done)
                        done(outcome);
                });
            return;
        }
        JobRunner::run<T>(
            owner, [reader = std::move(reader), work = std::move(work)] { return work(*reader); },
            [current, done = std::move(done)](const JobRunner::Outcome<T>& outcome) {
                if (current() && done)
                    done(outcome);
            });
    }

    // Drops the replies of the reads still running.
    void drop() { ++*round_; }

  private:
    // Shared with the reads in flight, which may end after the line has gone.
    std::shared_ptr<int> round_ = std::make_shared<int>(0);
};

}  // namespace mw
