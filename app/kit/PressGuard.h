#pragma once
// A press lands where it was aimed. The second half of a double press (Enter, Return or Space
// pressed again, or held so it repeats, within the double-click time; a second click of a double
// click) never reaches a dialog that the first press opened: a second Enter in the payment
// dialog would otherwise press "New sale" on the "Sale complete" dialog that the first one
// opened, before the cashier has seen the change to hand back. Installed once for the whole
// application, with the theme (applyTheme), so every dialog has it without a line of its own.
#include <QObject>

namespace mw {

class PressGuard : public QObject {
  public:
    static void install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit PressGuard(QObject* parent);
};

}  // namespace mw
