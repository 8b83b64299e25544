#include "app/kit/RowActionGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QInputEvent>
#include <QStyleHints>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace mw {

namespace {

// Set on a guarded list: its guard.
constexpr const char* kGuardProperty = "mwRowActionGuard";

QPointer<RowActionGuard>& runningGuard() {
    static QPointer<RowActionGuard> guard;
    return guard;
}

// The guard whose action runs, for the life of the scope.
class RunningScope {
  public:
    explicit RunningScope(RowActionGuard* guard) : before_(runningGuard()) {
        if (guard)
            runningGuard() = guard;
    }
    ~RunningScope() { runningGuard() = before_; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

  private:
    QPointer<RowActionGuard> before_;
};

}  // namespace

class RowActionGuard::Hold {
  public:
    explicit Hold(RowActionGuard* guard) : guard_(guard) { ++guard->holds_; }
    ~Hold() {
        if (guard_)
            --guard_->holds_;
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    RowActionGuard* guard() const { return guard_; }

  private:
    QPointer<RowActionGuard> guard_;
};

// An event filter on the application: it reads the time stamp of each press (the window
// system's own, so a press that waited in the queue while a reload ran keeps the time it was
// made) and tells the guards waiting for their rows when anything inside them is painted.
class RowActionGuard::Watch : public QObject {
  public:
    static Watch* instance(bool make = true) {
        static QPointer<Watch> watch;
        if (!watch && make && qApp) {
            watch = new Watch(qApp);
            qApp->installEventFilter(watch);
        }
        return watch;
    }

    const Press& last() const { return last_; }

    // Whether press is the second half of a double click whose first press was first: a press
    // of its own (not a key, nor the same press once more) within the double-click time.
    static bool secondOf(const Press& first, const Press& press) {
        return press.serial != first.serial && press.stamp >= first.stamp &&
               press.stamp - first.stamp <
                   static_cast<std::uint64_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }

    // The rest of the double click that began with first reaches nothing at all: its row's
    // action closed the window the row stood in, and would land on whatever lay beneath.
    void swallowRestOf(const Press& first) { swallowing_ = first; }

    void await(RowActionGuard* guard) {
        if (std::find(awaiting_.begin(), awaiting_.end(), guard) == awaiting_.end())
            awaiting_.push_back(guard);
    }
    void forget(RowActionGuard* guard) {
        awaiting_.erase(std::remove(awaiting_.begin(), awaiting_.end(), guard), awaiting_.end());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                ++last_.serial;
                last_.stamp = static_cast<QInputEvent*>(event)->timestamp();
                if (swallowing_ && secondOf(*swallowing_, last_)) {
                    swallowRelease_ = true;
                    return true;
                }
                swallowing_.reset();
                break;
            case QEvent::MouseButtonRelease:
                if (swallowRelease_) {
                    swallowRelease_ = false;
                    return true;
                }
                break;
            case QEvent::Paint:
                if (!awaiting_.empty() && watched->isWidgetType())
                    notePaint(static_cast<QWidget*>(watched));
                break;
            default:
                break;
        }
        return false;
    }

  private:
    explicit Watch(QObject* parent) : QObject(parent) {}

    void notePaint(const QWidget* widget) {
        awaiting_.erase(std::remove_if(awaiting_.begin(), awaiting_.end(),
                                       [widget](RowActionGuard* guard) {
                                           const QWidget* shown = guard->shown_;
                                           if (!shown || (shown != widget && !shown->isAncestorOf(widget)))
                                               return false;
                                           guard->painted_ = true;
                                           return true;
                                       }),
                        awaiting_.end());
    }

    Press last_;
    std::optional<Press> swallowing_;
    bool swallowRelease_ = false;
    std::vector<RowActionGuard*> awaiting_;
};

RowActionGuard::RowActionGuard(QWidget* list) : QObject(list) {
    list->setProperty(kGuardProperty, QVariant::fromValue(QPointer<QObject>(this)));
    Watch::instance();
}

RowActionGuard::~RowActionGuard() {
    if (Watch* watch = Watch::instance(false))
        watch->forget(this);
}

RowActionGuard* RowActionGuard::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant guard = w->property(kGuardProperty);
        if (guard.isValid())
            if (auto* found = qobject_cast<RowActionGuard*>(guard.value<QPointer<QObject>>().data()))
                return found;
    }
    return nullptr;
}

bool RowActionGuard::press(const QWidget* pressed, const std::function<void()>& action) {
    if (RowActionGuard* guard = of(pressed))
        return guard->run(action);
    try {
        action();
    } catch (...) {
    }
    return true;
}

void RowActionGuard::onClick(QAbstractButton* button, std::function<void()> action) {
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, action = std::move(action)] { press(button, action); });
}

bool RowActionGuard::run(const std::function<void()>& action) {
    if (held())
        return false;
    Watch* watch = Watch::instance();
    const Press press = watch->last();
    if (taken_ && Watch::secondOf(*taken_, press))
        return false;
    taken_ = press;
    const QPointer<QWidget> list(qobject_cast<QWidget*>(parent()));
    try {
        runHeld(std::make_shared<Hold>(this), action);
    } catch (...) {
        // The action reports its own errors; none may leave the press.
    }
    if (!list || !list->window()->isVisible())
        watch->swallowRestOf(press);
    return true;
}

void RowActionGuard::showRows(QWidget* shown) {
    shown_ = shown;
    painted_ = shown == nullptr;
    if (Watch* watch = Watch::instance()) {
        if (painted_)
            watch->forget(this);
        else
            watch->await(this);
    }
}

bool RowActionGuard::awaitingPaint() const {
    // Rows that cannot be painted now (hidden, no room, a window not on screen) cannot be
    // pressed either.
    if (painted_ || !shown_ || !shown_->isVisible() || shown_->size().isEmpty())
        return false;
    const QWindow* window = shown_->window()->windowHandle();
    return window && window->isExposed();
}

bool RowActionGuard::held() const {
    return holds_ > 0 || awaitingPaint();
}

std::shared_ptr<RowActionGuard::Hold> RowActionGuard::holdRunning() {
    RowActionGuard* guard = runningGuard();
    return guard ? std::make_shared<Hold>(guard) : nullptr;
}

void RowActionGuard::runHeld(const std::shared_ptr<Hold>& hold, const std::function<void()>& fn) {
    const RunningScope scope(hold ? hold->guard() : nullptr);
    fn();
}

}  // namespace mw
