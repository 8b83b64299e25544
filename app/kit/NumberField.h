#pragma once
// A field for a typed number (an amount, a price, a rate, a quantity) that says when its text is
// no number ("12..5", "1.234,5" where "." is the decimal mark, "1,2,3"): it is outlined in the
// error colour with "Not a number" at its trailing edge, and the action it feeds stays off until
// the text reads as one number or is cleared. The reading is parseMoney's, the one every typed
// number goes through; a blank field is left to the screen, which may take it as nothing or 0.
//
//     NumberField::watch(price, dialog.saveButton());
//     NumberField::watch(counted);                      // the dialog decides its button itself
class QLineEdit;
class QWidget;

namespace mw {

class NumberField {
  public:
    // Whether field holds a text that is not blank and reads as no number.
    static bool holdsNoNumber(const QLineEdit* field);
    // Marks field while it holds no number. With an action (a Save button whose enabled state
    // only its busy state decides otherwise), keeps it off while any field watched for it holds
    // no number, and gives it back once none does.
    static void watch(QLineEdit* field, QWidget* action = nullptr);
    // Whether field shows itself as holding no number.
    static bool isMarked(const QLineEdit* field);
};

}  // namespace mw
