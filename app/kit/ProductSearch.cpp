/*
 * Narrows a run of keystrokes to one request: typed() restarts a single-shot timer, its timeout
 * calls now(), and now() sends through ScreenCall. typed(), now() and forget() each raise round_,
 * and an outcome carrying an older number is dropped.
 */
#include "app/kit/ProductSearch.h"

#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/widgets/feedback/SnackBar.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace mw {

ProductSearch::ProductSearch(QWidget* owner, std::string filter)
    : QObject(owner), owner_(owner), filter_(std::move(filter)) {
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMs);
    connect(pause_, &QTimer::timeout, this, [this] { now(pending_); });
}

// filter is appended unencoded, so it must start with "&"; " a&b " without one gives
// "/products?limit=50&search=a%26b".
std::string ProductSearch::pathFor(const QString& text, const std::string& filter) {
    std::string path = "/products?limit=" + std::to_string(kMatches) + filter;
    const QString typed = text.trimmed();
    // The whole text as one value: "&", "%", "+" and "#" cannot start another key.
    if (!typed.isEmpty())
        path += "&search=" + QUrl::toPercentEncoding(typed).toStdString();
    return path;
}

void ProductSearch::typed(const QString& text) {
    // Outdates a request already under way before the pause ends: sent as round 1, its reply finds
    // 2.
    ++round_;
    pending_ = text;
    pause_->start();
}

void ProductSearch::now(const QString& text) {
    // Otherwise a direct call during the pause would be followed by a second search.
    pause_->stop();
    const int round = ++round_;
    sent_ = true;
    const std::string path = pathFor(text, filter_);
    ScreenCall::start(
        owner_, nullptr, [path] { return AppState::instance().api().get(path); },
        [this, round, text](const Json& reply) {
            if (round != round_)
                return;
            sent_ = false;
            emit found(text, reply);
        },
        [this, round](const QString& message) {
            // Leaves sent_ alone, since it may now stand for a newer search.
            if (round != round_)
                return;
            sent_ = false;
            SnackBar::show(owner_, message);
        });
}

void ProductSearch::forget() {
    pause_->stop();
    ++round_;
    sent_ = false;
}

bool ProductSearch::waiting() const {
    return pause_->isActive() || sent_;
}

}  // namespace mw
