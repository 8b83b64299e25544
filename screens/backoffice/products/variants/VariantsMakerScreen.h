#pragma once
// "Make sizes and colours": a whole range of products in one go, one for every colour and
// size, each named after the base name and its pair, with an optional barcode from a common
// start, the same prices and an optional opening stock. Closes with true once every item is
// made; a refusal stops the run with the server's message under the fields, and pressing
// "Make items" again goes on from the first item not made.
#include "screens/backoffice/products/variants/VariantsMakerScreenState.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace mw {

class VariantsMakerRun;

class VariantsMakerScreen : public QDialog {
    Q_OBJECT

  public:
    explicit VariantsMakerScreen(QWidget* parent = nullptr);

    const VariantsMakerScreenState& state() const { return state_; }
    // The "Make items" button: checks, then starts the run.
    void createProducts();

  private:
    QLineEdit* addField(QVBoxLayout* column, QWidget* parent, const char* name, const QString& label,
                        const QString& help, QString VariantsMakerScreenState::*text, bool number);
    void showError(const QString& message);
    void redraw();

    VariantsMakerScreenState state_;
    QLineEdit* barcodeStart_ = nullptr;
    QLabel* preview_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* make_ = nullptr;
    QPointer<VariantsMakerRun> run_;
    std::vector<QLineEdit*> numberEdits_;  // "Make items" stays off while one reads as no number
};

}  // namespace mw
