#pragma once
// Printing and sharing a finished PDF document: print it on one of the system's printers,
// save a copy where the user chooses, or open it in the desktop's PDF viewer. The document is
// made when an action first needs it and kept while the dialog is open.
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace mw {

struct Theme;

class PdfShareDialog : public QDialog {
    Q_OBJECT

  public:
    using MakeDocument = std::function<QByteArray()>;

    // The machine's edges: the printer list, the print queue, the file dialog and the disk.
    struct Platform {
        std::function<QStringList()> printers;
        // Throws PrintError with a message for the user.
        std::function<void(const QString& printer, const QString& jobName, const QByteArray& pdf)> print;
        // The path to save under, or an empty text when the user cancels.
        std::function<QString(QWidget* parent, const QString& suggestedPath)> chooseSavePath;
        // Writes the whole file or nothing; runs on a worker. Throws with the reason.
        std::function<void(const QString& path, const QByteArray& bytes)> writeFile;
    };
    static Platform systemPlatform();
    // Replaces the platform (tests); gives the one it replaced.
    static Platform setPlatform(Platform platform);

    // The document name is the print job's name and the stem of the file it is saved as.
    PdfShareDialog(QString documentName, MakeDocument makeDocument, QWidget* parent = nullptr);

    // Print hands the document to the queue on a worker and shows the outcome when the queue
    // has answered; Save and Open write the file on a worker. The document itself is made on
    // the window's thread (it reads the interface's language and money format). The button of
    // an action is busy until its work has ended.
    void print();
    void save();
    void open();

    // The outcome of the last action as shown under the buttons.
    QString status() const;

  private:
    const QByteArray* document();
    void showOutcome(const QString& text, bool failed);
    QString statusStyle(const Theme& theme) const;

    // The document's name as a file name.
    QString fileStem() const;

    QString documentName_;
    MakeDocument makeDocument_;
    std::optional<QByteArray> document_;
    QComboBox* printers_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* open_ = nullptr;
    QLabel* status_ = nullptr;
    bool failed_ = false;
};

// Shows the dialog for the document and waits until it closes.
void sharePdf(QWidget* parent, const QString& documentName, PdfShareDialog::MakeDocument makeDocument);

}  // namespace mw
