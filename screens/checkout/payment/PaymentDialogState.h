#pragma once
// What the payment dialog holds while it is open: the chosen method, the cash received as typed
// on the keypad and the last gift-card check, with the figures worked out from them.
#include <QString>

#include <optional>
#include <vector>

namespace mw {

// The one payment the dialog hands back; the dialog gives none when it is dismissed.
struct PaymentResult {
    QString method;
    double amount = 0;  // cash: the cash received; otherwise the amount due
    double change = 0;  // cash only
    std::optional<QString> giftCardCode;
};

struct PaymentMethod {
    const char* key;
    const char* label;
};

// The methods the dialog offers, in tile order; the gift card only with its module.
std::vector<PaymentMethod> paymentMethods(bool withGiftCards);

class PaymentDialogState {
  public:
    PaymentDialogState(double cashDue, double total, int decimals, QString decimalSeparator);

    QString method = QStringLiteral("cash");
    QString typed;
    std::optional<double> giftCardBalance;
    std::optional<QString> giftCardError;

    void chooseMethod(const QString& key);
    double amountDue() const;
    double tendered() const;
    double change() const;
    bool canComplete() const;
    std::vector<double> quickCashAmounts() const;
    // A keypad key: a digit, "." (the decimal point), "<" (backspace) or "C" (clear).
    void pressKey(const QString& key);
    // A mark typed on a keyboard, "." or ",": kept as typed, so the cash received reads as any
    // typed amount does ("58,99" is 58.99 in every shop; "12..5" is no number).
    void typeMark(QChar mark);
    // Whether the cash typed reads as a number (nothing typed yet counts as 0).
    bool typedIsNumber() const;
    // The typed text for the exact amount due, in the shop's own way of writing it.
    void exact();
    void quickAmount(double amount);
    PaymentResult result(const QString& giftCode) const;

  private:
    int decimalPosition() const;

    double cashDue_;
    double total_;
    int decimals_;
    QString separator_;
};

}  // namespace mw
