#pragma once
// The light/dark choice the window follows (system at start). The application rebuilds its
// look when changed() fires.
#include <QObject>

namespace mw {

enum class ThemeMode { System, Light, Dark };

class ThemeModeNotifier : public QObject {
    Q_OBJECT

  public:
    static ThemeModeNotifier& instance();

    ThemeMode mode() const { return mode_; }
    void setMode(ThemeMode mode);  // emits changed() only on a change

  signals:
    void changed(mw::ThemeMode mode);

  private:
    ThemeMode mode_ = ThemeMode::System;
};

}  // namespace mw
