#pragma once
// The split payments of a sale: one row per payment entered (a long press removes it), the
// method and amount of the next one, and what has been entered against the total.
#include "core/values/Json.h"

#include <QDialog>

#include <optional>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace mw {

class SplitPaymentDialog : public QDialog {
    Q_OBJECT

  public:
    // Edits the payments in place; saleTotal is the total before cash rounding.
    SplitPaymentDialog(std::vector<Json>& payments, double saleTotal, QWidget* parent = nullptr);

    // The methods a split payment can use, in their order.
    static const std::vector<const char*>& methods();
    // Adds the typed amount with the chosen method; an unreadable amount or one of 0 or less
    // is ignored and the field keeps its text.
    void add();
    void removeAt(int index);

  private:
    void redraw();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::vector<Json>& payments_;
    double saleTotal_;
    QLabel* entered_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QComboBox* method_ = nullptr;
    QLineEdit* amount_ = nullptr;
};

// Modal: edits the payments while open; closing it (Done, Escape) keeps what was entered.
void showSplitPaymentDialog(QWidget* context, std::vector<Json>& payments, double saleTotal);

// The Sale Discount dialog: a flat amount, or none when cancelled (Apply on an empty field
// gives 0).
std::optional<double> askSaleDiscount(QWidget* context, double current);

}  // namespace mw
