#pragma once
// What keeps a shown screen in step with a live switch of light and dark. Colours painted
// in a paintEvent from ActiveTheme::get() follow by themselves (the switch repaints every
// widget); anything a widget is given once — a style sheet, an icon drawn in a colour, its
// own palette — is given through these, so it is given again after every switch.
//
//   setThemedStyleSheet(label, [](const Theme& t) { return "color: " + t.colors.muted.name(); });
//   onThemeChange(button, [button](const Theme& t) { button->setIcon(icon(t.colors.muted)); });
#include "app/theme/Theme.h"

#include <QObject>

#include <functional>

class QWidget;

namespace mw {

// Emits changed() once the application shows a new theme (applyTheme).
class ThemeChanges : public QObject {
    Q_OBJECT
  public:
    static ThemeChanges& instance();
    void announce(const Theme& theme);

  signals:
    void changed(const mw::Theme& theme);

  private:
    using QObject::QObject;
};

// Runs apply with the current theme now, and again after every theme change for as long as
// owner lives.
void onThemeChange(QObject* owner, std::function<void(const Theme&)> apply);
// The widget's own style sheet, made from the current theme now and after every change.
void setThemedStyleSheet(QWidget* widget, std::function<QString(const Theme&)> make);

}  // namespace mw
