/*
 * Works out what is due, received and given back for one payment, and edits the typed cash one key
 * at a time. The figures are not stored: each call derives them from the method, the typed text
 * and the two totals, so after a key or a change of method the caller just asks again. result()
 * does not check canComplete(), so ask that first.
 */
#include "screens/checkout/payment/PaymentDialogState.h"

#include "i18n/MoneyFormat.h"

#include <algorithm>
#include <cmath>

namespace mw {

std::vector<PaymentMethod> paymentMethods(bool withGiftCards) {
    std::vector<PaymentMethod> methods{
        {"cash", "Cash"}, {"card", "Card"}, {"mobile_wallet", "Wallet"}, {"store_credit", "Credit"}};
    if (withGiftCards)
        methods.push_back({"gift_card", "Gift card"});
    return methods;
}

PaymentDialogState::PaymentDialogState(double cashDue, double total, int decimals, QString decimalSeparator)
    : cashDue_(cashDue), total_(total), decimals_(decimals), separator_(std::move(decimalSeparator)) {}

void PaymentDialogState::chooseMethod(const QString& key) {
    method = key;
    typed.clear();
}

double PaymentDialogState::amountDue() const {
    return method == QLatin1String("cash") ? cashDue_ : total_;
}

double PaymentDialogState::tendered() const {
    if (method != QLatin1String("cash"))
        return amountDue();
    return parseMoney(typed).value_or(0);
}

double PaymentDialogState::change() const {
    return std::max(0.0, tendered() - amountDue());
}

bool PaymentDialogState::typedIsNumber() const {
    return typed.isEmpty() || parseMoney(typed).has_value();
}

// Gift cards come first because tendered() equals the amount due for every non-cash method and
// would pass unchecked. Unreadable cash is refused, since tendered() counts it as 0 and a sale
// with nothing due would go through. The 0.001 absorbs floating-point noise.
bool PaymentDialogState::canComplete() const {
    if (method == QLatin1String("gift_card"))
        return giftCardBalance && *giftCardBalance >= amountDue() - 0.001;
    if (method == QLatin1String("cash") && !typedIsNumber())
        return false;
    return tendered() >= amountDue() - 0.001;
}

std::vector<double> PaymentDialogState::quickCashAmounts() const {
    const double a = amountDue();
    std::vector<double> out;
    for (const double step : {5.0, 10.0, 20.0, 50.0, 100.0}) {
        if (out.size() >= 3)
            break;
        const double v = step * std::ceil(a / step - 1e-9);
        if (v > a + 0.001 && std::find(out.begin(), out.end(), v) == out.end())
            out.push_back(v);
    }
    return out;
}

// Where the typed amount's decimal point is: "." or the shop's own separator, which "Exact"
// writes, count alike.
int PaymentDialogState::decimalPosition() const {
    int p = typed.indexOf(QLatin1Char('.'));
    if (p < 0 && !separator_.isEmpty())
        p = typed.indexOf(separator_);
    return p;
}

void PaymentDialogState::pressKey(const QString& key) {
    if (key == QLatin1String("C")) {
        typed.clear();
    } else if (key == QLatin1String("<")) {
        typed.chop(1);
    } else if (key == QLatin1String(".")) {
        if (decimals_ > 0 && decimalPosition() < 0)
            typed = typed.isEmpty() ? QStringLiteral("0") + separator_ : typed + separator_;
    } else if (key.size() == 1 && key[0].isDigit()) {
        const int p = decimalPosition();
        // With two decimals, "12.34" has size 5 and its point at 2, so 3 > 2 drops the next digit;
        // "12.3" still takes one.
        if (p >= 0 && typed.size() - p > decimals_)
            return;
        if (typed.size() < 9)
            typed += key;
    }
}

void PaymentDialogState::typeMark(QChar mark) {
    if (typed.size() < 9)
        typed += mark;
}

void PaymentDialogState::exact() {
    typed = moneyInputText(amountDue());
}

void PaymentDialogState::quickAmount(double amount) {
    typed = QString::number(amount, 'f', 0);
}

PaymentResult PaymentDialogState::result(const QString& giftCode) const {
    PaymentResult r;
    r.method = method;
    r.amount = method == QLatin1String("cash") ? tendered() : amountDue();
    r.change = method == QLatin1String("cash") ? change() : 0;
    if (method == QLatin1String("gift_card"))
        r.giftCardCode = giftCode.trimmed();
    return r;
}

}  // namespace mw
