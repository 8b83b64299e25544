#include "app/kit/ListPage.h"

#include "app/jobs/JobRunner.h"
#include "app/kit/RowActionGuard.h"
#include "app/kit/ScreenCall.h"
#include "app/theme/ActiveTheme.h"
#include "app/widgets/feedback/BusySpinner.h"
#include "app/widgets/feedback/ErrorRetryView.h"

#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace mw {

ListPage::ListPage(const QString& bodyName, QWidget* parent)
    : QWidget(parent), bodyName_(bodyName), rowActions_(new RowActionGuard(this)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    showStatus(Status::Loading);
}

void ListPage::setSource(Fetch fetch, Take take) {
    fetch_ = std::move(fetch);
    take_ = std::move(take);
    build_ = nullptr;
    takeBuilt_ = nullptr;
    readApi_ = nullptr;
    makeRead_ = nullptr;
}

void ListPage::setBuiltSource(Fetch fetch, Build build, TakeBuilt take) {
    fetch_ = std::move(fetch);
    take_ = nullptr;
    build_ = std::move(build);
    takeBuilt_ = std::move(take);
    readApi_ = nullptr;
    makeRead_ = nullptr;
}

void ListPage::setViews(const QString& failedText, View empty, View rows) {
    failedText_ = failedText;
    empty_ = std::move(empty);
    rows_ = std::move(rows);
}

void ListPage::reload() {
    const int round = ++round_;
    error_.clear();
    failure_ = nullptr;
    showStatus(Status::Loading);
    if (makeRead_) {
        readRows(round);
        return;
    }
    reads_.drop();
    // What the request threw, kept for this round alone: the error view tells a refusal of
    // rights from a failure that Retry may mend.
    auto thrown = std::make_shared<std::exception_ptr>();
    ScreenCall::start(
        this, nullptr,
        [this, round, thrown]() -> Json {
            // A newer reload came before the event loop did: only its request goes out.
            if (round != round_ || !fetch_)
                return Json();
            // Kept here rather than handed through the call, which gives its reply read-only:
            // the reply below runs straight after, before any other request can end.
            try {
                fetched_ = fetch_();
            } catch (...) {
                *thrown = std::current_exception();
                throw;
            }
            return Json();
        },
        [this, round](const Json&) {
            Json reply = std::move(fetched_);
            fetched_ = Json();
            if (round != round_)
                return;
            if (build_) {
                buildRows(round, std::move(reply));
                return;
            }
            const bool hasRows = take_ && take_(reply);
            showStatus(Status::Loaded, hasRows);
        },
        [this, round, thrown](const QString& message) {
            if (round != round_)
                return;
            fail(*thrown ? *thrown : std::make_exception_ptr(std::runtime_error(message.toStdString())),
                 message);
        });
}

void ListPage::buildRows(int round, Json reply) {
    // A row's action that asked for this reload keeps its list's presses refused until the
    // rows are up, as when they are taken in at once.
    std::shared_ptr<RowActionGuard::Hold> held = RowActionGuard::holdRunning();
    // The reply goes with the work, so it is freed on the worker too.
    auto replyOnWorker = std::make_shared<Json>(std::move(reply));
    JobRunner::run<std::shared_ptr<void>>(
        this, [build = build_, replyOnWorker] { return build(*replyOnWorker); },
        [this, round, held](const JobRunner::Outcome<std::shared_ptr<void>>& built) {
            if (round != round_)
                return;
            try {
                takeRows(built.get().get());
            } catch (...) {
                fail(std::current_exception(), ScreenCall::errorText(std::current_exception()));
            }
        });
}

void ListPage::readRows(int round) {
    // From the event loop, once the spinner has painted, as every request of a page goes: the
    // first paint of a screen just opened comes before its load's work.
    std::shared_ptr<RowActionGuard::Hold> held = RowActionGuard::holdRunning();
    QTimer::singleShot(0, this, [this, round, held] {
        if (round != round_)
            return;
        ScreenCall::paintNow(this);
        startRead(round, held);
    });
}

void ListPage::startRead(int round, std::shared_ptr<RowActionGuard::Hold> held) {
    ScreenCall::ReadLine::Read read;
    try {
        read = makeRead_();
    } catch (...) {
        reads_.drop();
        fail(std::current_exception(), ScreenCall::errorText(std::current_exception()));
        return;
    }
    reads_.run<std::shared_ptr<void>>(
        this, *readApi_,
        [read = std::move(read), build = build_](ApiClient& api) {
            Json reply = read(api);
            return build(reply);
        },
        [this, round, held](const JobRunner::Outcome<std::shared_ptr<void>>& built) {
            if (round != round_)
                return;
            try {
                takeRows(built.get().get());
            } catch (...) {
                fail(std::current_exception(), ScreenCall::errorText(std::current_exception()));
            }
        });
}

void ListPage::takeRows(void* built) {
    const bool hasRows = takeBuilt_ && takeBuilt_(built);
    showStatus(Status::Loaded, hasRows);
}

void ListPage::fail(std::exception_ptr failure, const QString& message) {
    error_ = message;
    failure_ = std::move(failure);
    showStatus(Status::Failed);
}

void ListPage::showStatus(Status status, bool hasRows) {
    if (body_) {
        column_->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
    }
    QWidget* body = nullptr;
    switch (status) {
        case Status::Loading: {
            body = new QWidget(this);
            auto* centre = new QVBoxLayout(body);
            centre->addStretch();
            centre->addWidget(new BusySpinner(ActiveTheme::get().colors.primary, 36, body), 0,
                              Qt::AlignCenter);
            centre->addStretch();
            break;
        }
        case Status::Failed:
            body = new ErrorRetryView(
                failedText_, failure_, [this] { reload(); }, this);
            break;
        case Status::Loaded: {
            const View& view = hasRows ? rows_ : empty_;
            body = view ? view() : nullptr;
            if (!body)
                body = new QWidget(this);
            break;
        }
    }
    body_ = body;
    body_->setObjectName(bodyName_);
    column_->addWidget(body_);
    // Shown now rather than from the event loop, so whoever hears the status finds it up.
    if (isVisible())
        body_->show();
    rowActions_->showRows(body_);
    status_ = status;
    emit statusChanged(status);
}

}  // namespace mw
