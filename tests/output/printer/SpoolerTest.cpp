// The system's print queue, played by a CUPS server the test starts for itself: its raw queues
// hand the jobs to a local listener standing in for the receipt printer.
#include "output/printer/PrintError.h"
#include "output/printer/PrinterSettings.h"
#include "output/printer/Spooler.h"
#include "output/support/LoopbackListener.h"
#include "output/support/PrivateCupsServer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <memory>

using mw::PrintError;
using mw::SpoolFormat;
using mw::testing::LoopbackListener;
using mw::testing::PrivateCupsServer;

namespace {

// Runs the spooler code against a real CUPS server that belongs to the test, with raw queues that
// forward to a loopback listener or to a port where nothing listens. A job is checked at both
// ends: the bytes the listener received, and the title, format and final state the server reports.
// The server must be running and chosen for the current thread before queues are added or jobs
// sent. Failed sends are judged by the PrintError text and by what is left in the queue.
constexpr int kJobCompleted = 9;  // IPP job states
constexpr int kJobCancelled = 7;

std::string socketUri(int port) {
    return "socket://127.0.0.1:" + std::to_string(port);
}

// Returns a repeatable pattern that includes zero bytes, so a job treated as zero-terminated text
// would arrive short. The i / 256 term makes neighbouring blocks of 256 bytes differ.
QByteArray everyByteValue(int size) {
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((i * 7 + i / 256) & 0xff));
    return bytes;
}

// Runs the callable and returns the message of the PrintError it throws, or an empty string if it
// returns normally. Other exceptions pass through and fail the test.
template <typename Send>
QString failureOf(Send send) {
    try {
        send();
    } catch (const PrintError& e) {
        return e.message();
    }
    return {};
}

class Spooler : public ::testing::Test {
  protected:
    // Each test starts its own server, so queues and jobs never carry over. A fatal failure here
    // keeps the test body from running. The server is chosen per thread, so the spooler calls have
    // to stay on this one.
    void SetUp() override {
        server_ = std::make_unique<PrivateCupsServer>();
        ASSERT_TRUE(server_->running()) << "the test's CUPS server did not start: " << server_->failure();
        server_->useForThisThread();
    }

    // A failed assertion ends only this helper, not the test that called it, though the test is
    // still marked as failed.
    void addQueue(const std::string& name, const std::string& uri, bool accepting = true) const {
        const std::string failure = server_->addRawQueue(name, uri, accepting);
        ASSERT_EQ(failure, "") << "adding the queue " << name;
    }

    std::unique_ptr<PrivateCupsServer> server_;
};

TEST_F(Spooler, ReceiptJobReachesThePrinterUnchangedAsShopReceipt) {
    LoopbackListener printer;
    // The listener is reading before the queue exists, so the printer is ready whenever the server
    // delivers the job.
    auto received = printer.readOneConnection();
    addQueue("Counter", socketUri(printer.port()));
    const QByteArray job = everyByteValue(300 * 1024);

    mw::PrinterSettings settings;
    settings.type = "windows";
    settings.name = "Counter";
    // Sending through target() covers the whole way from stored settings to the queue, including
    // the title and raw format checked below.
    settings.target()->send(job);

    ASSERT_EQ(received.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << server_->errorLogTail();
    EXPECT_TRUE(received.get() == job);
    const auto jobs = server_->jobs("Counter");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "Shop receipt");
    EXPECT_EQ(jobs[0].format, "application/vnd.cups-raw");
    // The bytes can arrive before the server has closed the job, so the final state is waited for
    // and not read at once.
    EXPECT_EQ(server_->waitForJobEnd("Counter", jobs[0].id), kJobCompleted);
}

TEST_F(Spooler, PdfDocumentGoesAsOneJobUnderItsTitle) {
    LoopbackListener printer;
    auto received = printer.readOneConnection();
    addQueue("Office", socketUri(printer.port()));
    const QByteArray pdf = "%PDF-1.4\n" + everyByteValue(100 * 1024) + "\n%%EOF\n";

    mw::sendToSpooler("Office", pdf, SpoolFormat::pdf, "Invoice INV-0042");

    ASSERT_EQ(received.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << server_->errorLogTail();
    EXPECT_TRUE(received.get() == pdf);
    const auto jobs = server_->jobs("Office");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "Invoice INV-0042");
    EXPECT_EQ(jobs[0].format, "application/pdf");
}

TEST_F(Spooler, RefusedJobsSayWhyAndLeaveNothingQueued) {
    // The default printer must not catch a job meant for a printer without a name.
    addQueue("Default", socketUri(LoopbackListener::closedPort()));
    ASSERT_EQ(server_->setDefault("Default"), "");
    // This queue exists but does not accept jobs, which separates a refused job from a printer
    // that cannot be opened.
    addQueue("Paused", socketUri(LoopbackListener::closedPort()), false);

    struct Case {
        QString name;
        QString message;
    };
    const Case cases[] = {
        {"Nowhere",
         "Windows cannot open the printer \"Nowhere\". Check that it is installed and switched on."},
        {"", "Windows cannot open the printer \"\". Check that it is installed and switched on."},
        {"Paused", "The printer \"Paused\" did not accept the job."},
    };
    // A job that was accepted would give an empty message and so fail the comparison.
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf([&] { mw::sendRawToSpooler(c.name, "\x1b@hello\n"); }), c.message)
            << c.name.toStdString();
    }
    EXPECT_TRUE(server_->jobs("Default").empty());
    EXPECT_TRUE(server_->jobs("Paused").empty());
}

TEST_F(Spooler, NoServerMeansThePrinterCannotBeOpenedAndTheListIsEmpty) {
    const std::string gone = "127.0.0.1:" + std::to_string(LoopbackListener::closedPort());
    // Replaces the choice made in SetUp, so this thread now asks an address where nothing listens.
    // The next test's SetUp sets the server again.
    cupsSetServer(gone.c_str());
    EXPECT_EQ(failureOf([] { mw::sendRawToSpooler("Counter", "x"); }),
              "Windows cannot open the printer \"Counter\". Check that it is installed and switched on.");
    EXPECT_TRUE(mw::listWindowsPrinters().isEmpty());
}

TEST_F(Spooler, PrinterListIsSortedByLowerCaseNamesAndKeepsEveryScript) {
    EXPECT_TRUE(mw::listWindowsPrinters().isEmpty()) << "a server without printers lists none";
    // CUPS itself orders names by their bytes, which puts "Ärger" before "äpfel".
    for (const char* name : {"Kasse", "Ärger", "bar", "äpfel", "Кухня", "Zebra"})
        addQueue(name, socketUri(LoopbackListener::closedPort()));
    // In lower case, \"äpfel\" comes before \"ärger\" because p precedes r. Both follow \"zebra\"
    // because ä has a higher code than z, and the Cyrillic name has a higher one still.
    EXPECT_EQ(mw::listWindowsPrinters(), QStringList({"bar", "Kasse", "Zebra", "äpfel", "Ärger", "Кухня"}));
}

// A server that takes requests of at most 100 000 bytes stops the job part-way.
TEST(SpoolerPartWay, AJobCutOffPartWaySaysHowFarItGotAndIsCancelled) {
    PrivateCupsServer server("LimitRequestBody 100000");
    ASSERT_TRUE(server.running()) << "the test's CUPS server did not start: " << server.failure();
    server.useForThisThread();
    // Nothing listens behind the queue, so the job cannot be printed and end as completed before
    // it is cancelled.
    ASSERT_EQ(server.addRawQueue("Counter", socketUri(LoopbackListener::closedPort())), "");

    const QString message =
        failureOf([] { mw::sendRawToSpooler("Counter", everyByteValue(16 * 1024 * 1024)); });

    EXPECT_TRUE(message.startsWith("Sending to \"Counter\" failed after ")) << message.toStdString();
    // 16 * 1024 * 1024 is 16777216, the full size of the job. The count sent before the failure
    // may vary, so only the text around it is checked.
    EXPECT_TRUE(message.endsWith(" of 16777216 bytes.")) << message.toStdString();
    // The job already exists on the server when its data is cut off, so it must be there once and
    // end as cancelled, not wait as a partial receipt.
    const auto jobs = server.jobs("Counter");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(server.waitForJobEnd("Counter", jobs[0].id, 10000), kJobCancelled);
}

}  // namespace
