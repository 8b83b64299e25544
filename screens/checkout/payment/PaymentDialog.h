#pragma once
// The payment dialog: the amount due, one tile per payment method, the keypad for the cash
// received with "Exact" and quick amounts, the change, the gift-card check, and "Complete sale".
// It sends no request except the gift-card lookup.
#include "screens/checkout/payment/PaymentDialogState.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace mw {

class ApiClient;

class PaymentDialog : public QDialog {
    Q_OBJECT

  public:
    PaymentDialog(ApiClient& api, QString currencySymbol, double cashDue, double total, bool withGiftCards,
                  QWidget* parent = nullptr);

    PaymentDialogState& state() { return state_; }
    const std::optional<PaymentResult>& result() const { return result_; }
    void checkGiftCard();
    void complete();
    // Shows the state as it now is.
    void refresh();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* makeCashPart();
    QWidget* makeGiftPart();
    void pressKey(const QString& key);

    ApiClient& api_;
    QString symbol_;
    PaymentDialogState state_;
    std::optional<PaymentResult> result_;
    bool withGiftCards_;
    bool compact_;  // on a short screen: smaller keys and gaps

    QLabel* due_ = nullptr;
    std::vector<QToolButton*> tiles_;
    QStackedWidget* parts_ = nullptr;
    QWidget* keypad_ = nullptr;
    QLabel* received_ = nullptr;
    QPushButton* exact_ = nullptr;
    std::vector<QPushButton*> quick_;
    QLabel* changeCaption_ = nullptr;
    QLabel* changeValue_ = nullptr;
    QWidget* changeBox_ = nullptr;
    QLineEdit* giftCode_ = nullptr;
    QPushButton* giftCheck_ = nullptr;
    QLabel* giftError_ = nullptr;
    QLabel* giftBalance_ = nullptr;
    QLabel* charge_ = nullptr;
    QPushButton* complete_ = nullptr;
    QTimer* longPress_ = nullptr;
    bool longPressed_ = false;
};

// Shows the dialog modally and waits: the payment taken, or none when it was dismissed.
std::optional<PaymentResult> openPaymentDialog(QWidget* context, const QString& currencySymbol,
                                               double cashDue, double total);

}  // namespace mw
