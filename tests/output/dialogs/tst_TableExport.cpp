// The export as a user meets it: the format menu, the file in the exports folder, the
// notice with its button, and nothing at all when the menu is dismissed.
#include "support/QtTestRegistry.h"
#include "app/widgets/SnackBar.h"
#include "output/dialogs/ExportFormatDialog.h"
#include "output/dialogs/TableExport.h"
#include "output/exports/DesktopOpener.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Runs real exports against a temporary home folder. The opener is replaced by one that records
// each address in opened_, so no outside program starts. The folder and the record are shared by
// all the slots, so the tests that count files compare with a listing taken just before the
// export.
class TestTableExport : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir home_;
    std::vector<QUrl> opened_;

    // Picks the format in the menu as soon as it is shown (an empty key dismisses it).
    static void answerMenu(const QString& key) {
        // The export call blocks while its menu is open, so the answer has to be queued before
        // that call. The timer fires once the menu's own event loop runs, when the menu is the
        // active modal window.
        QTimer::singleShot(0, [key] {
            auto* dialog = qobject_cast<mw::ExportFormatDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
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

  private slots:
    void initTestCase() {
        qputenv("USERPROFILE", home_.path().toUtf8());
        mw::DesktopOpener::setHandler([this](const QUrl& url) {
            opened_.push_back(url);
            return true;
        });
    }

    void eachFormatLandsInTheExportsFolderWithItsNotice() {
        QWidget window;
        window.resize(800, 600);
        window.show();
        const mw::ExportRows rows{{mw::Json("Tea"), mw::Json(2)}, {mw::Json("Milk"), mw::Json(1.5)}};
        for (const QString format : {"csv", "xlsx", "pdf"}) {
            const QStringList before = exported();
            answerMenu(format);
            mw::exportTable(&window, {"Item", "Qty"}, "stock_" + format, rows, "Stock");
            const QStringList after = exported();
            QCOMPARE(after.size(), before.size() + 1);
            QString name;
            // The name holds the time of the export and cannot be known beforehand, so the new
            // file is found as the one missing from the earlier listing.
            for (const QString& file : after)
                if (!before.contains(file))
                    name = file;
            QVERIFY2(QRegularExpression("^stock_" + format + "-\\d{8}-\\d{6}\\." + format + "$").match(name).hasMatch(),
                     qPrintable(name));
            const QString path = home_.filePath("Documents/Mirrowen/exports/" + name);
            QCOMPARE(mw::SnackBar::of(&window).current(), "Saved 2 rows to " + path);
            auto* action = window.findChild<QPushButton*>("snackBarAction");
            QVERIFY(action && action->isVisible());
            QCOMPARE(action->text(), QString(format == "csv" ? "Show" : "Open"));
            // The record keeps growing from one format to the next, so it is emptied before the
            // click.
            opened_.clear();
            action->click();
            QCOMPARE(opened_.size(), std::size_t(1));
            // For CSV the button shows the folder that holds the file; for the other two formats
            // it opens the file itself.
            QCOMPARE(opened_[0].toLocalFile(), format == "csv" ? QFileInfo(path).absolutePath() : path);
        }
    }

    void dismissedMenuWritesNothing() {
        QWidget window;
        window.show();
        const QStringList before = exported();
        answerMenu(QString());
        mw::exportTable(&window, {"Item"}, "nothing", {}, "Nothing");
        QCOMPARE(exported(), before);
        QCOMPARE(mw::SnackBar::of(&window).current(), QString());
    }

    void aFolderThatCannotBeMadeSaysSo() {
        QTemporaryDir blocked;
        // A plain file named Documents stands where a folder is needed, so nothing can be created
        // beneath it.
        QFile file(blocked.filePath("Documents"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qputenv("USERPROFILE", blocked.path().toUtf8());
        QWidget window;
        window.show();
        answerMenu("xlsx");
        mw::exportTable(&window, {"Item"}, "blocked", {}, "Blocked");
        QVERIFY(mw::SnackBar::of(&window).current().startsWith("Could not save the file: "));
        // A second window has a notice bar of its own, so the message of the first export cannot
        // pass for this one. The direct CSV export shows no menu and needs no queued answer.
        QWidget other;
        other.show();
        mw::exportCsv(&other, {"Item"}, "blocked", {});
        QVERIFY(mw::SnackBar::of(&other).current().startsWith("Could not save the file: "));
        // The variable belongs to the whole process, so it is set back for whatever runs next.
        qputenv("USERPROFILE", home_.path().toUtf8());
    }
};

MIRROWEN_QTEST_MAIN(TestTableExport)
#include "tst_TableExport.moc"
