#pragma once
// A labelled text field with an optional leading icon and a message line under it.
#include "core/values/Json.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace mw {

class FormField : public QWidget {
    Q_OBJECT
  public:
    // name: the objectName stem; the edit is "<name>Edit", the message "<name>Error".
    FormField(const QString& name, const QString& label, QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    QString text() const;
    // Shown under the field in the error colour; an empty text hides the line.
    void setError(const QString& message);
    QString error() const;

  private:
    QLabel* label_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QLabel* error_ = nullptr;
};

// A word-wrapped label that shows its text as plain text, never as markup.
QLabel* plainLabel(const QString& text, QWidget* parent, const char* name = nullptr);
// A label on one line that shows its text as plain text, never as markup.
QLabel* plainLine(const QString& text, QWidget* parent, const char* name = nullptr);
// The same in the small muted type of hints and summaries.
QLabel* mutedLine(const QString& text, QWidget* parent, const char* name = nullptr);

// The first message for `field` in a refusal's per-field errors; empty when it has none.
QString firstFieldError(const Json& errors, const char* field);

}  // namespace mw
