#pragma once
// A control busy with the work it started (a Save button, a test page, a whole form): disabled,
// so it takes no second press, and the page stays where it is. Qt hands the focus of a widget
// being disabled to the next control in the chain, and a scrolling page then jumps to that
// control; here the focus is held back instead and comes back when the control is given back,
// unless the user has put it somewhere else meanwhile.
#include <functional>

class QObject;
class QWidget;

namespace mw {

class BusyControl {
  public:
    // Marks control (may be null) busy or gives it back; marking it twice is marking it once.
    static void set(QWidget* control, bool busy);
    static bool isBusy(const QWidget* control);
    // Calls onChange(busy) each time control becomes busy or is given back, for as long as
    // both control and context exist: what shows the work running (a spinner beside a Save
    // button) follows the one busy state instead of keeping its own.
    static void whenChanged(QWidget* control, QObject* context, std::function<void(bool busy)> onChange);
};

}  // namespace mw
