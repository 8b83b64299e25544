#pragma once
// The pieces every small dialog shares: its bold heading, the row of Cancel and the confirming
// button, where Enter means the confirming one, and a lone Close button.
#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace mw {

// The dialog's title, set as its window title and as a bold heading at the top of the layout.
QLabel* addDialogHeading(QDialog* dialog, QVBoxLayout* layout, const QString& title,
                         const QString& objectName);
// "Cancel" (rejects) and okLabel; the buttons are named prefix + "_cancel" and prefix + "_ok"
// unless okName is given. Answers the confirming button, still unconnected.
QPushButton* addDialogButtons(QDialog* dialog, QVBoxLayout* layout, const QString& prefix,
                              const QString& okLabel, const QString& okName = QString());
// A lone text button "Close" at the trailing end of its own row; it rejects the dialog.
QPushButton* addDialogCloseButton(QDialog* dialog, QVBoxLayout* layout, const QString& objectName);

}  // namespace mw
