#pragma once
// A sale's receipt on screen laid out as the printed picture, with the ways to put it on paper: the
// receipt printer (when one is set up), an A4 invoice and a PDF of the receipt.
#include "core/values/Json.h"
#include "output/printer/PrinterSettings.h"
#include "output/receipt/ReceiptDocument.h"

#include <QDialog>

class QHBoxLayout;
class QPushButton;

namespace mw {

class ReceiptDialog : public QDialog {
    Q_OBJECT

  public:
    // The receipt and settings are worked out by the caller and stay as given while it is open.
    ReceiptDialog(Json receiptData, PrinterSettings settings, ReceiptDocument receipt,
                  QWidget* parent = nullptr);

    // Puts the receipt on the receipt printer as its button does (nothing without one); the
    // outcome goes to the foot of the given screen, the success quietly left out when asked.
    void printOnReceiptPrinter(QWidget* screen, bool quiet);

  private:
    QPushButton* addAction(const QString& objectName, const QString& text, const QIcon& icon);

    Json data_;
    PrinterSettings settings_;
    ReceiptDocument receipt_;
    QHBoxLayout* actions_ = nullptr;
    QPushButton* printer_ = nullptr;
};

// Shows the dialog over the context's window and returns when it closes (or when the
// context goes away meanwhile).
void showReceiptDialog(QWidget* context, const Json& receiptData, const PrinterSettings& settings,
                       const ReceiptDocument& receipt);

}  // namespace mw
