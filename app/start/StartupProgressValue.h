#pragma once
// A listenable StartupProgress: the progress screen redraws whenever it changes, and says
// when it has painted a caption, so the start-up can wait for the words to be on screen
// before it runs the step they announce.
#include "app/start/StartupProgress.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace mw {

class StartupProgressValue : public QObject {
    Q_OBJECT
  public:
    explicit StartupProgressValue(StartupProgress initial, QObject* parent = nullptr);

    const StartupProgress& value() const { return value_; }
    // Every new value notifies, also one equal to the current.
    void set(StartupProgress progress);

    // A screen showing the value says so while it is visible, and tells each caption it painted.
    void setWatched(bool watched);
    bool isWatched() const { return watched_; }
    void notePainted(const QString& caption);

    // Runs then on context's thread once the current caption has painted (right away, after one
    // turn of the event loop, when nothing shows it), or after fallbackMs when no paint comes:
    // a minimised window never paints. A newer call replaces one still waiting.
    void whenShown(QObject* context, std::function<void()> then, int fallbackMs = 500);

  signals:
    void changed(const mw::StartupProgress& progress);

  private:
    void runPending();

    StartupProgress value_;
    bool watched_ = false;
    QPointer<QObject> pendingContext_;
    std::function<void()> pending_;
    QTimer fallback_;
};

}  // namespace mw
