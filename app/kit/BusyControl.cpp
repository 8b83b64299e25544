#include "app/kit/BusyControl.h"

#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace mw {

namespace {

constexpr const char* kBusyProperty = "mwBusy";
// The widget that had the focus when the control became busy (the control or one inside it).
constexpr const char* kFocusProperty = "mwBusyFocus";

// Hears the busy mark change on the control it watches; it lives with the context, so nothing
// is called once that is gone.
class BusyWatch : public QObject {
  public:
    BusyWatch(QWidget* control, QObject* context, std::function<void(bool)> onChange)
        : QObject(context), control_(control), onChange_(std::move(onChange)) {
        control->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != control_ || event->type() != QEvent::DynamicPropertyChange ||
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() != kBusyProperty)
            return false;
        // An event handler: nothing thrown may reach the event loop.
        try {
            onChange_(BusyControl::isBusy(control_));
        } catch (...) {
        }
        return false;
    }

  private:
    QWidget* control_;
    std::function<void(bool)> onChange_;
};

}  // namespace

void BusyControl::set(QWidget* control, bool busy) {
    if (!control)
        return;
    if (busy == isBusy(control)) {
        control->setEnabled(!busy);
        return;
    }
    // The mark is set last, so that whoever hears it change sees the control as it now is.
    if (busy) {
        // The window's focus widget, which is the one Qt moves on, whether or not the window
        // is the active one.
        QWidget* focus = control->window()->focusWidget();
        if (focus && (focus == control || control->isAncestorOf(focus))) {
            control->setProperty(kFocusProperty, QVariant::fromValue(QPointer<QObject>(focus)));
            focus->clearFocus();
        }
        control->setEnabled(false);
        control->setProperty(kBusyProperty, true);
        return;
    }
    control->setEnabled(true);
    control->setProperty(kBusyProperty, false);
    const QVariant held = control->property(kFocusProperty);
    control->setProperty(kFocusProperty, QVariant());
    auto* focus = qobject_cast<QWidget*>(held.value<QPointer<QObject>>().data());
    if (focus && !control->window()->focusWidget() && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
}

void BusyControl::whenChanged(QWidget* control, QObject* context, std::function<void(bool busy)> onChange) {
    if (control && context && onChange)
        new BusyWatch(control, context, std::move(onChange));
}

bool BusyControl::isBusy(const QWidget* control) {
    return control && control->property(kBusyProperty).toBool();
}

}  // namespace mw
