#pragma once
// The pieces the till's dialogs are built of: the title, a labelled field and the red error
// line under the fields.
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace mw {

class TillDialogParts {
  public:
    static QLabel* title(const QString& text, QWidget* parent);
    // The field's label above it, the label's buddy set.
    static void addField(QVBoxLayout* column, const QString& label, QWidget* field, const char* labelName);
    static QLabel* errorLine(QWidget* parent, const char* name);
    static void showError(QLabel* line, const QString& text);
};

}  // namespace mw
