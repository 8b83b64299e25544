/*
 * Holds at most one waiting function, released by a paint of the current caption, by the lack of a
 * watcher or by the fallback timer. Each way ends in runPending(), which runs the function at most
 * once.
 */
#include "app/start/StartupProgressValue.h"

#include <utility>

namespace mw {

StartupProgressValue::StartupProgressValue(StartupProgress initial, QObject* parent)
    : QObject(parent), value_(std::move(initial)) {
    fallback_.setSingleShot(true);
    connect(&fallback_, &QTimer::timeout, this, &StartupProgressValue::runPending);
}

void StartupProgressValue::set(StartupProgress progress) {
    value_ = std::move(progress);
    emit changed(value_);
}

void StartupProgressValue::setWatched(bool watched) {
    watched_ = watched;
    // Nothing will paint any more: what waits for a paint goes on.
    if (!watched_ && pending_)
        QTimer::singleShot(0, this, &StartupProgressValue::runPending);
}

void StartupProgressValue::notePainted(const QString& caption) {
    // A late paint of an earlier caption does not count.
    if (!pending_ || caption != value_.caption)
        return;
    fallback_.stop();
    // After the paint event returns, so the frame reaches the screen before the work blocks.
    QTimer::singleShot(0, this, &StartupProgressValue::runPending);
}

void StartupProgressValue::whenShown(QObject* context, std::function<void()> then, int fallbackMs) {
    pendingContext_ = context;
    pending_ = std::move(then);
    if (!watched_) {
        // A timer left from an earlier call must not fire for this one.
        fallback_.stop();
        QTimer::singleShot(0, this, &StartupProgressValue::runPending);
        return;
    }
    fallback_.start(fallbackMs);
}

void StartupProgressValue::runPending() {
    if (!pending_)
        return;
    fallback_.stop();
    // Emptied before the call, because the function may lead to another whenShown(), whose new
    // entry would be wiped by clearing afterwards.
    auto then = std::exchange(pending_, nullptr);
    const bool contextGone = !pendingContext_;
    pendingContext_ = nullptr;
    if (!contextGone)
        then();
}

}  // namespace mw
