/*
 * Keeps one backend price check for the cart and decides when it still counts. There are two ways
 * in: schedule() asks through the timer once changes pause, and ensureCurrentPreview() asks at
 * once and waits. Both fetch with priceCart() and hand the reply to accept(), which stores it only
 * if the cart's signature is unchanged. The preview and its signature are reached through
 * pointers, so storeIn() can redirect them to outside storage.
 */
#include "screens/checkout/preview/LivePreview.h"

#include "app/kit/ScreenCall.h"

#include <QTimer>
#include <QWidget>

#include <stdexcept>

namespace mw {

LivePreview::LivePreview(ApiClient& api, Source source, QWidget* owner, QObject* parent)
    : QObject(parent), api_(api), owner_(owner), source_(std::move(source)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(delayMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        QPointer<LivePreview> self(this);
        // Copied because another schedule() may overwrite pendingSignature_ while this request is
        // under way. The guarded pointer serves the same gap: this object may be gone when the
        // answer comes.
        const std::string signature = pendingSignature_;
        ScreenCall::start(
            owner_, nullptr,
            [self] {
                if (!self)
                    throw std::runtime_error("The price check is gone.");
                return self->priceCart();
            },
            [self, signature](const Json& data) {
                if (self)
                    self->accept(signature, data);
            },
            [self](const QString& message) {
                if (self)
                    self->failure_ = message;
            });
    });
}

void LivePreview::storeIn(Json& preview, std::string& signature) {
    preview_ = &preview;
    signature_ = &signature;
}

void LivePreview::schedule() {
    timer_->stop();
    if (source_.cartEmpty()) {
        if (!preview_->is_null()) {
            *preview_ = Json();
            emit changed();
        }
        return;
    }
    // The signature is taken now, but the body is read when the timer fires. If the cart differs
    // by the time of the reply, accept() finds another signature and drops it.
    pendingSignature_ = source_.signature();
    timer_->start();
}

Json LivePreview::priceCart() {
    const Json reply = api_.post("/sales/preview", source_.body());
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object())
        throw std::runtime_error("The reply holds no data.");
    return reply["data"];
}

void LivePreview::previewSale(const std::string& signature) {
    Json data;
    try {
        data = priceCart();
    } catch (...) {
        // A refused or failed check leaves the last figures; nothing to tell the cashier here.
        failure_ = ScreenCall::errorText(std::current_exception());
        return;
    }
    accept(signature, std::move(data));
}

void LivePreview::accept(const std::string& signature, Json data) {
    // Cleared even for a reply that is then dropped, since the check itself succeeded. With
    // "7x1m|0|-|-" asked for and "7x2m|0|-|-" in the cart, the old figures stay and changed() is
    // not emitted.
    failure_.clear();
    if (signature != source_.signature())
        return;
    *preview_ = std::move(data);
    *signature_ = signature;
    emit changed();
}

bool LivePreview::ensureCurrentPreview() {
    if (source_.cartEmpty())
        return false;
    if (!isCurrent()) {
        timer_->stop();
        previewSale(source_.signature());
    }
    // previewSale() reports no result, so success is read from the state: after a failure the
    // stored signature still differs from the cart's, or the preview is still null.
    return isCurrent();
}

bool LivePreview::isCurrent() const {
    // The null test is needed because clear() and an emptied cart drop the preview but leave its
    // signature, which could match again.
    return !preview_->is_null() && *signature_ == source_.signature();
}

Json LivePreview::currentPreview() const {
    return isCurrent() ? *preview_ : Json();
}

bool LivePreview::waiting() const {
    return timer_->isActive();
}

void LivePreview::clear() {
    if (preview_->is_null())
        return;
    *preview_ = Json();
    emit changed();
}

void LivePreview::cancel() {
    timer_->stop();
}

}  // namespace mw
