#include "app/kit/BusyControl.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace mw {

namespace {

constexpr const char* kBusyProperty = "mwBusy";
// The widget that had the focus when the control became busy (the control or one inside it).
constexpr const char* kFocusProperty = "mwBusyFocus";

}  // namespace

void BusyControl::set(QWidget* control, bool busy) {
    if (!control)
        return;
    if (busy == isBusy(control)) {
        control->setEnabled(!busy);
        return;
    }
    control->setProperty(kBusyProperty, busy);
    if (busy) {
        // The window's focus widget, which is the one Qt moves on, whether or not the window
        // is the active one.
        QWidget* focus = control->window()->focusWidget();
        if (focus && (focus == control || control->isAncestorOf(focus))) {
            control->setProperty(kFocusProperty, QVariant::fromValue(QPointer<QObject>(focus)));
            focus->clearFocus();
        }
        control->setEnabled(false);
        return;
    }
    control->setEnabled(true);
    const QVariant held = control->property(kFocusProperty);
    control->setProperty(kFocusProperty, QVariant());
    auto* focus = qobject_cast<QWidget*>(held.value<QPointer<QObject>>().data());
    if (focus && !control->window()->focusWidget() && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
}

bool BusyControl::isBusy(const QWidget* control) {
    return control && control->property(kBusyProperty).toBool();
}

}  // namespace mw
