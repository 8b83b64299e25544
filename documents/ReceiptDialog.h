#pragma once
// A sale's receipt on screen as 40-column text, with the ways to put it on paper: the
// receipt printer (when one is set up), an A4 invoice and a PDF of the receipt.
#include "core/values/Json.h"
#include "output/printer/PrinterSettings.h"

#include <QDialog>
#include <QStringList>

class QHBoxLayout;
class QPushButton;

namespace mw {

class ReceiptDialog : public QDialog {
    Q_OBJECT

  public:
    // The lines and settings are worked out by the caller and stay as given while it is open.
    ReceiptDialog(Json receiptData, PrinterSettings settings, QStringList lines, QWidget* parent = nullptr);

    // Puts the receipt on the receipt printer as its button does (nothing without one); the
    // outcome goes to the foot of the given screen, the success quietly left out when asked.
    void printOnReceiptPrinter(QWidget* screen, bool quiet);

  private:
    QPushButton* addAction(const QString& objectName, const QString& text, const QIcon& icon);

    Json data_;
    PrinterSettings settings_;
    QStringList lines_;
    QHBoxLayout* actions_ = nullptr;
    QPushButton* printer_ = nullptr;
};

// Shows the dialog over the context's window and returns when it closes (or when the
// context goes away meanwhile).
void showReceiptDialog(QWidget* context, const Json& receiptData, const PrinterSettings& settings,
                       const QStringList& lines);

}  // namespace mw
