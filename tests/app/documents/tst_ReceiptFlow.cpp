// A sale's receipt as the cashier meets it: printed once after its sale when the printer is set
// to, fetched and shown in the receipt dialog, printed there on the button only; nothing at all
// once the screen is gone; every failure as a message; a printer that takes the connection and
// never reads leaves the window live (and the dialog's button busy).
// Pictures of the dialog (light, dark, Urdu) are written under $MIRROWEN_SHOTS_DIR/receipt.
#include "app/jobs/JobRunner.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Theme.h"
#include "app/widgets/feedback/SnackBar.h"
#include "documents/PdfShareDialog.h"
#include "documents/ReceiptDialog.h"
#include "documents/ReceiptFlow.h"
#include "i18n/Translation.h"
#include "output/printer/NetworkPrinter.h"
#include "output/printer/PrintError.h"
#include "output/printer/PrintTargets.h"
#include "output/printing/ReceiptPrinting.h"
#include "output/receipt/ReceiptBuilder.h"
#include "output/receipt/ReceiptFixtures.h"
#include "output/receipt/ReceiptText.h"
#include "output/support/LoopbackListener.h"
#include "screens/support/ScreenActions.h"
#include "support/QtTestRegistry.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>

using mw::Json;

namespace {

// The backend as the receipt flow sees it: a receipt and the shop's settings, or a failure.
class ScriptedApi : public mw::ApiClient {
  public:
    // Answers from the scripts in a fixed order: note the path, run the hook, then a failure, then
    // a reply, then 404. A failure wins over a reply for the same path, so a case can add one for
    // the receipt without removing the good reply that init() sets.
    Json get(const std::string& path) override {
        // Noted before the outcome is known, so requests that fail are counted as well.
        gets.push_back(path);
        // The hook runs while the caller still waits for its answer, which lets a case change the
        // screen in the middle of a request.
        if (beforeReply)
            beforeReply(path);
        if (auto it = failures.find(path); it != failures.end())
            std::rethrow_exception(it->second);
        if (auto it = replies.find(path); it != replies.end())
            return it->second;
        throw mw::ApiError(404, "Not found.");
    }
    // Writes succeed with an empty object and are not noted in `gets`.
    Json post(const std::string&, const Json& = Json::object()) override { return Json::object(); }
    Json put(const std::string&, const Json& = Json::object()) override { return Json::object(); }
    Json del(const std::string&) override { return Json::object(); }
    void setToken(std::optional<std::string>) override {}
    std::optional<std::string> token() const override { return std::nullopt; }
    std::string baseUrl() const override { return "local://test"; }

    std::map<std::string, Json> replies;
    // An exception_ptr keeps the thrown type, so one map can hold an ApiError and a plain
    // runtime_error and rethrow each as it was.
    std::map<std::string, std::exception_ptr> failures;
    std::function<void(const std::string&)> beforeReply;
    // Paths in the order asked, repeats included, so a case can check both what was requested and
    // how often.
    std::vector<std::string> gets;
};

// Runs on the print worker: `sends` may be read meanwhile, `jobs` once the worker is idle.
class RecordingTarget : public mw::PrintTarget {
  public:
    // A set failure throws before anything is recorded: a failed print leaves `jobs` empty and
    // `sends` unchanged.
    void send(const QByteArray& job) override {
        if (!failWith.isEmpty())
            throw mw::PrintError(failWith);
        jobs.push_back(job);
        // Counted after the job is stored and before the stall below, so a test can see the count
        // reach 1 while the worker is still held by the printer.
        ++sends;
        // A printer whose buffer is already full: the job goes after more than the socket holds.
        if (stallPort > 0)
            mw::NetworkPrinter("127.0.0.1", stallPort, 2000, 800)
                .send(QByteArray(64 * 1024 * 1024, '\0') + job);
    }
    std::vector<QByteArray> jobs;
    // Atomic because the window's thread reads it while the worker adds to it. The other members
    // are plain and must be set before a print starts.
    std::atomic<int> sends = 0;
    QString failWith;
    // Zero means no stall; otherwise the port of a local listener that accepts and does not read.
    int stallPort = 0;
};

// The 7 is the sale id the cases pass to the receipt functions, so the two must change together.
const std::string kReceiptPath = "/sales/7/receipt";

// Drives the receipt functions, which get a screen and a sale id, against a scripted backend and a
// recording printer. The state, the backend and the printer live for the whole run; init() resets
// their scripts and records and makes a new screen for each case. A case sets its printer and
// failures first, starts the flow, then waits for the worker before it reads the jobs.
class TestReceiptFlow : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir config_;
    // Not owned: the AppState owns the client, so this pointer is valid as long as `state_` is.
    ScriptedApi* api_ = nullptr;
    std::unique_ptr<mw::AppState> state_;
    std::shared_ptr<RecordingTarget> target_;
    // Held by pointer so that a case can destroy the screen while a request or a print is under
    // way.
    std::unique_ptr<QWidget> screen_;

    // Puts the settings into the scripted reply, so the flow reads them through its own request.
    // Call it before the flow starts, since a reply already given does not change. The host is
    // filled in for a network printer only.
    void usePrinter(const QString& type, bool autoprint) {
        mw::PrinterSettings s;
        s.type = type;
        s.host = type == "network" ? "127.0.0.1" : "";
        s.autoprint = autoprint;
        api_->replies["/app-settings"] = Json{{"data", s.toSettingsMap("printer")}};
    }

    // Runs `inside` on the receipt dialog once it is up, then closes it with its Close button;
    // answers whether a dialog showed while `open` ran.
    static bool withDialog(const std::function<void()>& open,
                           const std::function<void(mw::ReceiptDialog&)>& inside = {}) {
        bool seen = false;
        QTimer poll;
        poll.setInterval(5);
        // `open` does not return while the dialog is up, so a timer firing in the dialog's event
        // loop has to do the work. `seen` is set before `inside` runs, so later ticks do not run
        // it again. A failed check in `inside` returns from that lambda alone, and the dialog is
        // still closed.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The cast gives null for another kind of modal window, so a share dialog on top is
            // left alone.
            auto* dialog = qobject_cast<mw::ReceiptDialog*>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            seen = true;
            if (inside)
                inside(*dialog);
            if (auto* close = dialog->findChild<QPushButton*>("receiptClose"))
                close->click();
        });
        poll.start();
        // A dialog left open is closed, by a timer that ends with this call: one that outlived it
        // would close a later case's dialog on a slow machine.
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] {
            if (auto* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        // Ten seconds is longer than the longest wait used inside a dialog, 8000 ms in the stalled
        // printer case, so this timer does not cut that wait short.
        stuck.start(10000);
        open();
        return seen;
    }

    // Needs a live screen, so it must not be called once a case has destroyed `screen_`.
    QString screenMessage() const { return mw::SnackBar::of(screen_.get()).current(); }

  private slots:
    void initTestCase() {
        // Set before the AppState is built, so a lookup of the configuration folder from here on
        // finds the temporary one and not the user's.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        auto api = std::make_unique<ScriptedApi>();
        // Taken before the move, after which the unique_ptr here is empty.
        api_ = api.get();
        state_ = std::make_unique<mw::AppState>(std::move(api));
        target_ = std::make_shared<RecordingTarget>();
        // Hands out the same recorder for whatever host the settings name, and null when they name
        // no target. Null is what the flow meets when the shop has no receipt printer.
        mw::PrintTargets::setResolver([this](const mw::PrinterSettings& s) {
            return s.target() ? std::shared_ptr<mw::PrintTarget>(target_) : nullptr;
        });
    }

    void init() {
        // Replaces the whole map, so settings and logos scripted by an earlier case are gone.
        // Until usePrinter() is called, "/app-settings" answers 404.
        api_->replies = {{kReceiptPath, Json{{"data", mwtest::saleReceiptData()}}}};
        api_->failures.clear();
        api_->beforeReply = nullptr;
        api_->gets.clear();
        // Cleared without a lock, which relies on no print from the case before still running.
        target_->jobs.clear();
        target_->sends = 0;
        target_->failWith.clear();
        target_->stallPort = 0;
        screen_ = std::make_unique<QWidget>();
        screen_->resize(900, 700);
        screen_->show();
        // The screen must really be showing: the flow shows and prints nothing for a hidden one,
        // as a later case checks.
        QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
    }

    // After a sale the receipt prints once, quietly; the receipt dialog prints only on its button.
    void afterASaleTheReceiptPrintsOnceAndTheDialogOnlyOnItsButton() {
        usePrinter("network", true);
        // The default settings give the same bytes as the network printer set above, since its
        // type, host and autoprint do not enter the job. There is no logo, as no user is signed in
        // and "/media/shop" is not scripted.
        const QByteArray expected =
            mw::receiptJob(mwtest::saleReceiptData(), mw::PrinterSettings::defaults(), std::nullopt);
        mw::printReceiptAfterSale(screen_.get(), 7);
        QCOMPARE(target_->sends.load(), 0);  // at the next turn, once a dialog shown meanwhile is up
        QTRY_COMPARE(target_->sends.load(), 1);
        // `sends` may already be 1 while the worker is still finishing; the vector is read once it
        // is idle.
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        QCOMPARE(target_->jobs.size(), std::size_t(1));
        QCOMPARE(target_->jobs[0], expected);
        QCOMPARE(screenMessage(), QString());

        QString shownText;
        // No real count is -1, so the comparison below also fails if the lambda never ran.
        int whenShown = -1;
        const bool shown = withDialog(
            [&] { mw::showSaleReceipt(screen_.get(), 7); },
            [&](mw::ReceiptDialog& d) {
                // Gives a wrong automatic print time to show up. The count must still be 1 from
                // the print after the sale, and the button then takes it to 2.
                QTest::qWait(50);
                whenShown = target_->sends;
                // The marks that keep the columns apart in Urdu are invisible.
                shownText =
                    d.findChild<QWidget*>("receiptText")->accessibleDescription().remove(QChar(0x200E));
                d.findChild<QPushButton*>("receiptPrinter")->click();
                QTRY_COMPARE(target_->sends.load(), 2);
            });
        QVERIFY(shown);
        QCOMPARE(whenShown, 1);
        QCOMPARE(shownText, mw::receiptTextLines(mwtest::saleReceiptData()).join('\n'));
    }

    // Nothing is asked for or printed when the shop prints no receipt after a sale.
    void afterASaleNothingPrintsUnlessSetTo_data() {
        // Each row lacks one of the two conditions for printing: the first has a printer without
        // autoprint, the second autoprint without a printer.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("autoprint");
        QTest::newRow("not after every sale") << "network" << false;
        QTest::newRow("no receipt printer") << "none" << true;
    }
    void afterASaleNothingPrintsUnlessSetTo() {
        QFETCH(QString, type);
        QFETCH(bool, autoprint);
        usePrinter(type, autoprint);
        mw::printReceiptAfterSale(screen_.get(), 7);
        // The settings are read at the next turn, and the choice not to print made with them.
        QTRY_COMPARE(api_->gets, std::vector<std::string>{"/app-settings"});
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        QCOMPARE(target_->sends.load(), 0);
        // Compared again after the wait: the exact list shows that the receipt itself was not
        // fetched, even late.
        QCOMPARE(api_->gets, std::vector<std::string>{"/app-settings"});
        QCOMPARE(screenMessage(), QString());
    }

    void withoutAutomaticPrintTheButtonPrintsAndSaysSo() {
        usePrinter("network", false);
        QString message;
        // Starts at a value that fails the check for 0, in case the lambda never runs.
        std::size_t beforePress = 99;
        QVERIFY(withDialog([&] { mw::showSaleReceipt(screen_.get(), 7); },
                           [&](mw::ReceiptDialog& d) {
                               QTest::qWait(30);
                               beforePress = target_->jobs.size();
                               auto* print = d.findChild<QPushButton*>("receiptPrinter");
                               print->click();
                               print->click();  // still busy: no second receipt
                               // The result shows on the dialog's own snack bar, not on the screen
                               // behind it. By then the button must be enabled again, or the next
                               // press would do nothing.
                               QTRY_VERIFY(!mw::SnackBar::of(&d).current().isEmpty());
                               message = mw::SnackBar::of(&d).current();
                               QVERIFY(print->isEnabled());
                               print->click();
                               QTRY_COMPARE(target_->sends.load(), 2);
                           }));
        QCOMPARE(beforePress, std::size_t(0));
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        // Three presses make two jobs: the second fell while the first was being sent, and the
        // third came after its message.
        QCOMPARE(target_->jobs.size(), std::size_t(2));
        QCOMPARE(message, "Sent to the receipt printer.");
    }

    void aStalledPrinterLeavesTheDialogLiveAndItsButtonBusy() {
        usePrinter("network", false);
        mw::testing::LoopbackListener listener;
        listener.acceptAndNeverRead();
        target_->stallPort = listener.port();
        int ticks = 0;
        QTimer clock;
        // The timer ticks on the window's thread, so the count grows only while that thread's
        // event loop runs. A print that blocked the window would stop it.
        QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
        clock.start(20);
        QString whileStalled = "unset";
        QString message;
        bool enabledWhileStalled = true;
        bool enabledAfter = false;
        QVERIFY(withDialog([&] { mw::showSaleReceipt(screen_.get(), 7); },
                           [&](mw::ReceiptDialog& d) {
                               auto* print = d.findChild<QPushButton*>("receiptPrinter");
                               print->click();
                               print->click();
                               const int before = ticks;
                               // Ten ticks of 20 ms are about 200 ms of live window. The button
                               // and the message are then read while the printer still holds the
                               // worker.
                               QTRY_VERIFY(ticks >= before + 10);
                               enabledWhileStalled = print->isEnabled();
                               whileStalled = mw::SnackBar::of(&d).current();
                               // Waits longer than the macro's usual five seconds because the
                               // message comes only after the printer connection gives up.
                               QTRY_VERIFY_WITH_TIMEOUT(!mw::SnackBar::of(&d).current().isEmpty(), 8000);
                               message = mw::SnackBar::of(&d).current();
                               enabledAfter = print->isEnabled();
                           }));
        // Checked out here from copies, as the dialog is gone by now.
        QVERIFY(!enabledWhileStalled);
        QCOMPARE(whileStalled, QString());
        // Compares the start alone, with the listener's port filled in; the text may go on after
        // "whole job".
        QVERIFY2(
            message.startsWith(QStringLiteral("Could not print: The printer at 127.0.0.1:%1 did not take the "
                                              "whole job")
                                   .arg(listener.port())),
            qPrintable(message));
        QVERIFY(enabledAfter);
        // The second press, made during the stall, added no second job.
        QCOMPARE(target_->sends.load(), 1);
    }

    // A stalled printer holds a worker, never the window; a print that ends after its screen
    // closed shows nothing.
    void anAutomaticPrintEndingAfterTheScreenClosedShowsNothing() {
        usePrinter("network", true);
        mw::testing::LoopbackListener listener;
        listener.acceptAndNeverRead();
        target_->stallPort = listener.port();
        int ticks = 0;
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
        clock.start(20);
        mw::printReceiptAfterSale(screen_.get(), 7);
        // The count rises before the stall begins, so from here the worker is busy with the
        // printer that does not read.
        QTRY_COMPARE(target_->sends.load(), 1);
        const int before = ticks;
        QTRY_VERIFY(ticks >= before + 10);
        // Closed before the printer gave up: its message has nowhere to go and goes nowhere.
        screen_.reset();
        QVERIFY(mw::JobRunner::waitForIdle(8000));
        // The worker's result still has to come back through the event loop. This wait lets it
        // arrive, so a use of the destroyed screen would happen inside this case.
        QTest::qWait(50);
        QCOMPARE(target_->sends.load(), 1);
    }

    // One row fails at the printer and one at the fetch before it; both must reach the cashier
    // with the same "Could not print: " in front.
    void failedAutomaticPrintShowsTheReasonOnTheScreen_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("printer") << "printer"
                                 << "Could not print: The printer at 127.0.0.1:9100 did not answer.";
        QTest::newRow("receipt") << "receipt"
                                 << "Could not print: Sale not found.";
    }
    void failedAutomaticPrintShowsTheReasonOnTheScreen() {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        usePrinter("network", true);
        if (failure == "printer")
            target_->failWith = "The printer at 127.0.0.1:9100 did not answer.";
        else
            api_->failures[kReceiptPath] = std::make_exception_ptr(mw::ApiError(404, "Sale not found."));
        mw::printReceiptAfterSale(screen_.get(), 7);
        QTRY_VERIFY(!screenMessage().isEmpty());
        QCOMPARE(screenMessage(), message);
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        // Holds for both rows: the printer throws before it records, and without a receipt no job
        // gets that far.
        QVERIFY(target_->jobs.empty());
    }

    void printsCarryTheSignedInShopsLogo() {
        QImage logo(120, 60, QImage::Format_RGB32);
        logo.fill(Qt::black);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(logo.save(&buffer, "PNG"));
        // Two shops have an entry, so the job matches only if the flow picks the one under the
        // signed-in tenant, 5, and not simply the first.
        api_->replies["/media/shop"] =
            Json{{"data",
                  Json{{"4", Json{{"data", "AAAA"}}}, {"5", Json{{"data", png.toBase64().toStdString()}}}}}};
        state_->setUser(Json{{"id", 1}, {"tenant_id", 5}, {"name", "Olive Owner"}});

        mw::PrinterSettings printer;
        printer.type = "network";
        printer.host = "127.0.0.1";
        // Called with the settings in hand, so "/app-settings" needs no reply here.
        mw::printReceiptWithFeedback(screen_.get(), mwtest::saleReceiptData(), printer, true);
        // The user is cleared right after the call, while the print may still be under way. The
        // job must carry the logo of the shop that was signed in when the print was asked for.
        state_->setUser(Json::object());
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        QTest::qWait(20);
        QCOMPARE(target_->jobs.size(), std::size_t(1));
        QCOMPARE(target_->jobs[0], mw::receiptJob(mwtest::saleReceiptData(), printer, png));
        // Shows that the logo changes the bytes; without this, the comparison above could pass
        // with the logo left out on both sides.
        QVERIFY(target_->jobs[0] != mw::receiptJob(mwtest::saleReceiptData(), printer, std::nullopt));
        QCOMPARE(screenMessage(), QString());  // quiet
    }

    void withoutAPrinterTheDialogOffersNoReceiptPrinter() {
        usePrinter("none", true);
        // The order counts too: findChildren lists the buttons as they sit in the dialog's object
        // tree.
        const QStringList expected{"receiptClose", "invoice_a4", "receiptPdf"};
        QStringList visible;
        QVERIFY(withDialog([&] { mw::showSaleReceipt(screen_.get(), 7); },
                           [&](mw::ReceiptDialog& d) {
                               const auto shown = [&d] {
                                   QStringList names;
                                   for (auto* button : d.findChildren<QPushButton*>())
                                       if (button->isVisible())
                                           names << button->objectName();
                                   return names;
                               };
                               // The buttons follow the printer settings the dialog reads.
                               (void)QTest::qWaitFor([&] { return shown() == expected; }, 3000);
                               visible = shown();
                               QCOMPARE(d.windowTitle(), "Receipt");
                           }));
        QCOMPARE(visible, expected);
        QVERIFY(target_->jobs.empty());
        QCOMPARE(screenMessage(), QString());
    }

    // Each document button hands its own PDF, under its own name, to the print-and-share dialog.
    void documentButtonsShareTheirPdf_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("invoice") << "invoice_a4"
                                 << "Invoice INV-20250319-0001"
                                 << "Invoice-INV-20250319-0001.pdf";
        QTest::newRow("receipt") << "receiptPdf"
                                 << "Receipt INV-20250319-0001"
                                 << "Receipt-INV-20250319-0001.pdf";
    }
    void documentButtonsShareTheirPdf() {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, file);
        QString offered;
        usePrinter("none", false);
        QStringList jobNames;
        QList<QByteArray> pdfs;
        // Stands in for the system's printers and save dialog, recording what it is handed. An
        // empty save path means the user cancelled, so no file is written.
        mw::PdfShareDialog::Platform platform;
        platform.printers = [] { return QStringList{"Office"}; };
        platform.print = [&](const QString&, const QString& jobName, const QByteArray& pdf) {
            jobNames << jobName;
            pdfs << pdf;
        };
        platform.chooseSavePath = [&](QWidget*, const QString& suggested) {
            offered = suggested;
            return QString();
        };
        const mw::PdfShareDialog::Platform previous = mw::PdfShareDialog::setPlatform(platform);

        QString shareTitle;
        QTimer share;
        share.setInterval(5);
        // The share dialog is a second modal window, which withDialog() passes over, so it needs a
        // timer of its own to print, save and close it.
        QObject::connect(&share, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<mw::PdfShareDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shareTitle = dialog->windowTitle();
            dialog->print();
            dialog->save();
            dialog->close();
        });
        share.start();
        QVERIFY(withDialog([&] { mw::showSaleReceipt(screen_.get(), 7); },
                           [&](mw::ReceiptDialog& d) { d.findChild<QPushButton*>(button)->click(); }));
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        mw::PdfShareDialog::setPlatform(previous);
        QCOMPARE(shareTitle, name);
        QCOMPARE(jobNames, QStringList{name});
        // value(0) gives an empty array when nothing was printed, so the check fails instead of
        // reading past the end.
        QVERIFY(pdfs.value(0).startsWith("%PDF-"));
        // Only the file name is compared, because the suggested folder depends on the machine.
        QCOMPARE(QFileInfo(offered).fileName(), file);
    }

    void screenGoneBeforeTheReplyShowsAndPrintsNothing_data() {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("afterSale");  // the print after a sale, else the receipt dialog
        QTest::newRow("closed and deleted") << true << false;
        QTest::newRow("hidden") << false << false;
        QTest::newRow("after a sale, closed and deleted") << true << true;
        QTest::newRow("after a sale, hidden") << false << true;
    }
    void screenGoneBeforeTheReplyShowsAndPrintsNothing() {
        QFETCH(bool, deleted);
        QFETCH(bool, afterSale);
        usePrinter("network", true);
        QWidget* screen = screen_.get();
        // Removes the screen at the moment the receipt is requested, before the reply. Requests
        // for other paths pass, so the settings can still be read. Widgets may be touched on the
        // GUI thread only, so this relies on the request running there.
        api_->beforeReply = [&](const std::string& path) {
            if (path != kReceiptPath)
                return;
            if (deleted)
                screen_.reset();
            else
                screen_->hide();
        };
        if (afterSale) {
            mw::printReceiptAfterSale(screen, 7);
            // Waits until the receipt was really asked for, so the hook has run. Without it the
            // case could pass before the flow had started.
            QTRY_VERIFY(std::count(api_->gets.begin(), api_->gets.end(), kReceiptPath) == 1);
        } else {
            QVERIFY(!withDialog([&] { mw::showSaleReceipt(screen, 7); }));
        }
        QTest::qWait(30);
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        QVERIFY(target_->jobs.empty());
        // A destroyed screen has no message to read; a hidden one must have none.
        if (!deleted)
            QCOMPARE(screenMessage(), QString());
    }

    // The rows fail at different points: a refusal by the backend, a lost connection, a receipt
    // with a field of the wrong type, and a reply whose data is null.
    void loadFailuresShowTheirMessageAndNoDialog_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << "refused"
                                 << "Could not load the receipt: Sale not found.";
        QTest::newRow("connection") << "connection"
                                    << "Could not load the receipt: connection lost";
        QTest::newRow("damaged data") << "damaged"
                                      << "Could not load the receipt: ";
        QTest::newRow("no data") << "empty"
                                 << "Could not load the receipt: The reply holds no receipt.";
    }
    void loadFailuresShowTheirMessageAndNoDialog() {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        usePrinter("network", true);
        if (failure == "refused")
            api_->failures[kReceiptPath] = std::make_exception_ptr(mw::ApiError(404, "Sale not found."));
        else if (failure == "connection")
            api_->failures[kReceiptPath] = std::make_exception_ptr(std::runtime_error("connection lost"));
        else if (failure == "damaged") {
            // Only the payments are spoiled, text in place of a list, so the request succeeds and
            // the failure comes when the receipt is put together.
            Json data = mwtest::saleReceiptData();
            data["payments"] = "cash";
            api_->replies[kReceiptPath] = Json{{"data", data}};
        } else
            api_->replies[kReceiptPath] = Json{{"data", nullptr}};
        QVERIFY(!withDialog([&] { mw::showSaleReceipt(screen_.get(), 7); }));
        QVERIFY(target_->jobs.empty());
        if (failure == "damaged") {
            // The reason's wording is not fixed here, only that there is one. The prefix has 28
            // characters, so the whole message needs at least 34.
            QVERIFY2(screenMessage().startsWith(message) && screenMessage().size() > message.size() + 5,
                     qPrintable(screenMessage()));
        } else {
            QCOMPARE(screenMessage(), message);
        }
    }

    void previewAmountsStandAtOneEdgeWhateverTheScriptOfTheirLabel() {
        mw::ReceiptDocument receipt;
        receipt.lines = {
            mw::ReceiptLine::centered(QStringLiteral("Shop")),
            mw::ReceiptLine::amountPair(QString::fromUtf8("उप-योग"), QString::fromUtf8("₹ 17,16,900.00")),
            mw::ReceiptLine::amountPair(QString::fromUtf8("মোট বিক্রি"), QString::fromUtf8("৳ 5,636.00")),
            mw::ReceiptLine::amountPair(QString::fromUtf8("کل رقم"), QStringLiteral("Rs 17,464.00")),
            mw::ReceiptLine::amountPair(QStringLiteral("TOTAL"), QStringLiteral("Rs 17,34,364.00"), true,
                                        true),
        };
        // Built directly from a ready document, with empty sale data and default printer settings,
        // so no request is involved.
        mw::ReceiptDialog dialog(Json::object(), mw::PrinterSettings{}, receipt);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* paper = dialog.findChild<QWidget*>("receiptText");
        QVERIFY(paper);
        const QImage shot = paper->grab().toImage();
        // Bands of rows with dark ink in the paper's right part (the amounts' column, past the
        // labels and the centred name), each with its right-most inked column; the paper's
        // border is light and stays out.
        std::vector<int> rightEdges;
        int bandRight = -1;
        // One pass from top to bottom: rows with ink extend the current band, and the first blank
        // row closes it and stores its right edge. A line of text thus gives one band, provided a
        // blank row follows it, the last line included.
        for (int y = 2; y < shot.height() - 2; ++y) {
            int right = -1;
            // Starts at three fifths of the width: on paper 500 pixels wide it looks at columns
            // 300 to 497. Going left to right, the last dark pixel found is the right-most. The
            // limit of 110 on a scale of 0 to 255 leaves out pale edge pixels.
            for (int x = shot.width() * 3 / 5; x < shot.width() - 2; ++x)
                if (qGray(shot.pixel(x, y)) < 110)
                    right = x;
            if (right >= 0) {
                bandRight = std::max(bandRight, right);
            } else if (bandRight >= 0) {
                rightEdges.push_back(bandRight);
                bandRight = -1;
            }
        }
        // Five lines less the centred name make four bands. Another number would mean that lines
        // ran together or a label reached into the amounts' part.
        QCOMPARE(rightEdges.size(), receipt.lines.size() - 1);
        const auto [low, high] = std::minmax_element(rightEdges.begin(), rightEdges.end());
        // Two pixels are allowed, since the ink of a last character need not end exactly at the
        // text's edge.
        QVERIFY2(*high - *low <= 2, qPrintable(QStringLiteral("%1 to %2").arg(*low).arg(*high)));
    }

    void pictures_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("language");
        QTest::newRow("light-en") << "light"
                                  << "en";
        QTest::newRow("dark-en") << "dark"
                                 << "en";
        QTest::newRow("light-ur") << "light"
                                  << "ur";
    }
    void pictures() {
        QFETCH(QString, theme);
        QFETCH(QString, language);
        const QString base = qEnvironmentVariable("MIRROWEN_SHOTS_DIR");
        // Without the folder each row is skipped, so an ordinary run writes no pictures.
        if (base.isEmpty())
            QSKIP("MIRROWEN_SHOTS_DIR is not set");
        const QString folder = base + "/receipt";
        QVERIFY(QDir().mkpath(folder));
        // The language is set before the theme and the labels are made, as both depend on it:
        // buildTheme() takes it as an argument, and receiptLabels() further down has no other
        // source for it.
        mw::applyUiLanguage(language);
        const mw::Theme look = mw::buildTheme(
            theme == "dark" ? mw::ThemeBrightness::Dark : mw::ThemeBrightness::Light, language);
        mw::ActiveTheme::set(look);
        mw::applyTheme(*qApp, look);

        Json data = mwtest::saleReceiptData();
        if (language == "ur") {
            // Changes the shop's name and the second line's product, so the picture has Urdu
            // content beside the Urdu labels while the other lines stay as they are.
            data["shop"]["name"] = "کونے کی دکان";
            data["lines"][1]["name"] = "دودھ";
        }
        mw::PrinterSettings printer;
        printer.type = "network";
        printer.host = "127.0.0.1";
        mw::ReceiptDialog dialog(data, printer, mw::buildReceipt(data, mw::receiptLabels()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The layouts must settle before the grab, or the picture could show sizes that are not
        // final.
        mwtest::settleLayouts();
        QVERIFY(dialog.grab().save(folder + "/receipt-dialog-" + theme + "-" + language + ".png"));

        // Language and theme belong to the whole process, so they go back to light English for
        // whatever runs next.
        mw::applyUiLanguage("en");
        const mw::Theme light = mw::buildTheme(mw::ThemeBrightness::Light, "en");
        mw::ActiveTheme::set(light);
        mw::applyTheme(*qApp, light);
    }

    // The resolver captured this object, so it is removed while the object still exists. The
    // client goes with `state_`, and `api_` must not be used after that.
    void cleanupTestCase() {
        mw::PrintTargets::setResolver(nullptr);
        screen_.reset();
        state_.reset();
    }
};

}  // namespace

MIRROWEN_QTEST_MAIN(TestReceiptFlow)
#include "tst_ReceiptFlow.moc"
