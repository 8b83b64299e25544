/*
 * Keeps one theme for the whole process, built on the first get() unless set() has already stored
 * one.
 */
#include "app/theme/ActiveTheme.h"

#include "i18n/Translation.h"

#include <optional>

namespace mw {

namespace {

std::optional<Theme>& slot() {
    static std::optional<Theme> theme;
    return theme;
}

}  // namespace

const Theme& ActiveTheme::get() {
    auto& theme = slot();
    if (!theme)
        theme = buildTheme(brightnessFor(themeModeNotifier().mode()), currentLanguageCode());
    return *theme;
}

void ActiveTheme::set(const Theme& theme) {
    // Assigns into the same object, so references from get() stay valid and show the new theme.
    slot() = theme;
}

}  // namespace mw
