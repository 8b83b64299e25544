/*
 * Builds Qt's own file dialog with its headings, labels and overwrite question in the interface
 * language, runs it and gives back the chosen path, or an empty string when there is none. The
 * save and open functions both configure the dialog through makeFileDialog and hand it to
 * runForPath, which runs and deletes it. A caller that uses makeFileDialog directly has to run the
 * dialog itself and see to its lifetime.
 */
#include "app/widgets/forms/FileDialogs.h"

#include "i18n/Translation.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QIdentityProxyModel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <array>

namespace mw {

namespace {

// The file list's column headings; the files themselves pass through untouched.
class HeadingsInLanguage : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static constexpr std::array headings{"Name", "Size", "Type", "Date modified"};
        // The range is checked on the signed value before the cast, since a negative section would
        // become a huge index. Other sections, roles and the vertical header keep the base model's
        // answer.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < static_cast<int>(headings.size()))
            return mw::tr(headings[static_cast<std::size_t>(section)]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

class ShopFileDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    // Returning without calling the base leaves the dialog open, so after a refused replacement
    // the user can pick another name.
    void accept() override {
        // Qt's own question would read in English: the dialog asks in the interface language.
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && !files.isEmpty()) {
            const QFileInfo chosen(files.first());
            // A folder exists too, but choosing one replaces nothing, so it goes to the base class
            // without a question.
            if (chosen.exists() && !chosen.isDir() && !replaceConfirmed(chosen.fileName()))
                return;
        }
        QFileDialog::accept();
    }

  private:
    bool replaceConfirmed(const QString& fileName) {
        QMessageBox box(
            QMessageBox::Warning, windowTitle(),
            mw::tr("{name} is already there. Replace it?", Json{{"name", fileName.toStdString()}}),
            QMessageBox::NoButton, this);
        box.setObjectName(QStringLiteral("fileReplaceQuestion"));
        QPushButton* replace = box.addButton(mw::tr("Replace"), QMessageBox::AcceptRole);
        replace->setObjectName(QStringLiteral("fileReplace"));
        QPushButton* keep = box.addButton(mw::tr("Cancel"), QMessageBox::RejectRole);
        // Enter on the open question keeps the existing file, as Cancel is the default button.
        box.setDefaultButton(keep);
        box.exec();
        // Only a click on Replace counts as yes; Escape or closing the box gives false.
        return box.clickedButton() == replace;
    }
};

QString runForPath(QFileDialog* dialog) {
    // exec() runs an event loop in which the parent, and the dialog with it, may be destroyed. The
    // guard then turns null, and the dialog is neither read nor deleted a second time.
    const QPointer<QFileDialog> guard(dialog);
    const bool chosen = dialog->exec() == QDialog::Accepted;
    if (!guard)
        return QString();
    // The files are read before the delete. A cancelled dialog can still have a selection, so the
    // result depends on chosen as well.
    const QStringList files = guard->selectedFiles();
    delete guard.data();
    return chosen && !files.isEmpty() ? files.first() : QString();
}

}  // namespace

QFileDialog* makeFileDialog(QWidget* parent, FilePurpose purpose, const QString& title,
                            const QString& startPath, const QString& filter, const QString& defaultSuffix) {
    auto* dialog = new ShopFileDialog(parent, title, startPath, filter);
    dialog->setObjectName(QStringLiteral("fileDialog"));
    // The options come first because the proxy model works only with Qt's own widgets, not a
    // native dialog. Qt's overwrite check is off because ShopFileDialog::accept asks instead;
    // otherwise the user would be asked twice.
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog->setProxyModel(new HeadingsInLanguage(dialog));
    const bool saving = purpose == FilePurpose::save;
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user type a name that does not exist yet; ExistingFile accepts one file
    // that does.
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(defaultSuffix);
    dialog->setLabelText(QFileDialog::LookIn, mw::tr("Look in:"));
    dialog->setLabelText(QFileDialog::FileName, mw::tr("File name:"));
    dialog->setLabelText(QFileDialog::FileType, mw::tr("Files of type:"));
    dialog->setLabelText(QFileDialog::Accept, saving ? mw::tr("Save") : mw::trIn("verb", "Open"));
    dialog->setLabelText(QFileDialog::Reject, mw::tr("Cancel"));
    return dialog;
}

QString chooseFileToSave(QWidget* parent, const QString& title, const QString& suggestedPath,
                         const QString& filter, const QString& defaultSuffix) {
    return runForPath(makeFileDialog(parent, FilePurpose::save, title, suggestedPath, filter, defaultSuffix));
}

QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& filter) {
    return runForPath(makeFileDialog(parent, FilePurpose::open, title, QString(), filter));
}

}  // namespace mw
