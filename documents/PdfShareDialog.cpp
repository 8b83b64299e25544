/*
 * Offers printing, saving and opening of one PDF; the printer list, the queue, the save dialog and
 * the file writing go through a replaceable set of functions. Each action gets the bytes from
 * document(), which makes them on the window's thread at first need and keeps them, then copies
 * them into a job for JobRunner. The job's callback calls outcome.get(), which rethrows a failure,
 * and reports either result through showOutcome. A document that could not be made is reported
 * there too and ends the action; the next action tries again.
 */
#include "documents/PdfShareDialog.h"

#include "app/jobs/JobRunner.h"
#include "app/kit/FocusOrder.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/FileDialogs.h"
#include "i18n/Translation.h"
#include "output/exports/DesktopOpener.h"
#include "output/exports/ExportFolder.h"
#include "output/printer/PrintError.h"
#include "output/printer/Spooler.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace mw {

namespace {

// One platform for the whole process, built on first use. It is returned by reference so that
// setPlatform can swap it in place.
PdfShareDialog::Platform& currentPlatform() {
    static PdfShareDialog::Platform platform = PdfShareDialog::systemPlatform();
    return platform;
}

// The platform's disk, or the real one when a platform leaves it out.
std::function<void(const QString&, const QByteArray&)> fileWriter() {
    // Returned as a copy, so a job that holds the writer is unaffected when setPlatform swaps the
    // platform while it runs.
    const auto& write = currentPlatform().writeFile;
    return write ? write : writeExportFile;
}

// Adds the suffix only where the name has none at all: "bill" becomes "bill.pdf", while "bill.txt"
// stays as it is.
QString withPdfSuffix(const QString& path) {
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".pdf") : path;
}

}  // namespace

PdfShareDialog::Platform PdfShareDialog::systemPlatform() {
    Platform platform;
    platform.printers = [] { return listWindowsPrinters(); };
    platform.print = [](const QString& printer, const QString& jobName, const QByteArray& pdf) {
        sendToSpooler(printer, pdf, SpoolFormat::pdf, jobName);
    };
    platform.chooseSavePath = [](QWidget* parent, const QString& suggestedPath) {
        return chooseFileToSave(parent, mw::tr("Save"), suggestedPath, QStringLiteral("PDF (*.pdf)"),
                                QStringLiteral("pdf"));
    };
    platform.writeFile = writeExportFile;
    return platform;
}

// Also affects the actions of a dialog that is already open, since they ask for the platform when
// they run; its printer list was read in the constructor and stays.
PdfShareDialog::Platform PdfShareDialog::setPlatform(Platform platform) {
    return std::exchange(currentPlatform(), std::move(platform));
}

PdfShareDialog::PdfShareDialog(QString documentName, MakeDocument makeDocument, QWidget* parent)
    : QDialog(parent), documentName_(std::move(documentName)), makeDocument_(std::move(makeDocument)) {
    setObjectName(QStringLiteral("pdfShareDialog"));
    FocusOrder::follow(this);
    setWindowTitle(documentName_);
    auto* layout = new QVBoxLayout(this);

    auto* heading = new QLabel(documentName_, this);
    heading->setObjectName(QStringLiteral("shareTitle"));
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    layout->addWidget(heading);

    auto* printerRow = new QHBoxLayout;
    auto* printerLabel = new QLabel(mw::tr("Printer"), this);
    printerLabel->setTextFormat(Qt::PlainText);
    printers_ = new QComboBox(this);
    printers_->setObjectName(QStringLiteral("sharePrinter"));
    printers_->setMinimumWidth(220);
    printerLabel->setBuddy(printers_);
    const Platform& platform = currentPlatform();
    // Read once, so a printer added while the dialog is open does not appear. A platform without
    // this function counts as having no printers.
    const QStringList names = platform.printers ? platform.printers() : QStringList();
    printers_->addItems(names);
    if (names.isEmpty()) {
        // The notice is an ordinary entry of the box, so the disabled state is what tells print()
        // that the current text is no printer name.
        printers_->addItem(mw::tr("No printers found"));
        printers_->setEnabled(false);
    }
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(printers_, 1);
    layout->addLayout(printerRow);

    auto* buttons = new QDialogButtonBox(this);
    // Buttons with ActionRole neither accept nor reject, so the dialog stays open after an action
    // and another can follow. Of the buttons here only Close leads to reject().
    print_ = buttons->addButton(mw::tr("Print"), QDialogButtonBox::ActionRole);
    print_->setObjectName(QStringLiteral("sharePrint"));
    print_->setEnabled(!names.isEmpty());
    print_->setDefault(!names.isEmpty());
    save_ = buttons->addButton(mw::tr("Save"), QDialogButtonBox::ActionRole);
    save_->setObjectName(QStringLiteral("shareSave"));
    open_ = buttons->addButton(mw::trIn("verb", "Open"), QDialogButtonBox::ActionRole);
    open_->setObjectName(QStringLiteral("shareOpen"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(mw::tr("Close"));
    close->setObjectName(QStringLiteral("shareClose"));
    connect(print_, &QPushButton::clicked, this, &PdfShareDialog::print);
    connect(save_, &QPushButton::clicked, this, &PdfShareDialog::save);
    connect(open_, &QPushButton::clicked, this, &PdfShareDialog::open);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("shareStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->hide();
    layout->addWidget(status_);
    // Given as a function rather than a finished text, so each call picks the colour from failed_
    // as it stands then.
    setThemedStyleSheet(status_, [this](const Theme& t) { return statusStyle(t); });
}

QString PdfShareDialog::statusStyle(const Theme& theme) const {
    return QStringLiteral("color: %1").arg((failed_ ? theme.colors.error : theme.colors.text).name());
}

QString PdfShareDialog::status() const {
    return status_->text();
}

void PdfShareDialog::showOutcome(const QString& text, bool failed) {
    // Set before the style is made, because statusStyle reads it. The style is then applied
    // directly, since a new outcome can change the colour while the theme stays the same.
    failed_ = failed;
    status_->setText(text);
    status_->show();
    status_->setStyleSheet(statusStyle(ActiveTheme::get()));
}

// The pointer leads into document_ and stays valid while the dialog lives, as the bytes are not
// replaced once set. Null means the reason is already on show, so callers simply return.
const QByteArray* PdfShareDialog::document() {
    if (document_)
        return &*document_;
    try {
        QByteArray bytes = makeDocument_ ? makeDocument_() : QByteArray();
        // Treated like a failed build and not kept: a stored empty result would be handed to every
        // later action without another try.
        if (bytes.isEmpty())
            throw std::runtime_error("The document came out empty.");
        document_ = std::move(bytes);
        return &*document_;
    } catch (const std::exception& e) {
        showOutcome(
            mw::tr("Could not make the document") + QStringLiteral(": ") + QString::fromUtf8(e.what()), true);
    }
    return nullptr;
}

void PdfShareDialog::print() {
    // print() is public and can be called without a click, so it checks for itself what the
    // disabled controls express.
    if (!printers_->isEnabled() || !print_->isEnabled())
        return;
    // Taken once for both the job and the message, so the outcome names the printer that was used
    // even if another is selected meanwhile.
    const QString printer = printers_->currentText();
    const QByteArray* pdf = document();
    if (!pdf)
        return;
    const Platform& platform = currentPlatform();
    if (!platform.print)
        return;
    // The queue may take its time (or never answer): the dialog stays live meanwhile and the
    // Print button is busy until the queue has answered.
    std::function<bool()> send = [send = platform.print, printer, name = documentName_, bytes = *pdf] {
        // Runs on a worker, so it uses its own captured copies and no member of the dialog.
        // Copying the QByteArray is cheap whatever its size, because copies share their data.
        send(printer, name, bytes);
        return true;
    };
    JobRunner::runFrom<bool>(print_, std::move(send),
                             [this, printer](const JobRunner::Outcome<bool>& outcome) {
                                 try {
                                     // The value itself says nothing; the call is there to rethrow
                                     // what the job threw. PrintError has its own handler because
                                     // its text for the user comes from message(), not what().
                                     outcome.get();
                                     showOutcome(mw::tr("Sent to") + QLatin1Char(' ') + printer, false);
                                 } catch (const PrintError& e) {
                                     showOutcome(e.message(), true);
                                 } catch (const std::exception& e) {
                                     showOutcome(QString::fromUtf8(e.what()), true);
                                 }
                             });
}

// simplified() trims the ends and folds runs of white space first, so "  Receipt   INV-7 " becomes
// "Receipt-INV-7" with single hyphens before safeStem gets it.
QString PdfShareDialog::fileStem() const {
    // "Receipt INV-…" is offered as "Receipt-INV-…": the words stay apart without a space.
    return ExportFolder::safeStem(documentName_.simplified().replace(QLatin1Char(' '), QLatin1Char('-')));
}

void PdfShareDialog::save() {
    if (!save_->isEnabled())
        return;
    // Set ahead of the try, so the suggested path still has a folder when make() throws.
    QString folder = ExportFolder::path();
    try {
        folder = ExportFolder::make();
    } catch (const std::exception&) {
        // The dialog still opens; the user picks another folder.
    }
    const QString suggested = QDir(folder).filePath(fileStem() + QStringLiteral(".pdf"));
    const Platform& platform = currentPlatform();
    QString path;
    try {
        // An empty path covers both a cancelled dialog and a platform without one; save() then
        // ends quietly and the previous outcome stays on show.
        path = platform.chooseSavePath ? platform.chooseSavePath(this, suggested) : QString();
    } catch (const std::exception& e) {
        showOutcome(QString::fromUtf8(e.what()), true);
        return;
    }
    if (path.isEmpty())
        return;
    path = withPdfSuffix(path);
    // Asked for only after a path is chosen, so cancelling does not cost the making of the
    // document.
    const QByteArray* pdf = document();
    if (!pdf)
        return;
    // The chosen place may be slow to write (a network folder, a stick): the dialog stays live.
    std::function<QString()> write = [path, bytes = *pdf, writeFile = fileWriter()] {
        writeFile(path, bytes);
        return path;
    };
    JobRunner::runFrom<QString>(save_, std::move(write), [this](const JobRunner::Outcome<QString>& outcome) {
        try {
            showOutcome(mw::tr("Saved to") + QLatin1Char(' ') + QDir::toNativeSeparators(outcome.get()),
                        false);
        } catch (const std::exception& e) {
            showOutcome(
                mw::tr("Could not save the file") + QStringLiteral(": ") + QString::fromUtf8(e.what()), true);
        }
    });
}

void PdfShareDialog::open() {
    if (!open_->isEnabled())
        return;
    const QByteArray* pdf = document();
    if (!pdf)
        return;
    // The viewer reads the file after the dialog has gone, so it stays in the exports folder.
    std::function<QString()> write = [stem = fileStem(), bytes = *pdf,
                                      startedAt = QDateTime::currentDateTime(), writeFile = fileWriter()] {
        // The folder is made inside the job, so a failure there reaches the callback just like a
        // failed write. The time in the call was captured when the action began, not when the
        // worker got to it.
        const QString path =
            ExportFolder::filePath(ExportFolder::make(), stem, QStringLiteral("pdf"), startedAt);
        writeFile(path, bytes);
        return path;
    };
    JobRunner::runFrom<QString>(open_, std::move(write), [this](const JobRunner::Outcome<QString>& outcome) {
        try {
            const QString path = outcome.get();
            // Done in the callback because the file must be complete before a viewer reads it. A
            // refusal is turned into an exception so that it ends in the same message as a failed
            // write; toStdString gives UTF-8, which fromUtf8 below reads back unchanged.
            if (!openExportedFile(path))
                throw std::runtime_error(mw::tr("No program opened it.").toStdString());
            showOutcome(mw::tr("Opened") + QLatin1Char(' ') + QDir::toNativeSeparators(path), false);
        } catch (const std::exception& e) {
            showOutcome(
                mw::tr("Could not open the file") + QStringLiteral(": ") + QString::fromUtf8(e.what()), true);
        }
    });
}

void sharePdf(QWidget* parent, const QString& documentName, PdfShareDialog::MakeDocument makeDocument) {
    // If the parent is destroyed while exec waits, the dialog goes with it; the pointer is then
    // null and the delete does nothing.
    QPointer<PdfShareDialog> dialog = new PdfShareDialog(documentName, std::move(makeDocument), parent);
    dialog->exec();
    delete dialog;
}

}  // namespace mw
