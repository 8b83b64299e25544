#pragma once
// The gift cards page of the till: sell a card, read out its code, and see the newest cards
// with what is still on them. Shown in its own dialog from the till's status line.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace mw {

class GiftCardsScreenState;
class MoneyLineEdit;

class GiftCardsScreen : public QWidget {
    Q_OBJECT
  public:
    explicit GiftCardsScreen(QWidget* parent = nullptr);

    GiftCardsScreenState& state() { return *state_; }

  private:
    // The page from the top: the sale's fields, the sold card's code, the cards outstanding.
    QWidget* scrolledBody();
    void addSaleForm(QWidget* body, QVBoxLayout* column);
    void addSoldBox(QWidget* body, QVBoxLayout* column);
    void addCardList(QWidget* body, QVBoxLayout* column);
    void connectForm();
    void refresh();
    void fillList();

    GiftCardsScreenState* state_ = nullptr;
    MoneyLineEdit* amount_ = nullptr;
    QLineEdit* code_ = nullptr;
    QComboBox* paidBy_ = nullptr;
    QPushButton* sell_ = nullptr;
    QLabel* error_ = nullptr;
    QWidget* soldBox_ = nullptr;
    QLabel* soldCode_ = nullptr;
    QLabel* soldBalance_ = nullptr;
    QLabel* outstanding_ = nullptr;
    QVBoxLayout* list_ = nullptr;
};

// The page in a modal dialog titled "Gift cards" with a "Done" button.
void showGiftCardsDialog(QWidget* context);

}  // namespace mw
