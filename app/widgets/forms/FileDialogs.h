#pragma once
// The program's file dialogs: Qt's own dialog rather than the desktop's, so that its labels,
// its columns and its question before a file is replaced read in the interface language (the
// rest, tool tips and menus, from Qt's translations where the system has them).
#include <QString>

class QFileDialog;
class QWidget;

namespace mw {

enum class FilePurpose { save, open };

// A dialog over parent, which owns it. filter is as QFileDialog's ("PDF (*.pdf)"); a file saved
// without a suffix takes defaultSuffix. Saving over a file that is there asks first.
QFileDialog* makeFileDialog(QWidget* parent, FilePurpose purpose, const QString& title,
                            const QString& startPath, const QString& filter,
                            const QString& defaultSuffix = QString());

// Shows the dialog and waits: the chosen path, or an empty text when the user cancels.
QString chooseFileToSave(QWidget* parent, const QString& title, const QString& suggestedPath,
                         const QString& filter, const QString& defaultSuffix);
QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& filter);

}  // namespace mw
