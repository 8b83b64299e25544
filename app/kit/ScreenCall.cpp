#include "app/kit/ScreenCall.h"

#include "app/kit/ApprovalPrompt.h"
#include "app/kit/BackendText.h"
#include "app/kit/BusyControl.h"
#include "app/kit/RowActionGuard.h"
#include "app/widgets/feedback/SnackBar.h"
#include "i18n/Translation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace mw {

namespace {

bool stillShown(const QPointer<QWidget>& owner) {
    return owner && owner->isVisible();
}

bool asksForApproval(const ApiError& e) {
    return e.errors.is_null() && e.code && (*e.code == "approval_required" || *e.code == "invalid_pin");
}

// Runs the call's work, then what follows it while the owner exists.
void finish(const QPointer<QWidget>& self, const QPointer<QWidget>& control, const ScreenCall::Work& work,
            const ScreenCall::Reply& reply, const ScreenCall::Failure& failure) {
    std::optional<Json> result;
    QString message;
    ScreenCall::paintNow(self);
    try {
        result = work();
    } catch (...) {
        message = ScreenCall::errorText(std::current_exception());
    }
    BusyControl::set(control, false);
    // The screen may have gone while the request ran (a nested event loop, a PIN prompt).
    if (!self)
        return;
    if (result && reply) {
        try {
            reply(*result);
            return;
        } catch (...) {
            message = ScreenCall::errorText(std::current_exception());
        }
    } else if (result) {
        return;
    }
    if (!self)
        return;
    try {
        if (failure)
            failure(message);
        else
            SnackBar::show(self, message);
    } catch (...) {
    }
}

}  // namespace

void ScreenCall::paintNow(QWidget* owner) {
    // Only what is waiting to be painted (the busy control, a spinner) is painted, not the whole
    // window: a till calls the API on every cart change.
    if (owner && owner->isVisible())
        QCoreApplication::sendPostedEvents(owner->window(), QEvent::UpdateRequest);
}

bool ScreenCall::start(QWidget* owner, QWidget* busy, Work work, Reply reply, Failure failure) {
    if (!owner || BusyControl::isBusy(busy))
        return false;
    BusyControl::set(busy, true);
    QPointer<QWidget> self(owner);
    QPointer<QWidget> control(busy);
    // A call that a row's action started keeps that list's row actions from taking a press
    // until it is over, the reload its reply asks for included.
    std::shared_ptr<RowActionGuard::Hold> rows = RowActionGuard::holdRunning();
    // Bound to the owner: a screen closed before the event loop comes round sends nothing.
    QTimer::singleShot(0, owner,
                       [self, control, rows, work = std::move(work), reply = std::move(reply),
                        failure = std::move(failure)] {
                           RowActionGuard::runHeld(rows,
                                                   [&] { finish(self, control, work, reply, failure); });
                       });
    return true;
}

Json ScreenCall::postWithApproval(QWidget* owner, ApiClient& api, const std::string& path, const Json& body) {
    const QPointer<QWidget> guard(owner);
    Json request = body;
    for (;;) {
        try {
            return api.post(path, request);
        } catch (const ApiError& e) {
            if (!asksForApproval(e) || !stillShown(guard))
                throw;
            // A PIN already sent and still answered with a prompt was refused.
            std::optional<QString> pin =
                ApprovalPrompt::ask(owner, BackendText::message(QString::fromStdString(e.message)),
                                    request.contains("approver_pin"));
            if (!pin)
                throw ApiError(403, mw::tr("Approval cancelled.").toStdString());
            if (!stillShown(guard))
                throw;
            request["approver_pin"] = pin->toStdString();
            pin->fill(QLatin1Char(' '));
        }
    }
}

QString ScreenCall::errorText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& e) {
        // The backend's fixed sentences are in the tables, with their values; typed and stored
        // text passes as it is.
        return BackendText::message(QString::fromStdString(e.message));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return mw::tr("Something went wrong.");
}

bool ScreenCall::refusesRights(std::exception_ptr failure) {
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& e) {
        return e.status == 403 && !asksForApproval(e);
    } catch (...) {
    }
    return false;
}

}  // namespace mw
