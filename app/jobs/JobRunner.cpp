#include "app/jobs/JobRunner.h"

#include "app/kit/BusyControl.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QThreadPool>

#include <mutex>
#include <utility>

namespace mw {

namespace {

// Made with the first job and ended as the application object goes, before any of it is torn
// down: a worker still drawing then finishes while fonts and the application exist, and its
// threads end (their thread-local caches with them) before the program's static objects do. A
// later application object in the same process starts a pool of its own.
QThreadPool* pool = nullptr;

void endJobPool() {
    QThreadPool* ending = std::exchange(pool, nullptr);
    if (!ending)
        return;
    ending->waitForDone();
    delete ending;
}

QThreadPool& jobPool() {
    if (!pool) {
        pool = new QThreadPool;
        qAddPostRoutine(endJobPool);
    }
    return *pool;
}

// The worker's way back: it posts to the receiver only while the receiver exists. The lock
// keeps the receiver from being deleted between that check and the post; an event posted to a
// receiver deleted afterwards is dropped with it.
struct JobLink {
    std::mutex mutex;
    QObject* receiver = nullptr;
};

const QEvent::Type jobEndedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Lives on the owner's thread as the owner's child, holding the continuation, so the
// continuation is run and destroyed there and dies with the owner.
class JobReceiver : public QObject {
  public:
    JobReceiver(QObject* owner, std::shared_ptr<JobLink> link, std::function<void()> done)
        : QObject(owner), link_(std::move(link)), done_(std::move(done)) {
        std::lock_guard lock(link_->mutex);
        link_->receiver = this;
    }
    ~JobReceiver() override {
        std::lock_guard lock(link_->mutex);
        link_->receiver = nullptr;
    }

    bool event(QEvent* e) override {
        if (e->type() != jobEndedEvent)
            return QObject::event(e);
        const std::function<void()> done = std::move(done_);
        deleteLater();
        // Nothing may escape into the event loop; a continuation shows its own errors.
        try {
            done();
        } catch (...) {
        }
        return true;
    }

  private:
    std::shared_ptr<JobLink> link_;
    std::function<void()> done_;
};

}  // namespace

void JobRunner::setBusy(QAbstractButton* button, bool busy) {
    if (!button)
        return;
    BusyControl::set(button, busy);
    if (busy)
        button->setCursor(Qt::BusyCursor);
    else
        button->unsetCursor();
}

bool JobRunner::waitForIdle(int timeoutMs) {
    return !pool || pool->waitForDone(timeoutMs);
}

void JobRunner::start(QObject* owner, std::function<void()> work, std::function<void()> done) {
    auto link = std::make_shared<JobLink>();
    new JobReceiver(owner, link, std::move(done));
    jobPool().start([link, work = std::move(work)] {
        work();
        std::lock_guard lock(link->mutex);
        if (link->receiver)
            QCoreApplication::postEvent(link->receiver, new QEvent(jobEndedEvent));
    });
}

}  // namespace mw
