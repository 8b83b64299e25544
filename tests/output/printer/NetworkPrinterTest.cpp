// Sending a job to a network printer: a local listener plays the printer.
#include "output/printer/NetworkPrinter.h"
#include "output/printer/PrintError.h"
#include "output/support/LoopbackListener.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using mw::NetworkPrinter;
using mw::PrintError;
using mw::testing::LoopbackListener;

namespace {

// Sends jobs over real loopback connections and checks what arrives, how long a failing send may
// take and the text of the PrintError it throws. Each failing case goes through a helper that
// turns the exception into its message; an empty result means that the send returned normally.
// Each test has its own listener or closed port, so no connection carries over to the next.
QString failureOf(NetworkPrinter& printer, const QByteArray& job) {
    try {
        printer.send(job);
    } catch (const PrintError& e) {
        return e.message();
    }
    return {};
}

}  // namespace

TEST(NetworkPrinter, DeliversEveryByteAndClosesTheConnection) {
    // Every byte value, and a job larger than the socket buffers, arrive unchanged; the listener
    // only ends its read when the printer side has closed.
    QByteArray job;
    // Since 7 is odd, each run of 256 bytes holds every value once. The i / 256 term shifts the
    // next run by one, so a lost or swapped block shows up.
    for (int i = 0; i < 3 * 1024 * 1024; ++i)
        job.append(static_cast<char>((i * 7 + i / 256) & 0xff));
    LoopbackListener listener;
    // Reading has to be under way before send, which runs on this thread and could not finish a
    // job larger than the socket buffers without a reader.
    auto received = listener.readOneConnection();
    NetworkPrinter printer(QStringLiteral("127.0.0.1"), listener.port());
    printer.send(job);
    // The bounded wait comes first because get() on its own would wait without limit.
    ASSERT_EQ(received.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(received.get() == job);
}

TEST(NetworkPrinter, NothingListeningGivesTheSystemsReason) {
    const int port = LoopbackListener::closedPort();
    NetworkPrinter printer(QStringLiteral("127.0.0.1"), port);
    const QString message = failureOf(printer, "x");
    const QString start = QStringLiteral("Cannot reach the printer at 127.0.0.1:%1 (").arg(port);
    EXPECT_TRUE(message.startsWith(start)) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral(")."))) << message.toStdString();
    // The two extra characters are the closing \").\", so anything longer has a reason between the
    // brackets.
    EXPECT_GT(message.size(), start.size() + 2) << "the reason is missing";
}

TEST(NetworkPrinter, AListenerThatNeverAcceptsTimesOut) {
    LoopbackListener listener(0);
    listener.fillBacklog();
    NetworkPrinter printer(QStringLiteral("127.0.0.1"), listener.port(), 400);
    QElapsedTimer clock;
    clock.start();
    const QString message = failureOf(printer, "x");
    const qint64 took = clock.elapsed();
    EXPECT_EQ(message, QStringLiteral("The printer at 127.0.0.1:%1 did not answer.").arg(listener.port()));
    // The lower bound, 50 ms under the 400 ms limit, shows that the send waited and was not
    // refused at once.
    EXPECT_GE(took, 350);
    EXPECT_LT(took, 3000);
}

TEST(NetworkPrinter, APrinterThatStopsReadingCannotHoldTheTill) {
    LoopbackListener listener;
    listener.acceptAndNeverRead();
    NetworkPrinter printer(QStringLiteral("127.0.0.1"), listener.port(), 2000, 500);
    QElapsedTimer clock;
    clock.start();
    // 64 MiB is meant to be far more than the socket buffers take in, so the send must stall and
    // give up by its own limit.
    const QString message = failureOf(printer, QByteArray(64 * 1024 * 1024, 'A'));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("The printer at 127.0.0.1:%1 did not take the whole job (").arg(listener.port())))
        << message.toStdString();
}

TEST(NetworkPrinter, APortOutOfRangeNeverWrapsRoundToAnother) {
    // 65536 above a listening port is that port once cut to 16 bits: nothing may reach it.
    LoopbackListener listener;
    // 0 and -1 lie just below the valid range. The message must show the number as it was given,
    // not after cutting.
    for (const int port : {listener.port() + 65536, 0, -1}) {
        NetworkPrinter printer(QStringLiteral("127.0.0.1"), port);
        EXPECT_EQ(failureOf(printer, "x"),
                  QStringLiteral("The printer port %1 is not a port from 1 to 65535.").arg(port));
    }
}
