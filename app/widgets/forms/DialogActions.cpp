/*
 * Ends the dialog around a widget with a code that resultOf later turns back into true, false or
 * nothing.
 */
#include "app/widgets/forms/DialogActions.h"

#include <QWidget>

namespace mw {

namespace {

// The nearest dialog up the parent chain wins. A null widget, or one outside any dialog, gives
// null, and closeWith then does nothing.
QDialog* dialogOf(QWidget* from) {
    for (QWidget* w = from; w; w = w->parentWidget()) {
        if (auto* d = qobject_cast<QDialog*>(w))
            return d;
    }
    return nullptr;
}

void closeWith(QWidget* from, int code) {
    if (QDialog* d = dialogOf(from))
        d->done(code);
}

}  // namespace

void DialogActions::closeDialog(QWidget* from) {
    closeWith(from, noResult);
}

void DialogActions::closeDialogWithTrue(QWidget* from) {
    closeWith(from, resultTrue);
}

void DialogActions::closeDialogWithFalse(QWidget* from) {
    closeWith(from, resultFalse);
}

// QDialog::Accepted is also 1, so a dialog closed with accept() reads as true.
std::optional<bool> DialogActions::resultOf(int code) {
    if (code == resultTrue)
        return true;
    if (code == resultFalse)
        return false;
    return std::nullopt;
}

}  // namespace mw
