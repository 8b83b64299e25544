#pragma once
// The program's look: one palette and one generated style sheet for each of light and dark,
// with the font of the interface language. Urdu is set in a Naskh face and laid out right
// to left, its figures and Latin punctuation in Noto Sans; other languages use Noto Sans with
// the script faces as fallbacks.
//
// Style sheet hooks for the shared views: QPushButton is the filled main button; set the
// property "variant" to "outlined" or "text" for the others. QFrame[card="true"] is a card,
// QLabel[snackbar="true"] a message at the foot of the window, QCheckBox[switch="true"] a
// switch, QFrame[divider="true"] a divider.
#include "app/theme/ThemeModeNotifier.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

class QApplication;

namespace mw {

enum class ThemeBrightness { Light, Dark };

enum class TextRole { HeadlineSmall, TitleLarge, TitleMedium, TitleSmall, BodyLarge, BodyMedium, BodySmall };

struct Theme {
    struct Colors {
        QColor primary, onPrimary, accent, error, background, surface, border, text, muted;
        QColor inputFill, switchTrackOff, switchKnobOff;
    };

    ThemeBrightness brightness = ThemeBrightness::Light;
    QString languageCode;
    Colors colors;
    QString fontFamily;            // the main family
    QStringList fallbackFamilies;  // in order, after the main one
    QFont font;                    // the application font: Noto Sans, the main family, the fallbacks
    QPalette palette;
    QString styleSheet;
    Qt::LayoutDirection direction = Qt::LeftToRight;

    static constexpr int dialogMaxWidth = 560;
    static constexpr int snackbarWidth = 480;

    // The font of a text role, in this theme's families.
    QFont textFont(TextRole role) const;
};

Theme buildTheme(ThemeBrightness brightness, const QString& languageCode);
// Fusion style, palette, font, style sheet and layout direction on the application.
void applyTheme(QApplication& app, const Theme& theme);

// What the system uses as far as Qt can tell (the platform palette's window colour).
ThemeBrightness systemBrightness();
ThemeBrightness brightnessFor(ThemeMode mode);

ThemeModeNotifier& themeModeNotifier();
// Reads "theme_mode": "light", "dark", anything else system.
void loadThemeMode();
// Sets the notifier at once, then stores "system", "light" or "dark"; write failures ignored.
void saveThemeMode(ThemeMode mode);

}  // namespace mw
