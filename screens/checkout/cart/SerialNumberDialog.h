#pragma once
// Asks for the serial number (or IMEI) of a serial-tracked item before it enters the cart.
#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;

namespace mw {

class SerialNumberDialog : public QDialog {
    Q_OBJECT

  public:
    explicit SerialNumberDialog(const QString& productName, QWidget* parent = nullptr);
    // The typed text, trimmed.
    QString serial() const;
    QLineEdit* field() const { return field_; }

  private:
    QLineEdit* field_ = nullptr;
};

// The trimmed serial number, or nothing when cancelled or left empty.
std::optional<QString> askSerialNumber(QWidget* parent, const QString& productName);

}  // namespace mw
