#pragma once
// A labelled text field with an optional leading icon and a message line under it.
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
    void setLeadingIcon(const QIcon& icon);
    // Shown under the field in the error colour; an empty text hides the line.
    void setError(const QString& message);
    QString error() const;

private:
    QLabel* label_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QLabel* error_ = nullptr;
};

}  // namespace mw
