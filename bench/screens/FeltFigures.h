#pragma once
// What the screen benchmarks of felt times share: the fastest and slowest of several tries,
// the longest the event loop did not turn, and the word printed beside a figure and its aim.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace mwbench {

struct Spread {
    double fastest = 1e300, slowest = 0;
    void add(double ms) {
        fastest = std::min(fastest, ms);
        slowest = std::max(slowest, ms);
    }
};

// The longest time between two turns of the event loop while it runs: a timer due every
// millisecond, as a moving pointer would be. The wait from the last turn to stop() counts too.
class StallWatch {
  public:
    StallWatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const double now = sinceStart();
            longest = std::max(longest, now - last_);
            last_ = now;
        });
    }
    void start() {
        longest = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    void stop() {
        timer_.stop();
        longest = std::max(longest, sinceStart() - last_);
    }
    double longest = 0;

  private:
    double sinceStart() const { return clock_.nsecsElapsed() / 1e6; }
    QTimer timer_;
    QElapsedTimer clock_;
    double last_ = 0;
};

inline const char* verdict(double figure, double aim) {
    return figure <= aim ? "met" : "MISSED";
}

}  // namespace mwbench
