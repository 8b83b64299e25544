#pragma once
// The warranty check of the till: type or scan a unit's serial, see its sale and whether it is
// still under warranty, and take a unit that came back into stock again.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace mw {

class WarrantyCheckScreenState;

class WarrantyCheckScreen : public QWidget {
    Q_OBJECT
  public:
    explicit WarrantyCheckScreen(QWidget* parent = nullptr);

    WarrantyCheckScreenState& state() { return *state_; }
    QLineEdit* serialField() const { return serial_; }

  private:
    void refresh();

    WarrantyCheckScreenState* state_ = nullptr;
    QLineEdit* serial_ = nullptr;
    QLabel* error_ = nullptr;
    QWidget* resultHolder_ = nullptr;
    QVBoxLayout* resultColumn_ = nullptr;
};

// The page in a modal dialog titled "Warranty check" with a "Done" button; the serial field
// has the focus when it opens.
void showWarrantyCheckDialog(QWidget* context);

}  // namespace mw
