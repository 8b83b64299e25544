// The export as a user meets it: the format menu, the file in the exports folder, the notice
// with its button, and nothing at all when the menu is dismissed. The file is made off the
// window's thread: the window keeps running, the export button is busy and takes no second
// press, and the notice shows after, never once the screen has gone.
#include "app/jobs/JobRunner.h"
#include "app/widgets/feedback/SnackBar.h"
#include "documents/ExportFormatDialog.h"
#include "documents/TableExport.h"
#include "output/exports/DesktopOpener.h"
#include "support/QtTestRegistry.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Exports tables through real widgets, with the user profile pointed at a temporary directory so
// the written files can be listed. The format menu is modal and holds exportTable until it is
// answered, so answerMenu has to be queued before the export starts. The write then runs on a
// worker, and the tests wait for the button, the notice or an idle JobRunner before they look at
// the folder. That folder is shared by the test functions, so results are judged against a listing
// taken just before the export.
class TestTableExport : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir home_;
    std::vector<QUrl> opened_;
    // Counts the menus that were found and answered, so a second export that slipped through would
    // show as 2.
    int menus_ = 0;

    // Picks the format in the menu as soon as it is shown (an empty key dismisses it).
    void answerMenu(const QString& key) {
        // A zero timer fires once an event loop runs, here the dialog's own loop inside
        // exportTable. The key is captured by value because this function has returned by then.
        QTimer::singleShot(0, [this, key] {
            auto* dialog = qobject_cast<mw::ExportFormatDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            ++menus_;
            // The buttons are found by object name: "csv" gives export_csv.
            if (key.isEmpty())
                dialog->reject();
            else
                dialog->findChild<QToolButton*>("export_" + key)->click();
        });
    }
    // A folder that does not exist yet gives an empty list, so this also works before the first
    // export.
    QStringList exported() const {
        return QDir(home_.filePath("Documents/Mirrowen/exports")).entryList(QDir::Files, QDir::Name);
    }
    // Four cells a row, to match the four headers the callers pass; row 2 is "Item 2", 2, 2.5 and
    // the note.
    static mw::ExportRows manyRows(int count) {
        mw::ExportRows rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({mw::Json("Item " + std::to_string(i)), mw::Json(i), mw::Json(i * 1.25),
                            mw::Json("A longer note on the row so the table has some width")});
        return rows;
    }

  private slots:
    void initTestCase() {
        // Must come before any export, since the exports folder is looked up under this profile.
        qputenv("USERPROFILE", home_.path().toUtf8());
        // Records the address instead of opening it on the desktop, so a test can check where the
        // notice's button leads.
        mw::DesktopOpener::setHandler([this](const QUrl& url) {
            opened_.push_back(url);
            return true;
        });
    }

    void eachFormatLandsInTheExportsFolderWithItsNotice() {
        QWidget window;
        window.resize(800, 600);
        auto* exportButton = new QPushButton("Export", &window);
        window.show();
        const mw::ExportRows rows{{mw::Json("Tea"), mw::Json(2)}, {mw::Json("Milk"), mw::Json(1.5)}};
        for (const QString format : {"csv", "xlsx", "pdf"}) {
            const QStringList before = exported();
            answerMenu(format);
            mw::exportTable(exportButton, {"Item", "Qty"}, "stock_" + format, rows, "Stock");
            // exportTable returns before the file is written; the button is enabled again when the
            // job has ended, and then the folder can be read.
            QTRY_VERIFY(exportButton->isEnabled());
            const QStringList after = exported();
            // Files of earlier passes stay: the xlsx pass starts with the csv file in the folder
            // and must end with two.
            QCOMPARE(after.size(), before.size() + 1);
            QString name;
            for (const QString& file : after)
                if (!before.contains(file))
                    name = file;
            // The name carries the time of the export, so a pattern is matched: for csv,
            // stock_csv- then eight digits, a dash, six digits and .csv.
            QVERIFY2(QRegularExpression("^stock_" + format + "-\\d{8}-\\d{6}\\." + format + "$")
                         .match(name)
                         .hasMatch(),
                     qPrintable(name));
            const QString path = home_.filePath("Documents/Mirrowen/exports/" + name);
            QCOMPARE(mw::SnackBar::of(&window).current(), "Saved 2 rows to " + path);
            auto* action = window.findChild<QPushButton*>("snackBarAction");
            QVERIFY(action && action->isVisible());
            QCOMPARE(action->text(), QString(format == "csv" ? "Show" : "Open"));
            // Emptied so that the count below covers this click alone.
            opened_.clear();
            action->click();
            QCOMPARE(opened_.size(), std::size_t(1));
            // A csv notice leads to the folder that holds the file, the other two formats to the
            // file itself.
            QCOMPARE(opened_[0].toLocalFile(), format == "csv" ? QFileInfo(path).absolutePath() : path);
        }
    }

    void dismissedMenuWritesNothing() {
        QWidget window;
        auto* exportButton = new QPushButton("Export", &window);
        window.show();
        const QStringList before = exported();
        answerMenu(QString());
        mw::exportTable(exportButton, {"Item"}, "nothing", {}, "Nothing");
        QVERIFY(exportButton->isEnabled());
        // Idle workers alone prove little, as a notice would still have to pass through this
        // thread's event loop; the short wait lets a late one appear.
        QVERIFY(mw::JobRunner::waitForIdle(5000));
        QTest::qWait(20);
        QCOMPARE(exported(), before);
        QCOMPARE(mw::SnackBar::of(&window).current(), QString());
    }

    void aFolderThatCannotBeMadeSaysSo() {
        QTemporaryDir blocked;
        // A plain file named Documents stands where the folder should go, so no exports folder can
        // be made beneath it.
        QFile file(blocked.filePath("Documents"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qputenv("USERPROFILE", blocked.path().toUtf8());
        QWidget window;
        auto* exportButton = new QPushButton("Export", &window);
        window.show();
        answerMenu("xlsx");
        mw::exportTable(exportButton, {"Item"}, "blocked", {}, "Blocked");
        // Just the start is compared, because the rest is the reason for the failure.
        QTRY_VERIFY(mw::SnackBar::of(&window).current().startsWith("Could not save the file: "));
        // A second window has its own notice bar, so the first failure cannot satisfy the check
        // below. exportCsv shows no menu, hence no answerMenu.
        QWidget other;
        auto* csvButton = new QPushButton("CSV", &other);
        other.show();
        mw::exportCsv(csvButton, {"Item"}, "blocked", {});
        QTRY_VERIFY(mw::SnackBar::of(&other).current().startsWith("Could not save the file: "));
        // Put back for the tests that follow, which list files under home_.
        qputenv("USERPROFILE", home_.path().toUtf8());
    }

    // A big table takes its time: the window keeps running, the button is busy and takes no
    // second press, and the notice comes when the file is there.
    void aBigExportLeavesTheWindowRunning() {
        QWidget window;
        window.resize(800, 600);
        auto* exportButton = new QPushButton("Export", &window);
        int presses = 0;
        const mw::ExportRows rows = manyRows(3000);
        QObject::connect(exportButton, &QPushButton::clicked, [&] {
            ++presses;
            answerMenu("pdf");
            mw::exportTable(exportButton, {"Item", "Qty", "Price", "Note"}, "big", rows, "Big");
        });
        window.show();
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        // Ticks are counted only while this thread's event loop runs, which makes them a measure
        // of whether the window is alive.
        timer.start(10);
        const QStringList before = exported();
        menus_ = 0;
        // Returns once the menu is answered and the job handed over, so the button is already
        // disabled on the next line.
        exportButton->click();
        QVERIFY(!exportButton->isEnabled());
        exportButton->click();
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QCOMPARE(presses, 1);
        QCOMPARE(mw::SnackBar::of(&window).current(), QString());
        // Taken after the menu has closed, so ticks from the dialog's own loop do not count.
        const int ticksAtStart = ticks;
        QTRY_VERIFY_WITH_TIMEOUT(!mw::SnackBar::of(&window).current().isEmpty(), 60000);
        // Three ticks of 10 ms mean the loop ran for some 30 ms during the export; a write on this
        // thread would have held them back.
        QVERIFY2(ticks - ticksAtStart >= 3, "the window kept running while the file was made");
        QCOMPARE(menus_, 1);
        QVERIFY(exportButton->isEnabled());
        QCOMPARE(exported().size(), before.size() + 1);
        QVERIFY(mw::SnackBar::of(&window).current().startsWith("Saved 3000 rows to "));
    }

    // The screen goes while its file is being written: the file still lands, no notice shows.
    void aScreenGoneFirstHearsNothing() {
        QWidget window;
        // Owned here although it has a parent: deleting a child takes it off the parent's list, so
        // the window does not delete it again.
        auto screen = std::make_unique<QWidget>(&window);
        auto* exportButton = new QPushButton("Export", screen.get());
        window.show();
        const QStringList before = exported();
        answerMenu("xlsx");
        mw::exportTable(exportButton, {"Item", "Qty", "Price", "Note"}, "gone", manyRows(3000), "Gone");
        QVERIFY(!exportButton->isEnabled());
        screen.reset();
        QVERIFY(mw::JobRunner::waitForIdle(60000));
        QTest::qWait(20);
        QCOMPARE(exported().size(), before.size() + 1);
        QCOMPARE(mw::SnackBar::of(&window).current(), QString());
        // The queue is checked too, since a notice could be waiting without being shown.
        QCOMPARE(mw::SnackBar::of(&window).queued(), 0);
    }
};

MIRROWEN_QTEST_MAIN(TestTableExport)
#include "tst_TableExport.moc"
