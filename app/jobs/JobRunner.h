#pragma once
// Long work off the window's thread: printing, PDF documents, exports, label sheets, backups and
// the slow steps of the start-up. The work runs on a worker thread and must touch no widget and
// not the window's database connection (a backup opens one of its own); what it ended with comes
// back on the window's thread, to a continuation that runs only while its owner still exists (a
// closed dialog hears nothing). A button that starts a job stays disabled, showing the busy
// cursor, until the job has ended, so a second press starts nothing.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAbstractButton;

namespace mw {

class JobRunner {
  public:
    // What a job ended with: its value, or what it threw (get() throws it again, so the
    // continuation catches it as it would a direct call's).
    template <class T>
    class Outcome {
      public:
        bool failed() const { return bool(error_); }
        const T& get() const {
            if (error_)
                std::rethrow_exception(error_);
            return *value_;
        }

      private:
        friend class JobRunner;
        std::optional<T> value_;
        std::exception_ptr error_;
    };

    // Runs work() on a worker, then done(outcome) on the owner's thread unless the owner has
    // gone meanwhile. The owner lives on the window's thread.
    template <class T>
    static void run(QObject* owner, std::function<T()> work, std::function<void(const Outcome<T>&)> done) {
        auto outcome = std::make_shared<Outcome<T>>();
        start(
            owner,
            [work = std::move(work), outcome] {
                try {
                    outcome->value_.emplace(work());
                } catch (...) {
                    outcome->error_ = std::current_exception();
                }
            },
            [done = std::move(done), outcome] {
                if (done)
                    done(*outcome);
            });
    }

    // What work ends with, run here and now.
    template <class T, class F>
    static Outcome<T> outcomeOf(F&& work) {
        Outcome<T> outcome;
        try {
            outcome.value_.emplace(work());
        } catch (...) {
            outcome.error_ = std::current_exception();
        }
        return outcome;
    }

    // The same, started by a button: it is the owner, and it is busy until just before done.
    template <class T>
    static void runFrom(QAbstractButton* button, std::function<T()> work,
                        std::function<void(const Outcome<T>&)> done) {
        setBusy(button, true);
        QPointer<QAbstractButton> guard(button);
        run<T>(button, std::move(work), [guard, done = std::move(done)](const Outcome<T>& outcome) {
            setBusy(guard, false);
            if (done)
                done(outcome);
        });
    }

    // Frees `held` on a worker once the window has had time to paint what was made of it (50 ms
    // is long enough for the till on a big catalogue). A large reply tree takes about as long to
    // free as to read in; freed at once, on the window's thread or on a worker, it keeps the
    // window's next layout and paint waiting on the same heap. A timer rather than the event
    // loop's next turn: a paint waits in the event queue behind other posted work, and timers
    // come after it.
    template <class T>
    static void freeLater(QObject* owner, std::shared_ptr<T> held, int afterMs = 50) {
        QTimer::singleShot(afterMs, owner, [owner, held]() mutable {
            run<bool>(
                owner,
                [held = std::move(held)]() mutable {
                    held.reset();
                    return true;
                },
                nullptr);
        });
    }

    // A button marked busy (disabled, busy cursor, the page kept where it is) or given back.
    static void setBusy(QAbstractButton* button, bool busy);
    // Waits up to the time until no job is running; their continuations are then waiting in
    // the event queue. False when a job was still running.
    static bool waitForIdle(int timeoutMs);

  private:
    static void start(QObject* owner, std::function<void()> work, std::function<void()> done);
};

}  // namespace mw
