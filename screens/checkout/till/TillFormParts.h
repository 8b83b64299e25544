#pragma once
// The form pieces of the till's dialogs: a labelled field and the red error line under the
// fields (the heading and the buttons come from screens/checkout/dialogs/TillDialogParts.h).
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace mw {

class TillFormParts {
  public:
    // The field's label above it, the label's buddy set.
    static void addField(QVBoxLayout* column, const QString& label, QWidget* field, const char* labelName);
    static QLabel* errorLine(QWidget* parent, const char* name);
    // Shows the text in the line, brought whole into view; an empty text hides the line.
    static void showError(QLabel* line, const QString& text);
    // A thin scroll handle without arrows on the widget's scroll bars, in the border colour.
    static void thinScrollBars(QWidget* scrolling);
};

}  // namespace mw
