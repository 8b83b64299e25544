#pragma once
// The note a cart line carries to the kitchen ("No onions"), asked for while an open bill is
// on the till.
#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;

namespace mw {

class KitchenNoteDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int maxLength = 120;

    KitchenNoteDialog(const QString& lineName, const QString& note, QWidget* parent = nullptr);
    // The typed note, trimmed of blanks.
    QString note() const;

  private:
    QLineEdit* field_ = nullptr;
};

// The note typed for the line (trimmed; empty means none), or nothing on Cancel or when the
// parent went away meanwhile.
std::optional<QString> kitchenNoteDialog(QWidget* parent, const QString& lineName, const QString& note);

}  // namespace mw
