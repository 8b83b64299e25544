/*
 * Runs restyling callbacks once at registration and again on each announce, which reaches them
 * through one shared signal object.
 */
#include "app/theme/ThemeHooks.h"

#include "app/theme/ActiveTheme.h"

#include <QWidget>

namespace mw {

ThemeChanges& ThemeChanges::instance() {
    static ThemeChanges* changes = new ThemeChanges;
    return *changes;
}

void ThemeChanges::announce(const Theme& theme) {
    emit changed(theme);
}

void onThemeChange(QObject* owner, std::function<void(const Theme&)> apply) {
    if (!owner || !apply)
        return;
    // This first call stands outside the try below, so an exception from it reaches the caller.
    apply(ActiveTheme::get());
    // With owner as the context object, Qt drops the connection when owner is destroyed;
    // setThemedStyleSheet relies on this for its raw widget pointer.
    QObject::connect(&ThemeChanges::instance(), &ThemeChanges::changed, owner, [apply](const Theme& theme) {
        try {
            apply(theme);
        } catch (...) {
            // A widget that cannot restyle keeps its old colours; the switch goes on.
        }
    });
}

void setThemedStyleSheet(QWidget* widget, std::function<QString(const Theme&)> make) {
    if (!widget || !make)
        return;
    onThemeChange(widget, [widget, make](const Theme& theme) { widget->setStyleSheet(make(theme)); });
}

}  // namespace mw
