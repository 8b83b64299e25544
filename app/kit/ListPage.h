#pragma once
// A page that shows a list read through the API: a spinner first, then the list, its empty
// state, or the error with Retry (none for a refusal of rights); never a spinner that stays.
//
//     auto* page = new ListPage(QStringLiteral("customersBody"), this);
//     page->setSource([] { return AppState::instance().api().get("/customers"); },
//                     [this](const Json& reply) { state_.customers = read(reply); return
//                     !state_.customers.empty(); });
//     page->setViews(mw::tr("Could not load customers."),
//                    [this] { return new EmptyStateView(...); }, [this] { return listOfRows(); });
//     connect(page, &ListPage::statusChanged, this, ...);
//     page->reload();  // at first, and after each change the screen makes (Retry is built in)
//
// Each reload sends a new request from the event loop, so the spinner paints first. Only the
// reply to the latest request is taken in: a reload superseded before the event loop came round
// sends nothing, and an earlier reply that comes back after a later one (a client that waits in
// a nested event loop) is dropped.
//
// A page whose rows take long to build from a big reply builds them off the window's thread
// (JobRunner), so the window answers meanwhile; only the request stays on the window's thread:
//
//     page->setSource<Built>([] { return api.get("/products"); },
//                            [](Json& reply) { return Built::from(reply); },  // on a worker
//                            [this](Built& built) { state_ = std::move(built); return !state_.empty(); });
//
// A page whose request is the catalogue or another long list sends it from a worker too, with a
// read connection of its own (ScreenCall::ReadLine), and builds its rows there: the window's
// thread never waits for it. The read is made on the window's thread at each reload, so it may
// capture what the window knows then:
//
//     page->setReadSource<Built>(api, [] { return [](ApiClient& api) { return api.get("/products"); }; },
//                                [](Json& reply) { return Built::from(reply); },  // on the worker
//                                [this](Built& built) { state_ = std::move(built); return !state_.empty();
//                                });
//
// The rows it shows are guarded (RowActionGuard): their buttons connected through
// RowActionGuard::onClick act once, on the row pressed, and take no press until the list that
// their action reloads has been painted.
#include "app/kit/RowActionGuard.h"
#include "app/kit/ScreenCall.h"
#include "core/values/Json.h"

#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace mw {

class ListPage : public QWidget {
    Q_OBJECT

  public:
    enum class Status { Loading, Failed, Loaded };
    // Sends the request and answers the reply; throws as the API client does.
    using Fetch = std::function<Json()>;
    // Takes the latest reply in and answers whether it has anything to show; throws when the
    // reply does not read (the page then shows the error). The reply is the page's to give: a
    // take that keeps it may move it out rather than copy it.
    using Take = std::function<bool(Json& reply)>;
    // Makes the widget the page shows (the page takes it over).
    using View = std::function<QWidget*()>;

    // bodyName: the objectName of whatever the page shows.
    explicit ListPage(const QString& bodyName, QWidget* parent = nullptr);

    void setSource(Fetch fetch, Take take);
    // The reply read in on a worker: build makes what the page shows from the reply, touching
    // no widget, no database and nothing the window's thread changes (it may throw: the page
    // then shows the error); take then takes that in on the window's thread, as above. The
    // page shows its spinner until then.
    template <class Built>
    void setSource(Fetch fetch, std::function<Built(Json& reply)> build,
                   std::function<bool(Built& built)> take) {
        setBuiltSource(
            std::move(fetch),
            [build = std::move(build)](Json& reply) -> std::shared_ptr<void> {
                return std::make_shared<Built>(build(reply));
            },
            [take = std::move(take)](void* built) { return take(*static_cast<Built*>(built)); });
    }
    // The request, then build, on a worker (see above); take on the window's thread. makeRead
    // runs on the window's thread at each reload and answers the read to send. api outlives
    // the page.
    using MakeRead = std::function<ScreenCall::ReadLine::Read()>;
    template <class Built>
    void setReadSource(ApiClient& api, MakeRead makeRead, std::function<Built(Json& reply)> build,
                       std::function<bool(Built& built)> take) {
        setBuiltSource(
            nullptr,
            [build = std::move(build)](Json& reply) -> std::shared_ptr<void> {
                return std::make_shared<Built>(build(reply));
            },
            [take = std::move(take)](void* built) { return take(*static_cast<Built*>(built)); });
        readApi_ = &api;
        makeRead_ = std::move(makeRead);
    }
    // failedText: the line over the error's text, above Retry.
    void setViews(const QString& failedText, View empty, View rows);

    void reload();

    Status status() const { return status_; }
    // The failure's text while Failed, otherwise empty.
    const QString& error() const { return error_; }
    QWidget* body() const { return body_; }
    RowActionGuard& rowActions() const { return *rowActions_; }

  signals:
    // After the page has put up what the status shows.
    void statusChanged(mw::ListPage::Status status);

  private:
    using Build = std::function<std::shared_ptr<void>(Json& reply)>;
    using TakeBuilt = std::function<bool(void* built)>;

    void setBuiltSource(Fetch fetch, Build build, TakeBuilt take);
    // Builds the round's rows on a worker, then takes them in unless a newer round began.
    void buildRows(int round, Json reply);
    // Reads and builds the round's rows on a worker, then takes them in unless a newer round began.
    void readRows(int round);
    void startRead(int round, std::shared_ptr<RowActionGuard::Hold> held);
    void takeRows(void* built);
    void fail(std::exception_ptr failure, const QString& message);
    void showStatus(Status status, bool hasRows = false);

    QString bodyName_;
    Fetch fetch_;
    Take take_;
    Build build_;  // with takeBuilt_, instead of take_
    TakeBuilt takeBuilt_;
    ApiClient* readApi_ = nullptr;  // with makeRead_, instead of fetch_
    MakeRead makeRead_;
    ScreenCall::ReadLine reads_;
    QString failedText_;
    View empty_;
    View rows_;
    QVBoxLayout* column_ = nullptr;
    QWidget* body_ = nullptr;
    RowActionGuard* rowActions_ = nullptr;
    Status status_ = Status::Loading;
    QString error_;
    std::exception_ptr failure_;  // what the failed load threw, while Failed
    Json fetched_;  // the reply from the request to the call's end, so take gets it without a copy
    int round_ = 0;
};

}  // namespace mw
