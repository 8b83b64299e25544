#pragma once
// "Receive PO-…": per outstanding line the quantity that came in and, in shops that track
// batches, the batch number and expiry date; "Receive" posts the receipt and closes once it
// is stored, a refusal stays in the dialog with everything typed.
#include "screens/backoffice/purchasing/PurchaseOrderRow.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreenState.h"

#include <QDialog>

#include <map>

class QLabel;
class QPushButton;

namespace mw {

class ReceiveDialog : public QDialog {
    Q_OBJECT

  public:
    // withBatches: the batch and expiry fields (the shop tracks batches and expiry dates).
    ReceiveDialog(PurchaseOrderRow order, bool withBatches, QWidget* parent = nullptr);

    // True once a receipt was stored (the dialog then closes with Accepted).
    bool posted() const { return posted_; }
    QString message() const;

    // The date picker of one line: today - 365 days to today + 3650, starting on the line's
    // date or 90 days ahead.
    void pickExpiryDate(std::int64_t lineId);

  private:
    QWidget* lineRow(const PurchaseOrderLineRow& line, bool withBatches, QWidget* parent);
    void submit();

    PurchaseOrderRow order_;
    std::map<std::int64_t, ReceiveLineInput> inputs_;
    std::map<std::int64_t, QPushButton*> dateButtons_;
    QLabel* message_ = nullptr;
    QPushButton* receive_ = nullptr;
    bool posted_ = false;
};

}  // namespace mw
