#pragma once
// The page the till shows while the signed-in user has no open till: the opening float is
// counted and typed, and "Open till" opens the till with it. The new till in the app state
// is what takes this page away; a refusal stays on the page in red.
#include "screens/checkout/till/OpenTillScreenState.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace mw {

class AppState;
class MoneyLineEdit;

class OpenTillScreen : public QWidget {
    Q_OBJECT

  public:
    OpenTillScreen(AppState& appState, const QString& currencySymbol, QWidget* parent = nullptr);

    const OpenTillScreenState& state() const { return state_; }
    // Sets busy and paints it, then opens the till from the event loop.
    void submit();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The call is over: failure is its message, empty once the till is open.
    void finish(const QString& failure);
    void render();

    AppState& appState_;
    OpenTillScreenState state_;
    MoneyLineEdit* floatEdit_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* openButton_ = nullptr;
    bool shownOnce_ = false;
};

}  // namespace mw
