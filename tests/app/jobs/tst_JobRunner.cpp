// Long work off the window's thread: a printer that takes the connection and never reads holds
// a worker, not the window; the button that started it is busy meanwhile; the outcome comes
// back on the window's thread, and never to an owner that has gone.
#include "app/jobs/JobRunner.h"
#include "output/printer/NetworkPrinter.h"
#include "output/printer/PrintError.h"
#include "output/support/LoopbackListener.h"
#include "support/QtTestRegistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <stdexcept>

using mw::JobRunner;

namespace {

// A program that quits while a worker is still drawing text, as a label sheet does: the worker
// writes to the file named by its argument whether the application object was still there when
// the drawing ended.
int quitWhileDrawing(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const QString report = QString::fromLocal8Bit(argv[1]);
    QApplication app(argc, argv);
    QObject owner;
    std::function<bool()> work = [report] {
        QThread::msleep(300);
        QImage sheet(400, 200, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.drawText(sheet.rect(), Qt::AlignCenter, QStringLiteral("Label 0001"));
        painter.end();
        QFile out(report);
        if (out.open(QIODevice::WriteOnly))
            out.write(QCoreApplication::instance() ? "application there" : "application gone");
        return true;
    };
    JobRunner::run<bool>(&owner, std::move(work), nullptr);
    return 0;
}

const bool quitWhileDrawingRegistered =
    mwtest::registerQtTest("JobRunnerQuitWhileDrawing", &quitWhileDrawing);

}  // namespace

class TestJobRunner : public QObject {
    Q_OBJECT

  private slots:
    void aStalledPrinterHoldsAWorkerNotTheWindow() {
        mw::testing::LoopbackListener listener;
        listener.acceptAndNeverRead();
        QPushButton button("Print");
        button.show();
        int started = 0;
        QString outcome;
        bool onWindowThread = false;
        QObject::connect(&button, &QPushButton::clicked, [&] {
            ++started;
            std::function<bool()> work = [port = listener.port()] {
                mw::NetworkPrinter printer(QStringLiteral("127.0.0.1"), port, 2000, 800);
                printer.send(QByteArray(64 * 1024 * 1024, 'A'));
                return true;
            };
            JobRunner::runFrom<bool>(&button, std::move(work), [&](const JobRunner::Outcome<bool>& result) {
                onWindowThread = QThread::currentThread() == qApp->thread();
                try {
                    result.get();
                    outcome = "printed";
                } catch (const mw::PrintError& e) {
                    outcome = e.message();
                }
            });
        });
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(20);

        button.click();
        QVERIFY(!button.isEnabled());
        button.click();  // a second press while busy starts nothing
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(started, 1);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 10, 3000);
        QVERIFY2(outcome.isEmpty(), "the window kept running while the printer stalled");
        QTRY_VERIFY_WITH_TIMEOUT(!outcome.isEmpty(), 8000);
        QVERIFY(onWindowThread);
        QVERIFY2(outcome.contains("did not take the whole job"), qPrintable(outcome));
        QVERIFY(button.isEnabled());
        QCOMPARE(started, 1);
    }

    void anOwnerGoneFirstHearsNothing() {
        auto owner = std::make_unique<QObject>();
        std::atomic<bool> release = false;
        std::atomic<bool> finished = false;
        bool heard = false;
        std::function<int()> work = [&] {
            while (!release)
                QThread::msleep(5);
            finished = true;
            return 1;
        };
        JobRunner::run<int>(owner.get(), std::move(work),
                            [&](const JobRunner::Outcome<int>&) { heard = true; });
        owner.reset();
        release = true;
        QVERIFY(JobRunner::waitForIdle(5000));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QVERIFY(finished);
        QVERIFY(!heard);
    }

    void whatTheWorkThrowsIsThrownAgainToTheContinuation() {
        QObject owner;
        std::optional<int> value;
        QString error;
        const auto done = [&](const JobRunner::Outcome<int>& result) {
            try {
                value = result.get();
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
        };
        JobRunner::run<int>(
            &owner, [] { return 42; }, done);
        QTRY_COMPARE(value, std::optional<int>(42));
        JobRunner::run<int>(
            &owner, []() -> int { throw std::runtime_error("disk full"); }, done);
        QTRY_COMPARE(error, QString("disk full"));
    }

    // Quitting waits for a job still running, which ends while the application object exists.
    void quittingWaitsForARunningJob() {
        QTemporaryDir dir;
        const QString report = dir.filePath("report");
        QProcess program;
        program.start(QCoreApplication::applicationFilePath(), {"JobRunnerQuitWhileDrawing", report});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QFile in(report);
        QVERIFY2(in.open(QIODevice::ReadOnly), "the job never ended");
        QCOMPARE(in.readAll(), QByteArray("application there"));
    }

    // A spent reply waits out the paint that follows it, then goes to a worker to be freed; if
    // its owner goes first, it is still freed, once.
    void aSpentReplyIsFreedOnAWorkerAfterThePaint() {
        struct Spent {
            Spent(std::atomic<int>* f, std::atomic<bool>* w) : freed(f), onWindowThread(w) {}
            Spent(const Spent&) = delete;
            std::atomic<int>* freed;
            std::atomic<bool>* onWindowThread;
            ~Spent() {
                *onWindowThread = QThread::currentThread() == qApp->thread();
                ++*freed;
            }
        };
        std::atomic<int> freed = 0;
        std::atomic<bool> onWindowThread = false;
        QObject owner;
        QElapsedTimer clock;
        clock.start();
        JobRunner::freeLater(&owner, std::make_shared<Spent>(&freed, &onWindowThread), 40);
        QCoreApplication::processEvents();
        QCOMPARE(freed.load(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(freed.load(), 1, 3000);
        QVERIFY(clock.elapsed() >= 40);
        QVERIFY2(!onWindowThread, "the reply was freed on the window's thread");

        auto gone = std::make_unique<QObject>();
        JobRunner::freeLater(gone.get(), std::make_shared<Spent>(&freed, &onWindowThread), 40);
        gone.reset();
        QTRY_COMPARE_WITH_TIMEOUT(freed.load(), 2, 3000);
    }
};

MIRROWEN_QTEST_MAIN(TestJobRunner)
#include "tst_JobRunner.moc"
