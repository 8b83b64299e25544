// The printer test page from a settings button: a printer that holds the job holds a worker,
// not the window; the button is busy and takes no second press; the outcome comes after, in
// the words the form shows, and never once the button has gone.
#include "app/jobs/JobRunner.h"
#include "documents/TestPagePrint.h"
#include "output/printer/PrintError.h"
#include "output/printer/PrintTargets.h"
#include "output/printing/ReceiptPrinting.h"
#include "support/QtTestRegistry.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <semaphore>
#include <stdexcept>

namespace {

// Runs on the print worker: `sends` may be read meanwhile, `jobs` once the worker is idle.
class HeldPrinter : public mw::PrintTarget {
  public:
    // The order matters: the call is counted before it can block, so a test can tell that the
    // worker has arrived while the job is still held. A job that fails is counted but not stored.
    void send(const QByteArray& job) override {
        ++sends;
        if (hold)
            hold->acquire();
        if (failure)
            std::rethrow_exception(failure);
        jobs.push_back(job);
    }
    // Borrowed from the running test; null means no waiting. The test must release it and let the
    // worker finish before the semaphore goes out of scope.
    std::binary_semaphore* hold = nullptr;
    std::exception_ptr failure;
    std::atomic<int> sends = 0;
    std::vector<QByteArray> jobs;
};

// Enough for target() to yield a printer. Nothing connects to the address, because the resolver
// set in init answers with the HeldPrinter.
mw::PrinterSettings networkSettings() {
    mw::PrinterSettings s = mw::PrinterSettings::defaults();
    s.type = "network";
    s.host = "127.0.0.1";
    return s;
}

class TestTestPagePrint : public QObject {
    Q_OBJECT

  private:
    // Made anew for each test, so counts, jobs and failures start empty.
    std::shared_ptr<HeldPrinter> printer_;
    mw::PrintTargets::Resolver previous_;

  private slots:
    void init() {
        printer_ = std::make_shared<HeldPrinter>();
        previous_ = mw::PrintTargets::setResolver([this](const mw::PrinterSettings& s) {
            // Settings without a target resolve to null, which is how the "none" row reaches its
            // message.
            return s.target() ? std::shared_ptr<mw::PrintTarget>(printer_) : nullptr;
        });
    }
    void cleanup() {
        // Jobs must be done before the resolver is put back and the next init replaces the
        // printer.
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        mw::PrintTargets::setResolver(previous_);
    }

    void aPrinterThatHoldsThePageHoldsAWorkerNotTheWindow() {
        // Starts at zero, so the worker blocks in send until the release below.
        std::binary_semaphore hold(0);
        printer_->hold = &hold;
        QPushButton button("Print test page");
        button.show();
        int presses = 0;
        int answers = 0;
        // Starts with a text because nullopt means success; otherwise the later comparison would
        // pass with no answer at all.
        std::optional<QString> failure = QString("not yet");
        QObject::connect(&button, &QPushButton::clicked, [&] {
            ++presses;
            mw::printTestPageFrom(&button, networkSettings(), "Corner Shop",
                                  [&](const std::optional<QString>& f) {
                                      ++answers;
                                      failure = f;
                                  });
        });
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);

        button.click();
        QVERIFY(!button.isEnabled());
        button.click();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(presses, 1);
        // From here on the worker is known to be inside send, waiting on the semaphore.
        QTRY_COMPARE(printer_->sends.load(), 1);
        const int before = ticks;
        // Five more ticks of 10 ms show the event loop running for about 50 ms while the printer
        // still holds the job.
        QTRY_VERIFY(ticks >= before + 5);
        QCOMPARE(answers, 0);
        hold.release();
        QTRY_COMPARE(answers, 1);
        QCOMPARE(failure, std::nullopt);
        QVERIFY(button.isEnabled());
        // The jobs list has no lock, so the worker must be idle before it is read.
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        QCOMPARE(printer_->jobs.size(), std::size_t(1));
        // The expected bytes come from the same builder, so this checks that the page reaches the
        // printer unchanged, not how it looks.
        QCOMPARE(printer_->jobs[0], mw::testPageJob(networkSettings(), "Corner Shop"));
    }

    void failuresAreShownInTheFormsWords_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<std::exception_ptr>("thrown");
        QTest::addColumn<QString>("shown");
        // The null exception is never thrown: with no printer to send to, the message comes from
        // the settings alone.
        QTest::newRow("no printer") << "none" << std::exception_ptr() << "Choose a printer first.";
        QTest::newRow("printer's own message")
            << "network"
            << std::make_exception_ptr(mw::PrintError("The printer at 127.0.0.1:9100 did not answer."))
            << "The printer at 127.0.0.1:9100 did not answer.";
        // A PrintError's text is shown as it is, while any other exception gets "Could not print:
        // " in front.
        QTest::newRow("any other error")
            << "network" << std::make_exception_ptr(std::runtime_error("out of paper"))
            << "Could not print: out of paper";
    }
    void failuresAreShownInTheFormsWords() {
        QFETCH(QString, type);
        QFETCH(std::exception_ptr, thrown);
        QFETCH(QString, shown);
        // Set before the print starts, as the worker reads it during send.
        printer_->failure = thrown;
        mw::PrinterSettings settings = networkSettings();
        settings.type = type;
        QPushButton button("Print test page");
        std::optional<QString> failure;
        mw::printTestPageFrom(&button, settings, "Test print",
                              [&](const std::optional<QString>& f) { failure = f; });
        // Starts as nullopt, which never equals a filled optional, so this waits for the real
        // answer.
        QTRY_COMPARE(failure, std::optional<QString>(shown));
        QVERIFY(button.isEnabled());
    }

    void aButtonGoneFirstHearsNothing() {
        std::binary_semaphore hold(0);
        printer_->hold = &hold;
        auto button = std::make_unique<QPushButton>("Print test page");
        bool heard = false;
        mw::printTestPageFrom(button.get(), networkSettings(), "Test print",
                              [&](const std::optional<QString>&) { heard = true; });
        // The button may go only once the worker is inside send, so that it vanishes in the middle
        // of a print.
        QTRY_COMPARE(printer_->sends.load(), 1);
        button.reset();
        hold.release();
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        // Gives an answer queued for this thread the chance to run, so that silence means it was
        // dropped.
        QTest::qWait(20);
        QCOMPARE(printer_->jobs.size(), std::size_t(1));
        QVERIFY(!heard);
    }
};

}  // namespace

// Lets the test data table hold exception pointers. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(std::exception_ptr)

MIRROWEN_QTEST_MAIN(TestTestPagePrint)
#include "tst_TestPagePrint.moc"
