// The print-and-share dialog as a user meets it: the printers offered, a job handed to the
// chosen one off the window's thread (its button busy until the queue answers, nothing shown
// once the dialog has gone), a saved copy byte for byte, the document opened from the exports
// folder, and each failure shown in the dialog. With MIRROWEN_SHOTS_DIR set, pictures of it light, dark
// and in Urdu go to its "share" folder.
#include "app/jobs/JobRunner.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Theme.h"
#include "documents/PdfShareDialog.h"
#include "i18n/Translation.h"
#include "output/exports/DesktopOpener.h"
#include "output/printer/PrintError.h"
#include "output/support/LoopbackListener.h"
#include "output/support/PrivateCupsServer.h"
#include "screens/support/ScreenActions.h"
#include "support/EnvGuard.h"
#include "support/QtTestRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <semaphore>
#include <stdexcept>
#include <tuple>

namespace {

struct PrintedJob {
    QString printer, jobName;
    QByteArray pdf;
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Acts on the next modal dialog of the type once it shows.
template <class T>
void whenShown(std::function<void(T*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            dialog && dialog->isVisible()) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start();
}

class TestPdfShareDialog : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir home_;
    QStringList printers_{"Back Office", "Front Desk"};
    std::vector<PrintedJob> printed_;
    std::optional<QString> refusal_;
    // When set, the queue holds each job until the test lets it go.
    std::binary_semaphore* hold_ = nullptr;
    std::atomic<int> calls_ = 0;
    QString savePath_;
    std::vector<QUrl> opened_;
    int made_ = 0;
    const QByteArray pdf_ = QByteArray("%PDF-1.4\n") + QByteArray(5000, '\xB5') + "\n%%EOF\n";

    mw::PdfShareDialog::MakeDocument maker() {
        return [this] {
            ++made_;
            return pdf_;
        };
    }
    static QPushButton* button(QWidget& dialog, const char* name) {
        return dialog.findChild<QPushButton*>(name);
    }
    static QString status(QWidget& dialog) { return dialog.findChild<QLabel*>("shareStatus")->text(); }

    static void useTheme(mw::ThemeBrightness brightness, const QString& language) {
        mw::applyUiLanguage(language);
        const mw::Theme theme = mw::buildTheme(brightness, language);
        mw::ActiveTheme::set(theme);
        mw::applyTheme(*qApp, theme);
    }

  private slots:
    void initTestCase() {
        qputenv("USERPROFILE", home_.path().toUtf8());
        useTheme(mw::ThemeBrightness::Light, "en");
        mw::DesktopOpener::setHandler([this](const QUrl& url) {
            opened_.push_back(url);
            return true;
        });
        mw::PdfShareDialog::Platform platform;
        platform.printers = [this] { return printers_; };
        platform.print = [this](const QString& printer, const QString& jobName, const QByteArray& pdf) {
            ++calls_;
            if (hold_)
                hold_->acquire();
            if (refusal_)
                throw mw::PrintError(*refusal_);
            printed_.push_back({printer, jobName, pdf});
        };
        platform.chooseSavePath = [this](QWidget*, const QString&) { return savePath_; };
        platform.writeFile = mw::PdfShareDialog::systemPlatform().writeFile;
        mw::PdfShareDialog::setPlatform(platform);
    }

    void init() {
        printed_.clear();
        opened_.clear();
        refusal_.reset();
        made_ = 0;
        calls_ = 0;
        hold_ = nullptr;
    }

    void printsOnTheChosenPrinterAndMakesTheDocumentOnce() {
        mw::PdfShareDialog dialog("Labels", maker());
        dialog.show();
        auto* printers = dialog.findChild<QComboBox*>("sharePrinter");
        QCOMPARE(printers->count(), 2);
        QCOMPARE(made_, 0);  // nothing is drawn until an action needs it
        printers->setCurrentIndex(1);
        button(dialog, "sharePrint")->click();
        QTRY_COMPARE(status(dialog), QString("Sent to Front Desk"));
        QCOMPARE(printed_.size(), std::size_t(1));
        QCOMPARE(printed_[0].printer, QString("Front Desk"));
        QCOMPARE(printed_[0].jobName, QString("Labels"));
        QCOMPARE(printed_[0].pdf, pdf_);
        QCOMPARE(status(dialog), QString("Sent to Front Desk"));

        // The printer's own refusal is shown and the dialog stays open for another try.
        refusal_ = "Windows cannot open the printer \"Front Desk\".";
        button(dialog, "sharePrint")->click();
        QTRY_COMPARE(status(dialog), *refusal_);
        QVERIFY(dialog.isVisible());
        QCOMPARE(made_, 1);
    }

    // A queue that does not answer: the dialog stays live, Print is busy and takes no second
    // press, and the outcome shows when the queue answers, or not at all once the dialog went.
    void aQueueThatHoldsTheJobLeavesTheDialogLive() {
        std::binary_semaphore hold(0);
        hold_ = &hold;
        {
            mw::PdfShareDialog dialog("Labels", maker());
            dialog.show();
            QPushButton* print = button(dialog, "sharePrint");
            print->click();
            QTRY_COMPARE(calls_.load(), 1);
            QVERIFY(!print->isEnabled());
            print->click();
            dialog.print();
            QTest::qWait(50);
            QCOMPARE(calls_.load(), 1);
            QCOMPARE(status(dialog), QString());
            hold.release();
            QTRY_COMPARE(status(dialog), QString("Sent to Back Office"));
            QVERIFY(print->isEnabled());

            print->click();
            QTRY_COMPARE(calls_.load(), 2);
        }
        // The dialog is gone before the queue answers: the outcome has nowhere to go.
        hold.release();
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        QTest::qWait(20);
        QCOMPARE(printed_.size(), std::size_t(2));
        hold_ = nullptr;
    }

    void savesTheSameBytesWhereTheUserChooses() {
        mw::PdfShareDialog dialog("Invoice INV-7", maker());
        dialog.show();
        savePath_ = home_.filePath("chosen/invoice");  // no suffix given
        QVERIFY(QDir().mkpath(home_.filePath("chosen")));
        button(dialog, "shareSave")->click();
        QTRY_COMPARE(status(dialog), "Saved to " + QDir::toNativeSeparators(savePath_ + ".pdf"));
        QCOMPARE(readAll(savePath_ + ".pdf"), pdf_);

        // A folder that cannot be written: the reason is shown and nothing half-written stays.
        savePath_ = home_.filePath("missing-folder/invoice.pdf");
        button(dialog, "shareSave")->click();
        QTRY_VERIFY2(status(dialog).startsWith("Could not save the file: "), qPrintable(status(dialog)));
        QVERIFY(!QFile::exists(savePath_));

        // Cancelling the file dialog does nothing.
        savePath_.clear();
        const QString before = status(dialog);
        button(dialog, "shareSave")->click();
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        QTest::qWait(20);
        QCOMPARE(status(dialog), before);
    }

    // A place that takes the file slowly (a stalled network folder): the dialog stays live,
    // Save is busy and takes no second press, and the outcome shows when the write ends, or
    // not at all once the dialog has gone.
    void aStalledSaveLeavesTheDialogLive() {
        std::binary_semaphore hold(0);
        std::atomic<int> writes = 0;
        mw::PdfShareDialog::Platform platform = mw::PdfShareDialog::setPlatform({});
        const mw::PdfShareDialog::Platform plain = platform;
        platform.writeFile = [&](const QString& path, const QByteArray& bytes) {
            ++writes;
            hold.acquire();
            plain.writeFile(path, bytes);
        };
        mw::PdfShareDialog::setPlatform(platform);
        for (const bool closeFirst : {false, true}) {
            savePath_ = home_.filePath(closeFirst ? "stalled-gone.pdf" : "stalled.pdf");
            auto dialog = std::make_unique<mw::PdfShareDialog>("Invoice INV-8", maker());
            dialog->show();
            QPushButton* save = button(*dialog, "shareSave");
            const int before = writes;
            save->click();
            QVERIFY(!save->isEnabled());
            save->click();
            dialog->save();
            int ticks = 0;
            QTimer timer;
            QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
            timer.start(10);
            QTRY_VERIFY(ticks >= 5);
            QCOMPARE(writes - before, 1);
            QCOMPARE(status(*dialog), QString());
            if (closeFirst)
                dialog.reset();
            hold.release();
            QVERIFY(mw::JobRunner::waitForIdle(5000));
            QCOMPARE(readAll(savePath_), pdf_);
            if (!closeFirst) {
                QTRY_VERIFY(save->isEnabled());
                QCOMPARE(status(*dialog), "Saved to " + QDir::toNativeSeparators(savePath_));
            }
            QTest::qWait(20);
        }
        mw::PdfShareDialog::setPlatform(plain);
    }

    // The system's own queue, played by a CUPS server of the test's: the printer list comes
    // from it and the job reaches the printer's socket as the very PDF, under its name.
    void printsThroughTheSystemQueue() {
        mw::testing::PrivateCupsServer server;
        QVERIFY2(server.running(), server.failure().c_str());
        server.useForThisThread();
        // Printing runs on a worker thread, which finds the server through the environment.
        mwtest::EnvGuard serverGuard("CUPS_SERVER"), encryptionGuard("CUPS_ENCRYPTION");
        qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(server.port()));
        qputenv("CUPS_ENCRYPTION", "Never");
        mw::testing::LoopbackListener printer;
        auto received = printer.readOneConnection();
        QCOMPARE(server.addRawQueue("Office", "socket://127.0.0.1:" + std::to_string(printer.port())),
                 std::string());
        mw::PdfShareDialog::Platform fake =
            mw::PdfShareDialog::setPlatform(mw::PdfShareDialog::systemPlatform());
        {
            mw::PdfShareDialog dialog("Labels", maker());
            dialog.show();
            QCOMPARE(dialog.findChild<QComboBox*>("sharePrinter")->currentText(), QString("Office"));
            button(dialog, "sharePrint")->click();
            QTRY_COMPARE_WITH_TIMEOUT(status(dialog), QString("Sent to Office"), 30000);
        }
        mw::PdfShareDialog::setPlatform(fake);
        QVERIFY2(received.wait_for(std::chrono::seconds(30)) == std::future_status::ready,
                 server.errorLogTail().c_str());
        QVERIFY(received.get() == pdf_);
        const auto jobs = server.jobs("Office");
        QCOMPARE(jobs.size(), std::size_t(1));
        QCOMPARE(jobs[0].title, std::string("Labels"));
        QCOMPARE(jobs[0].format, std::string("application/pdf"));
    }

    void opensACopyFromTheExportsFolder() {
        mw::PdfShareDialog dialog("Labels", maker());
        dialog.show();
        button(dialog, "shareOpen")->click();
        QTRY_COMPARE(opened_.size(), std::size_t(1));
        const QString path = opened_[0].toLocalFile();
        QVERIFY2(QRegularExpression("/Documents/Mirrowen/exports/Labels-\\d{8}-\\d{6}\\.pdf$")
                     .match(path)
                     .hasMatch(),
                 qPrintable(path));
        QCOMPARE(readAll(path), pdf_);
    }

    void aDocumentThatCannotBeMadeOrNoPrinterIsShownNotCrashed() {
        mw::PdfShareDialog failing("Labels",
                                   []() -> QByteArray { throw std::runtime_error("The fonts are gone."); });
        failing.show();
        button(failing, "sharePrint")->click();
        QCOMPARE(status(failing), QString("Could not make the document: The fonts are gone."));
        QVERIFY(printed_.empty());
        button(failing, "shareOpen")->click();
        QVERIFY(opened_.empty());

        const QStringList saved = printers_;
        printers_.clear();
        mw::PdfShareDialog lonely("Labels", maker());
        printers_ = saved;
        auto* printers = lonely.findChild<QComboBox*>("sharePrinter");
        QVERIFY(!printers->isEnabled());
        QCOMPARE(printers->currentText(), QString("No printers found"));
        QVERIFY(!button(lonely, "sharePrint")->isEnabled());
        lonely.print();
        QVERIFY(printed_.empty());
    }

    // The save dialog itself, in Urdu: every label, button and column heading reads in Urdu, and
    // a file that is there is replaced only once the user says so, asked in Urdu too.
    void theSaveDialogSpeaksTheInterfaceLanguage() {
        useTheme(mw::ThemeBrightness::Light, "ur");
        const QString suggested = home_.filePath("invoice.pdf");
        QFile there(suggested);
        QVERIFY(there.open(QIODevice::WriteOnly));
        there.write("old");
        there.close();
        static const QRegularExpression latin("[A-Za-z]");
        QStringList english, questions;
        bool keptOpenOnCancel = false;
        bool ownDialog = false;
        whenShown<QFileDialog>([&](QFileDialog* files) {
            // Nothing here may return early: the dialog must close for the test to go on.
            ownDialog = files->testOption(QFileDialog::DontUseNativeDialog);
            if (const QString shots = qEnvironmentVariable("MIRROWEN_SHOTS_DIR"); !shots.isEmpty()) {
                QTest::qWait(40);
                QDir().mkpath(shots + "/share");
                files->grab().save(shots + "/share/save-dialog-light-ur.png");
            }
            for (auto* label : files->findChildren<QLabel*>())
                if (label->isVisible() && label->text().contains(latin))
                    english << label->text();
            for (auto* button : files->findChildren<QPushButton*>())
                if (button->isVisible() && button->text().contains(latin))
                    english << button->text();
            if (auto* tree = files->findChild<QTreeView*>())
                for (int c = 0; c < tree->model()->columnCount(tree->rootIndex()); ++c)
                    if (QString heading = tree->model()->headerData(c, Qt::Horizontal).toString();
                        heading.contains(latin))
                        english << heading;
            const auto answer = [&](bool replace) {
                whenShown<QMessageBox>([&, replace](QMessageBox* box) {
                    questions << box->text();
                    for (auto* button : box->findChildren<QPushButton*>())
                        if (button->text().contains(latin))
                            english << button->text();
                    if (auto* yes = box->findChild<QPushButton*>("fileReplace"); yes && replace)
                        yes->click();
                    else
                        box->reject();
                });
            };
            answer(false);                           // the file dialog stays open
            static_cast<QDialog*>(files)->accept();  // as its Save button does
            keptOpenOnCancel = files->isVisible();
            answer(true);
            static_cast<QDialog*>(files)->accept();  // as its Save button does
            if (files->isVisible())
                files->reject();
        });
        const QString chosen = mw::PdfShareDialog::systemPlatform().chooseSavePath(nullptr, suggested);
        useTheme(mw::ThemeBrightness::Light, "en");
        QVERIFY(ownDialog);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(" | ")));
        QVERIFY(keptOpenOnCancel);
        QCOMPARE(questions,
                 QStringList(2, QString::fromUtf8("invoice.pdf پہلے سے موجود ہے۔ کیا اسے بدل دیں؟")));
        QCOMPARE(chosen, suggested);
    }

    void screenshots() {
        const QString base = qEnvironmentVariable("MIRROWEN_SHOTS_DIR");
        if (base.isEmpty())
            QSKIP("MIRROWEN_SHOTS_DIR is not set");
        QVERIFY(QDir().mkpath(base + "/share"));
        for (const auto& [brightness, language, tag] :
             {std::tuple{mw::ThemeBrightness::Light, "en", "light-en"},
              std::tuple{mw::ThemeBrightness::Dark, "en", "dark-en"},
              std::tuple{mw::ThemeBrightness::Light, "ur", "light-ur"},
              std::tuple{mw::ThemeBrightness::Dark, "ur", "dark-ur"}}) {
            useTheme(brightness, language);
            mw::PdfShareDialog dialog(mw::tr("Labels"), maker());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QPushButton* print = button(dialog, "sharePrint");
            print->click();
            // The picture is of the job sent: its outcome under the buttons, Print given back.
            QTRY_VERIFY(!status(dialog).isEmpty() && print->isEnabled());
            mwtest::settleLayouts();
            QVERIFY(dialog.grab().save(base + "/share/share-" + tag + ".png"));
        }
        useTheme(mw::ThemeBrightness::Light, "en");
    }
};

}  // namespace

MIRROWEN_QTEST_MAIN(TestPdfShareDialog)
#include "tst_PdfShareDialog.moc"
