#pragma once
// Closing the till: the cashier counts the drawer and types the total; while it reads as an
// amount, the line under it shows how far it is from what the till expects. "Close till"
// closes it; the closed shift is the dialog's result.
#include "core/values/Json.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mw {

class AppState;
class MoneyLineEdit;

class CloseTillDialog : public QDialog {
    Q_OBJECT

  public:
    CloseTillDialog(AppState& appState, const QString& currencySymbol, double expectedCash,
                    QWidget* parent = nullptr);

    // The closed shift once the till closed; null before.
    const Json& closedShift() const { return closedShift_; }
    // "Balanced with the till records.", "Short by $2.50 against the records." ...; empty
    // while the counted text does not read as an amount.
    static QString differenceText(std::optional<double> counted, double expected);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void redraw();
    void reserveDifferenceRoom();
    void closeTill();

    AppState& appState_;
    double expected_ = 0;
    Json closedShift_;
    MoneyLineEdit* counted_ = nullptr;
    QLabel* difference_ = nullptr;
    QLineEdit* note_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

// Does nothing without an open till. After a close, and while the context is still there,
// the Z report of the closed till follows.
void showCloseTillDialog(QWidget* context, AppState& appState, const QString& currencySymbol);

}  // namespace mw
