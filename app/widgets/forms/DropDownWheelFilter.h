#pragma once
// The wheel rule for every drop-down of the program: a drop-down changes only when the user
// opens it or moves through it with the keyboard. A wheel turned over a closed drop-down
// goes on to the page under it, so scrolling a form never changes a choice on the way. Its
// open list marks the current choice (DropDownItemDelegate). Spin boxes (numbers, dates) keep
// the same rule: typed or stepped with their arrows and keys, never turned by the wheel.
// Installed once on the application by applyTheme(); screens need do nothing.
#include <QObject>

namespace mw {

class DropDownWheelFilter : public QObject {
    Q_OBJECT
  public:
    // Installs the one filter on the application (again is a no-op).
    static void install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using QObject::QObject;
};

}  // namespace mw
