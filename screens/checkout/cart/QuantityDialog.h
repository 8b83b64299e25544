#pragma once
// The quantity question of the till: the weight of a weighed item before it is added, or a
// new quantity for a cart line. Typed text is read with either decimal mark.
#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

namespace mw {

class QuantityDialog : public QDialog {
    Q_OBJECT

  public:
    // unit: shown behind the number (empty for none); okLabel: "Add" or "Apply".
    QuantityDialog(const QString& title, const QString& initialText, const QString& unit,
                   const QString& okLabel, QWidget* parent = nullptr);

    // The typed number, or nothing when it does not read as one.
    std::optional<double> value() const;
    QLineEdit* field() const { return field_; }

  private:
    QLineEdit* field_ = nullptr;
};

// The weight (or length, volume) to sell: above 0 after rounding to 3 decimals, or nothing.
std::optional<double> askWeighedQuantity(QWidget* parent, const QString& productName, const QString& unit);
// The line's new quantity as typed (0 or less removes the line), or nothing when cancelled or
// unreadable.
std::optional<double> askLineQuantity(QWidget* parent, const QString& lineName, double current);

}  // namespace mw
