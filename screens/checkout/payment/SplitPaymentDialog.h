#pragma once
// The split payments of a sale: one row per payment entered (a long press removes it), the
// method and amount of the next one, and what has been entered against the total. A gift card
// is entered by its code, checked with the backend first, for at most what it still holds.
#include "app/theme/Tone.h"
#include "core/values/Json.h"

#include <QDialog>

#include <optional>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace mw {

class ApiClient;

class SplitPaymentDialog : public QDialog {
    Q_OBJECT

  public:
    // Edits the payments in place; saleTotal is the total before cash rounding. The gift card
    // is offered only where the shop sells them.
    SplitPaymentDialog(ApiClient& api, bool withGiftCards, std::vector<Json>& payments, double saleTotal,
                       QWidget* parent = nullptr);

    // The methods a split payment can use, in their order; loyalty points are never one.
    static std::vector<const char*> methods(bool withGiftCards);
    // Adds the typed amount with the chosen method; an unreadable amount or one of 0 or less
    // is ignored and the field keeps its text. A gift card's amount is refused, with the reason
    // under its code, until its code has been checked, and above what the card holds less
    // what the rows before already take from it.
    void add();
    void removeAt(int index);
    // Looks up the typed gift card's code; its balance or refusal shows under the code once the
    // backend has answered.
    void checkGiftCard();

  private:
    void redraw();
    void showGiftMessage(const QString& text, Tone tone);
    void chooseMethod();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The code last checked and the balance the backend gave for it.
    struct CheckedCard {
        QString code;
        double balance = 0;
    };

    ApiClient& api_;
    std::vector<Json>& payments_;
    double saleTotal_;
    QLabel* entered_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QComboBox* method_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QWidget* giftPart_ = nullptr;
    QLineEdit* giftCode_ = nullptr;
    QPushButton* giftCheck_ = nullptr;
    QLabel* giftMessage_ = nullptr;
    Tone giftTone_ = Tone::neutral;
    std::optional<CheckedCard> checkedCard_;
};

// Modal: edits the payments while open; closing it (Done, Escape) keeps what was entered.
void showSplitPaymentDialog(QWidget* context, std::vector<Json>& payments, double saleTotal);

// The Sale Discount dialog: a flat amount, or none when cancelled (Apply on an empty field
// gives 0).
std::optional<double> askSaleDiscount(QWidget* context, double current);

}  // namespace mw
