/*
 * Holds the process-wide theme mode and stores a new value before signalling, so slots calling
 * mode() see it.
 */
#include "app/theme/ThemeModeNotifier.h"

namespace mw {

ThemeModeNotifier& ThemeModeNotifier::instance() {
    static ThemeModeNotifier notifier;
    return notifier;
}

void ThemeModeNotifier::setMode(ThemeMode mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    emit changed(mode_);
}

}  // namespace mw
