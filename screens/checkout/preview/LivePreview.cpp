#include "screens/checkout/preview/LivePreview.h"

#include <QTimer>

#include <stdexcept>

namespace mw {

LivePreview::LivePreview(ApiClient& api, Source source, QObject* parent)
    : QObject(parent), api_(api), source_(std::move(source)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(delayMs);
    connect(timer_, &QTimer::timeout, this, [this] { previewSale(pendingSignature_); });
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
    pendingSignature_ = source_.signature();
    timer_->start();
}

void LivePreview::previewSale(const std::string& signature) {
    Json data;
    try {
        const Json reply = api_.post("/sales/preview", source_.body());
        if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object())
            throw std::runtime_error("The reply holds no data.");
        data = reply["data"];
        failure_.clear();
    } catch (const std::exception& e) {
        // A refused or failed check leaves the last figures; nothing to tell the cashier here.
        failure_ = QString::fromUtf8(e.what());
        return;
    } catch (...) {
        failure_ = QStringLiteral("The price check failed.");
        return;
    }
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
    return isCurrent();
}

bool LivePreview::isCurrent() const {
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
