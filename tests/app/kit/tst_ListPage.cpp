// The list page: the spinner first, then the list, its empty state or the error with Retry
// whatever the request or the reply does, and only the latest request's reply.
#include "app/kit/ScriptedApiClient.h"
#include "support/QtTestRegistry.h"

#include "app/jobs/JobRunner.h"
#include "app/kit/ListPage.h"
#include "app/kit/RowActionGuard.h"
#include "app/kit/ScreenCall.h"
#include "app/widgets/feedback/BusySpinner.h"

#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <atomic>
#include <functional>
#include <stdexcept>

using mw::Json;
using mw::ListPage;

namespace {

QWidget* viewNamed(const char* view) {
    auto* w = new QWidget;
    w->setProperty("view", QString::fromLatin1(view));
    return w;
}

// A page over the test's fetch: a reply that is a list is taken in (rows when it is not empty),
// anything else does not read; the taken replies land in `taken`.
struct PageFixture {
    PageFixture() {
        page.setSource([this] { return fetch(); },
                       [this](const Json& reply) {
                           if (!reply.is_array())
                               throw std::invalid_argument("The list has an unexpected form.");
                           taken.push_back(reply);
                           return !reply.empty();
                       });
        page.setViews(
            "Could not load things.", [] { return viewNamed("empty"); },
            [this] {
                if (rowsFail)
                    throw std::runtime_error("A row does not draw.");
                return viewNamed("rows");
            });
        page.resize(400, 300);
        page.show();
    }
    bool settled() {
        return QTest::qWaitFor([this] { return page.status() != ListPage::Status::Loading; }, 2000);
    }
    // What the page shows: "spinner", "error: <its text>", "rows" or "empty".
    QString shown() const {
        QWidget* body = page.body();
        if (body->objectName() != "listBody")
            return "unnamed body";
        if (body->findChild<mw::BusySpinner*>())
            return "spinner";
        if (auto* message = body->findChild<QLabel*>("errorRetryMessage"))
            return "error: " + message->text();
        return body->property("view").toString();
    }

    ListPage page{QStringLiteral("listBody")};
    std::function<Json()> fetch;
    std::vector<Json> taken;
    bool rowsFail = false;
};

}  // namespace

class ListPageTest : public QObject {
    Q_OBJECT

  private slots:
    void showsWhatTheLoadCameTo();
    void retryLoadsAgain();
    void onlyTheLatestReplyIsTaken();
    void aTakeMayKeepTheReplyItself();
    void rowsBuiltOnAWorker();
    void readSourceAsksFromAWorkerWhileTheWindowAnswers();
    void rowActionsWaitForTheirCallAndTheListPainted();
};

void ListPageTest::showsWhatTheLoadCameTo() {
    const struct {
        const char* name;
        std::function<Json()> fetch;
        bool rowsFail;
        ListPage::Status status;
        QString shown;
    } cases[] = {
        {"rows",
         [] {
             return Json::array({1, 2});
         },
         false, ListPage::Status::Loaded, "rows"},
        {"nothing yet", [] { return Json::array(); }, false, ListPage::Status::Loaded, "empty"},
        {"refused", []() -> Json { throw mw::ApiError(403, "You may not see these."); }, false,
         ListPage::Status::Failed, "error: Could not load things.\nYou may not see these."},
        {"connection lost", []() -> Json { throw std::runtime_error("connection lost"); }, false,
         ListPage::Status::Failed, "error: Could not load things.\nconnection lost"},
        {"reply does not read",
         [] {
             return Json{{"data", 1}};
         },
         false, ListPage::Status::Failed, "error: Could not load things.\nThe list has an unexpected form."},
        {"list fails to draw", [] { return Json::array({1}); }, true, ListPage::Status::Failed,
         "error: Could not load things.\nA row does not draw."},
    };
    for (const auto& c : cases) {
        PageFixture f;
        f.fetch = c.fetch;
        f.rowsFail = c.rowsFail;
        std::vector<ListPage::Status> seen;
        QObject::connect(&f.page, &ListPage::statusChanged,
                         [&seen](ListPage::Status s) { seen.push_back(s); });
        f.page.reload();
        // The spinner is up before the request goes out.
        QCOMPARE(f.shown(), QString("spinner"));
        QVERIFY2(f.settled(), c.name);
        QCOMPARE(f.page.status(), c.status);
        QCOMPARE(f.shown(), c.shown);
        QVERIFY2(seen.size() == 2 && seen.front() == ListPage::Status::Loading && seen.back() == c.status,
                 c.name);
    }
}

void ListPageTest::retryLoadsAgain() {
    PageFixture f;
    bool down = true;
    f.fetch = [&]() -> Json {
        if (down)
            throw std::runtime_error("connection lost");
        return Json::array({1});
    };
    f.page.reload();
    QVERIFY(f.settled());
    QCOMPARE(f.page.error(), QString("connection lost"));
    down = false;
    QTest::mouseClick(f.page.body()->findChild<QPushButton*>("errorRetryButton"), Qt::LeftButton);
    QCOMPARE(f.shown(), QString("spinner"));
    QVERIFY(f.settled());
    QCOMPARE(f.shown(), QString("rows"));
    QVERIFY(f.page.error().isEmpty());
}

void ListPageTest::onlyTheLatestReplyIsTaken() {
    PageFixture f;
    int sent = 0;
    // The first request waits in a nested event loop (as the network client does) while a
    // reload's request is sent and answered; its older reply comes back last.
    f.fetch = [&] {
        const int mine = ++sent;
        if (mine == 1) {
            f.page.reload();
            (void)QTest::qWaitFor([&] { return !f.taken.empty(); }, 2000);
            return Json::array({"older"});
        }
        return Json::array({"newer"});
    };
    f.page.reload();
    QTRY_COMPARE(sent, 2);
    QTest::qWait(20);
    QCOMPARE(f.taken, (std::vector<Json>{Json::array({"newer"})}));
    QCOMPARE(f.page.status(), ListPage::Status::Loaded);
    QCOMPARE(f.shown(), QString("rows"));

    // Reloads that come quicker than the event loop send one request, the latest's.
    f.taken.clear();
    f.fetch = [&] { return Json::array({++sent}); };
    for (int i = 0; i < 3; ++i)
        f.page.reload();
    QVERIFY(f.settled());
    QTest::qWait(20);
    QCOMPARE(f.taken, (std::vector<Json>{Json::array({3})}));
}

void ListPageTest::rowsBuiltOnAWorker() {
    ListPage page{QStringLiteral("listBody")};
    std::function<Json()> fetch;
    std::atomic<bool> builtOnWindowThread = false;
    std::atomic<bool> release = false;
    std::atomic<bool> building = false;  // the older reply's rows are being built
    QThread* window = QThread::currentThread();
    std::vector<std::vector<int>> taken;
    page.setSource<std::vector<int>>([&] { return fetch(); },
                                     [&](Json& reply) {
                                         builtOnWindowThread =
                                             builtOnWindowThread || QThread::currentThread() == window;
                                         if (!reply.is_array())
                                             throw std::invalid_argument("The list has an unexpected form.");
                                         // The older reply's rows are still being built when the newer
                                         // request goes out.
                                         if (reply == Json::array({1})) {
                                             building = true;
                                             for (int i = 0; i < 200 && !release; ++i)
                                                 QThread::msleep(10);
                                         }
                                         return reply.get<std::vector<int>>();
                                     },
                                     [&](std::vector<int>& rows) {
                                         taken.push_back(std::move(rows));
                                         return !taken.back().empty();
                                     });
    page.setViews(
        "Could not load things.", [] { return viewNamed("empty"); }, [] { return viewNamed("rows"); });
    page.show();
    const auto settled = [&] {
        return QTest::qWaitFor([&] { return page.status() != ListPage::Status::Loading; }, 2000);
    };

    fetch = [] { return Json::array({4, 5}); };
    page.reload();
    QVERIFY(settled());
    QCOMPARE(page.status(), ListPage::Status::Loaded);
    QCOMPARE(taken, (std::vector<std::vector<int>>{{4, 5}}));
    QVERIFY(!builtOnWindowThread);

    // What the build throws is shown as a failed load.
    fetch = [] { return Json{{"data", 1}}; };
    page.reload();
    QVERIFY(settled());
    QCOMPARE(page.status(), ListPage::Status::Failed);
    QCOMPARE(page.error(), QString("The list has an unexpected form."));

    // A reload while the rows are built: only the newer rows are taken in.
    taken.clear();
    fetch = [] { return Json::array({1}); };
    page.reload();
    QTRY_VERIFY(page.status() == ListPage::Status::Loading && page.body()->findChild<mw::BusySpinner*>());
    QTRY_VERIFY(building);
    fetch = [] { return Json::array({2, 3}); };
    page.reload();
    QVERIFY(settled());
    release = true;
    QVERIFY(mw::JobRunner::waitForIdle(3000));
    QCoreApplication::processEvents();
    QCOMPARE(taken, (std::vector<std::vector<int>>{{2, 3}}));
    QCOMPARE(page.status(), ListPage::Status::Loaded);
}

void ListPageTest::aTakeMayKeepTheReplyItself() {
    ListPage page{QStringLiteral("listBody")};
    std::vector<Json> kept;
    int sent = 0;
    std::function<Json()> fetch;
    page.setSource([&] { return fetch(); },
                   [&](Json& reply) {
                       kept.push_back(std::move(reply));
                       return true;
                   });
    page.setViews("Could not load things.", {}, [] { return viewNamed("rows"); });
    page.show();
    // The whole reply reaches the take, and a superseded one, answered last from a nested
    // event loop, reaches neither it nor the next load.
    fetch = [&] {
        const int mine = ++sent;
        if (mine == 1) {
            page.reload();
            (void)QTest::qWaitFor([&] { return !kept.empty(); }, 2000);
            return Json{{"data", Json::array({"older"})}};
        }
        return Json{{"data", Json::array({mine, "rows"})}};
    };
    page.reload();
    QTRY_COMPARE(sent, 2);
    QTest::qWait(20);
    QCOMPARE(kept, (std::vector<Json>{Json{{"data", Json::array({2, "rows"})}}}));
    page.reload();
    QTRY_COMPARE(kept.size(), std::size_t(2));
    QCOMPARE(kept.back(), (Json{{"data", Json::array({3, "rows"})}}));
    QCOMPARE(page.status(), ListPage::Status::Loaded);
}

void ListPageTest::rowActionsWaitForTheirCallAndTheListPainted() {
    // Rows of two buttons; each press sends a call whose reply loads the list again.
    ListPage page{QStringLiteral("listBody")};
    int calls = 0;
    page.setSource([] { return Json::array({1}); }, [](const Json&) { return true; });
    page.setViews("Could not load things.", {}, [&] {
        auto* rows = new QWidget;
        auto* column = new QVBoxLayout(rows);
        for (const char* name : {"first", "second"}) {
            auto* button = new QPushButton(QString::fromLatin1(name), rows);
            button->setObjectName(QString::fromLatin1(name));
            column->addWidget(button);
            mw::RowActionGuard::onClick(button, [&page, &calls] {
                mw::ScreenCall::start(
                    &page, nullptr,
                    [&calls] {
                        ++calls;
                        return Json::object();
                    },
                    [&page](const Json&) { page.reload(); });
            });
        }
        return rows;
    });
    page.resize(300, 200);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const auto button = [&page](const char* name) { return page.body()->findChild<QPushButton*>(name); };
    const auto open = [&page] {
        return QTest::qWaitFor([&page] { return !page.rowActions().held(); }, 2000);
    };
    page.reload();
    QVERIFY(QTest::qWaitFor([&] { return button("first"); }, 2000));
    QVERIFY(open());

    // Before the first press's call has run, another row's press (not a double click: the
    // presses are far apart in time) sends nothing.
    const QPointer<QWidget> before = page.body();
    QTest::mouseClick(button("first"), Qt::LeftButton);
    QVERIFY(page.rowActions().held());
    QTest::mouseClick(button("second"), Qt::LeftButton);
    // The reloaded rows take no press until they have been painted.
    bool heldWhenShown = false;
    QObject::connect(&page, &ListPage::statusChanged, &page, [&](ListPage::Status status) {
        if (status == ListPage::Status::Loaded)
            heldWhenShown = page.rowActions().held();
    });
    QVERIFY(QTest::qWaitFor([&] { return !before && page.status() == ListPage::Status::Loaded; }, 2000));
    QVERIFY(heldWhenShown);
    QCOMPARE(calls, 1);
    QVERIFY(open());
    const QPointer<QWidget> beforeSecond = page.body();
    QTest::mouseClick(button("second"), Qt::LeftButton);
    QTRY_COMPARE(calls, 2);
    // The reload the second call asked for has put its rows up and laid them out.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !beforeSecond && page.status() == ListPage::Status::Loaded && page.body()->isVisible() &&
                   !page.body()->size().isEmpty();
        },
        2000));

    // New rows on screen hold the presses until a paint has reached them; rows out of sight
    // (which no press can reach) hold nothing.
    QVERIFY(open());
    page.rowActions().showRows(page.body());
    QVERIFY(page.rowActions().held());
    page.body()->update();
    QVERIFY(open());
    page.rowActions().showRows(page.body());
    page.hide();
    QVERIFY(!page.rowActions().held());
}

namespace {

// A client whose reads for workers come from a reader of its own (as the in-process client's
// go through a connection of their own), each answered by the test.
class ClientWithReader : public mwtest::ScriptedApiClient {
  public:
    explicit ClientWithReader(Answer readerAnswer)
        : ScriptedApiClient(
              [](const Call&) -> Json { throw std::logic_error("asked on the window's thread"); }),
          reader_(std::make_shared<mwtest::ScriptedApiClient>(std::move(readerAnswer))) {}
    std::shared_ptr<mw::ApiClient> readerForWorker() override {
        reader_->setToken(token());
        return reader_;
    }

  private:
    std::shared_ptr<mwtest::ScriptedApiClient> reader_;
};

}  // namespace

void ListPageTest::readSourceAsksFromAWorkerWhileTheWindowAnswers() {
    QThread* window = QThread::currentThread();
    std::atomic<bool> askedOnWindowThread = false;
    std::atomic<bool> release = false;
    std::atomic<int> asked = 0;
    ClientWithReader api([&](const mwtest::ScriptedApiClient::Call& call) -> Json {
        askedOnWindowThread = askedOnWindowThread || QThread::currentThread() == window;
        ++asked;
        // The first request is still out when the window's timer below runs and a newer one goes.
        if (call.path == "/things?page=1") {
            for (int i = 0; i < 300 && !release; ++i)
                QThread::msleep(10);
        }
        if (call.path == "/things?page=3")
            throw mw::ApiError(403, "Missing permission: things.view");
        return Json::array({call.path == "/things?page=1" ? 1 : 2});
    });
    api.setToken(std::string("t1"));

    ListPage page{QStringLiteral("listBody")};
    int pageNo = 1;
    std::vector<std::vector<int>> taken;
    page.setReadSource<std::vector<int>>(
        api,
        [&pageNo]() -> mw::ScreenCall::ReadLine::Read {
            const std::string path = "/things?page=" + std::to_string(pageNo);
            return [path](mw::ApiClient& reader) { return reader.get(path); };
        },
        [](Json& reply) { return reply.get<std::vector<int>>(); },
        [&](std::vector<int>& rows) {
            taken.push_back(std::move(rows));
            return true;
        });
    page.setViews(
        "Could not load things.", [] { return viewNamed("empty"); }, [] { return viewNamed("rows"); });
    page.show();

    page.reload();
    // The window's thread is free while the request runs: a timer of its own comes round.
    bool windowAnswered = false;
    QTimer::singleShot(20, &page, [&] { windowAnswered = true; });
    QVERIFY(QTest::qWaitFor([&] { return windowAnswered; }, 2000));
    QCOMPARE(page.status(), ListPage::Status::Loading);
    QVERIFY(QTest::qWaitFor([&] { return asked == 1; }, 2000));

    // A reload while the first is out: only its reply is taken, the first is dropped.
    pageNo = 2;
    page.reload();
    QVERIFY(QTest::qWaitFor([&] { return page.status() == ListPage::Status::Loaded; }, 2000));
    release = true;
    QVERIFY(mw::JobRunner::waitForIdle(4000));
    QCoreApplication::processEvents();
    QCOMPARE(taken, (std::vector<std::vector<int>>{{2}}));
    QVERIFY(!askedOnWindowThread);
    QCOMPARE(api.calls.size(), std::size_t(0));

    // A refusal on the worker reaches the error view as a refusal of rights: no Retry.
    pageNo = 3;
    page.reload();
    QVERIFY(QTest::qWaitFor([&] { return page.status() == ListPage::Status::Failed; }, 2000));
    QVERIFY(!page.error().isEmpty());
    QVERIFY(!page.body()->findChild<QPushButton*>("errorRetryButton"));
}

MIRROWEN_QTEST_MAIN(ListPageTest)
#include "tst_ListPage.moc"
