// Calls from screens: the busy control and the double start, nothing after the screen has gone,
// failures as the screen's message, and the manager's PIN with the second post.
#include "app/kit/ScriptedApiClient.h"
#include "support/QtTestRegistry.h"

#include "app/kit/BusyControl.h"
#include "app/kit/ScreenCall.h"
#include "app/theme/ActiveTheme.h"
#include "i18n/Translation.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <stdexcept>

using mw::ApiError;
using mw::Json;
using mw::ScreenCall;

namespace {

// Answers the manager's PIN prompts that open from now on, in turn: a PIN is typed and
// approved, a null one cancels. The prompts' messages are kept in `shown`, the colours they
// are written in in `colours`.
class PinAnswers : public QObject {
  public:
    explicit PinAnswers(std::vector<QString> pins) : pins_(std::move(pins)) {
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this] { answer(); });
        poll->start(10);
    }
    QStringList shown;
    QList<QColor> colours;

  private:
    void answer() {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != "managerApprovalDialog" || !d->isVisible() || pins_.empty())
            return;
        auto* message = d->findChild<QLabel*>("approvalMessage");
        message->ensurePolished();
        shown << message->text();
        colours << message->palette().color(message->foregroundRole());
        const QString pin = pins_.front();
        pins_.erase(pins_.begin());
        if (pin.isNull()) {
            QTest::mouseClick(d->findChild<QPushButton*>("approval_cancel"), Qt::LeftButton);
            return;
        }
        d->findChild<QLineEdit*>("approval_pin")->setText(pin);
        QTest::mouseClick(d->findChild<QPushButton*>("approval_ok"), Qt::LeftButton);
    }
    std::vector<QString> pins_;
};

// A backend that holds a return back until the manager's PIN 4321 comes with it.
Json managerGate(const mwtest::ScriptedApiClient::Call& call) {
    if (!call.body.contains("approver_pin"))
        throw ApiError(403, "Returns need a manager.", nullptr, "approval_required");
    if (call.body["approver_pin"] != "4321")
        throw ApiError(403, "That manager PIN was not accepted.", nullptr, "invalid_pin");
    return Json{{"data", {{"id", 9}}}};
}

}  // namespace

class ScreenCallTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { mw::applyTheme(*qApp, mw::ActiveTheme::get()); }
    void busyWhileRunningAndOneStartAtATime();
    void theBusyStateIsHeardOnceEachWay();
    void nothingFollowsOnceTheOwnerIsGone();
    void failuresBecomeTheMessage();
    void approvalAsksForThePinAndSendsAgain();
    void approvalCancelledOrNotAsked();
};

void ScreenCallTest::busyWhileRunningAndOneStartAtATime() {
    QWidget screen;
    auto* save = new QPushButton("Save", &screen);
    screen.show();
    int sent = 0;
    bool busyDuringWork = false;
    std::vector<Json> replies;
    const auto work = [&] {
        ++sent;
        busyDuringWork = !save->isEnabled();
        return Json{{"data", sent}};
    };
    QVERIFY(ScreenCall::start(&screen, save, work, [&](const Json& r) { replies.push_back(r); }));
    // Disabled at once, before the event loop runs the call: the busy state paints first.
    QVERIFY(!save->isEnabled());
    QCOMPARE(sent, 0);
    // A second start on the busy control (a double click) is refused.
    QVERIFY(!ScreenCall::start(&screen, save, work, [&](const Json& r) { replies.push_back(r); }));
    QTRY_COMPARE(replies.size(), std::size_t(1));
    QTest::qWait(20);
    QCOMPARE(sent, 1);
    QVERIFY(busyDuringWork);
    QVERIFY(save->isEnabled());
    QCOMPARE(replies.front(), (Json{{"data", 1}}));
    // Over: the control takes the next call.
    QVERIFY(ScreenCall::start(&screen, save, work, [&](const Json& r) { replies.push_back(r); }));
    QTRY_COMPARE(replies.size(), std::size_t(2));
}

void ScreenCallTest::theBusyStateIsHeardOnceEachWay() {
    QWidget screen;
    auto* save = new QPushButton("Save", &screen);
    screen.show();
    std::vector<bool> heard;
    bool enabledWhenHeard = false;
    auto* spinner = new QWidget(&screen);
    mw::BusyControl::whenChanged(save, spinner, [&](bool busy) {
        heard.push_back(busy);
        enabledWhenHeard = save->isEnabled();
    });
    bool replied = false;
    QVERIFY(ScreenCall::start(
        &screen, save, [] { return Json(); }, [&](const Json&) { replied = true; }));
    QCOMPARE(heard, std::vector<bool>{true});
    QTRY_VERIFY(replied);
    QCOMPARE(heard, (std::vector<bool>{true, false}));
    // Heard with the button given back, before the reply runs.
    QVERIFY(enabledWhenHeard);
    // Marking it twice is marking it once.
    mw::BusyControl::set(save, true);
    mw::BusyControl::set(save, true);
    mw::BusyControl::set(save, false);
    mw::BusyControl::set(save, false);
    QCOMPARE(heard, (std::vector<bool>{true, false, true, false}));
    // Nothing is heard once the context is gone.
    delete spinner;
    mw::BusyControl::set(save, true);
    QCOMPARE(heard.size(), std::size_t(4));
    mw::BusyControl::set(save, false);
}

void ScreenCallTest::nothingFollowsOnceTheOwnerIsGone() {
    int sent = 0, followed = 0;
    const auto count = [&](const auto&) { ++followed; };
    {
        // Closed before the event loop came round: nothing is sent.
        auto* screen = new QWidget;
        QVERIFY(ScreenCall::start(
            screen, nullptr,
            [&] {
                ++sent;
                return Json();
            },
            count, count));
        delete screen;
        QTest::qWait(20);
        QCOMPARE(sent, 0);
    }
    {
        // Closed while the request ran (a nested event loop): neither the reply nor the failure
        // runs, and a control outside the screen is given back.
        QPointer<QWidget> screen;
        QPushButton outside("Save");
        for (bool fails : {false, true}) {
            screen = new QWidget;
            QVERIFY(ScreenCall::start(
                screen, &outside,
                [&] {
                    ++sent;
                    delete screen.data();
                    if (fails)
                        throw std::runtime_error("connection lost");
                    return Json{{"data", 1}};
                },
                count, count));
            QTRY_VERIFY(outside.isEnabled());
        }
        QTest::qWait(20);
        QCOMPARE(sent, 2);
    }
    QCOMPARE(followed, 0);
}

void ScreenCallTest::failuresBecomeTheMessage() {
    QWidget screen;
    screen.show();
    const struct {
        const char* name;
        std::function<Json()> work;
        std::function<void(const Json&)> reply;
        QString message;
    } cases[] = {
        {"refusal",
         []() -> Json { throw ApiError(422, "The name has already been taken."); },
         {},
         "The name has already been taken."},
        {"fault", []() -> Json { throw std::runtime_error("connection lost"); }, {}, "connection lost"},
        {"not an exception", []() -> Json { throw 7; }, {}, "Something went wrong."},
        {"reply that does not read",
         [] {
             return Json{{"data", nullptr}};
         },
         [](const Json&) { throw std::invalid_argument("The list has an unexpected form."); },
         "The list has an unexpected form."},
    };
    for (const auto& c : cases) {
        QString message;
        QVERIFY(ScreenCall::start(&screen, nullptr, c.work, c.reply, [&](const QString& m) { message = m; }));
        QVERIFY2(QTest::qWaitFor([&] { return !message.isEmpty(); }, 2000), c.name);
        QCOMPARE(message, c.message);
    }
    // The backend's fixed sentences are shown in the interface language.
    mw::applyUiLanguage("ur");
    QString message;
    QVERIFY(ScreenCall::start(
        &screen, nullptr,
        []() -> Json { throw ApiError(500, "The disk is full. Free some space and try again."); }, {},
        [&](const QString& m) { message = m; }));
    QVERIFY(QTest::qWaitFor([&] { return !message.isEmpty(); }, 2000));
    mw::applyUiLanguage("en");
    QCOMPARE(message, QString::fromUtf8("ڈسک بھر گئی ہے۔ کچھ جگہ خالی کریں اور دوبارہ کوشش کریں۔"));
}

void ScreenCallTest::approvalAsksForThePinAndSendsAgain() {
    QWidget screen;
    screen.show();
    mwtest::ScriptedApiClient api(managerGate);
    PinAnswers answers({" 1111 ", "4321"});
    const Json body{{"lines", Json::array({Json{{"id", 3}, {"quantity", 1}}})}, {"reason", "damaged"}};
    const Json reply = ScreenCall::postWithApproval(&screen, api, "/sales/5/returns", body);
    QCOMPARE(reply, (Json{{"data", {{"id", 9}}}}));
    // The backend's own words each time, then the request again with the PIN as typed, trimmed.
    QCOMPARE(answers.shown, (QStringList{"Returns need a manager.", "That manager PIN was not accepted."}));
    // The refused PIN reads as an error; the first request does not.
    const auto& colors = mw::ActiveTheme::get().colors;
    QCOMPARE(answers.colours, (QList<QColor>{colors.text, colors.error}));
    QCOMPARE(api.calls.size(), std::size_t(3));
    QCOMPARE(api.calls[0].body, body);
    Json withPin = body;
    withPin["approver_pin"] = "1111";
    QCOMPARE(api.calls[1].body, withPin);
    QCOMPARE(api.calls[2].body["approver_pin"], Json("4321"));
    QCOMPARE(api.calls[2].path, std::string("/sales/5/returns"));
}

void ScreenCallTest::approvalCancelledOrNotAsked() {
    const auto refusal = [](QWidget* owner, mwtest::ScriptedApiClient& api) -> std::optional<ApiError> {
        try {
            ScreenCall::postWithApproval(owner, api, "/sales", Json{{"discount_total", 50}});
        } catch (const ApiError& e) {
            return e;
        }
        return std::nullopt;
    };
    QWidget screen;
    screen.show();
    {
        mwtest::ScriptedApiClient api(managerGate);
        PinAnswers answers({QString()});
        const auto e = refusal(&screen, api);
        QVERIFY(e);
        QCOMPARE(e->status, 403);
        QCOMPARE(e->message, std::string("Approval cancelled."));
        QCOMPARE(api.calls.size(), std::size_t(1));
    }
    {
        // A refusal with per-field errors is the form's to show: no prompt.
        mwtest::ScriptedApiClient api([](const auto&) -> Json {
            throw ApiError(422, "Check the discount.", Json{{"discount_total", {"Too large."}}},
                           "approval_required");
        });
        const auto e = refusal(&screen, api);
        QVERIFY(e);
        QCOMPARE(e->message, std::string("Check the discount."));
    }
    {
        // A screen no longer shown asks nobody: the refusal comes back as it was.
        QWidget hidden;
        mwtest::ScriptedApiClient api(managerGate);
        const auto e = refusal(&hidden, api);
        QVERIFY(e);
        QCOMPARE(e->code.value_or(""), std::string("approval_required"));
        QCOMPARE(api.calls.size(), std::size_t(1));
    }
}

MIRROWEN_QTEST_MAIN(ScreenCallTest)
#include "tst_ScreenCall.moc"
