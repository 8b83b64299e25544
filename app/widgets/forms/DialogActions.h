#pragma once
// How dialogs close: without a result (Close, Cancel), with true (the confirming button) or
// with false (the cancelling button of a yes/no question). A confirmation closed any other
// way has no result, which callers count as no.
#include <QDialog>

#include <optional>

class QWidget;

namespace mw {

class DialogActions {
  public:
    // The result codes given to QDialog::done; Rejected is what Escape and the window's
    // close button give, so it stands for "no result".
    static constexpr int noResult = QDialog::Rejected;
    static constexpr int resultTrue = 1;
    static constexpr int resultFalse = 2;

    // Close the dialog that holds the widget (the widget itself when it is one).
    static void closeDialog(QWidget* from);
    static void closeDialogWithTrue(QWidget* from);
    static void closeDialogWithFalse(QWidget* from);

    // The result of QDialog::exec: true, false or none.
    static std::optional<bool> resultOf(int code);
    // Yes only for true.
    static bool confirmed(int code) { return resultOf(code).value_or(false); }
};

}  // namespace mw
