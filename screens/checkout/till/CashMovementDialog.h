#pragma once
// Cash put into or taken out of the open till, with the reason. The backend checks the
// amount and the reason; its refusal stays in the dialog in red. Save records once, however
// often it is pressed.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mw {

class AppState;
class MoneyLineEdit;

class CashMovementDialog : public QDialog {
    Q_OBJECT

  public:
    CashMovementDialog(AppState& appState, const QString& currencySymbol, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void save();
    void choose(const QString& type);

    AppState& appState_;
    QString type_ = QStringLiteral("out");
    QPushButton* outChoice_ = nullptr;
    QPushButton* inChoice_ = nullptr;
    MoneyLineEdit* amount_ = nullptr;
    QLineEdit* reason_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* saveButton_ = nullptr;  // busy while the movement is being recorded
};

// Runs the dialog; the recorded movement is in the app state's till when it returns.
void showCashMovementDialog(QWidget* context, AppState& appState, const QString& currencySymbol);

}  // namespace mw
