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
#include "app/client/ApiClient.h"
#include "core/values/Json.h"

#include <QString>

#include <exception>
#include <functional>
#include <string>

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
};

}  // namespace mw
