#include "app/theme/Theme.h"

#include "app/kit/PressGuard.h"
#include "app/state/PreferenceStore.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/DropDownArrow.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/InterfaceStyle.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/DropDownWheelFilter.h"
#include "i18n/Translation.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

namespace mw {

namespace {

// Sizes are given in logical pixels; Qt fonts and style sheets take points, which are
// 3/4 of a logical pixel at the 96 dpi that Qt's logical pixels stand for.
qreal points(qreal px) {
    return px * 0.75;
}

QString pt(qreal px) {
    return QString::number(points(px), 'g', 6) + QStringLiteral("pt");
}

Theme::Colors colorsFor(ThemeBrightness b) {
    const bool light = b == ThemeBrightness::Light;
    Theme::Colors c;
    c.primary = QColor(light ? "#0F766E" : "#2DD4BF");
    c.onPrimary = QColor(light ? "#FFFFFF" : "#042F2E");
    c.accent = QColor("#F59E0B");
    c.error = QColor(light ? "#B91C1C" : "#F87171");
    c.background = QColor(light ? "#F3F5F8" : "#0B1215");
    c.surface = QColor(light ? "#FFFFFF" : "#131C20");
    c.border = QColor(light ? "#E3E8EE" : "#243137");
    c.text = QColor(light ? "#0F172A" : "#E6EDF0");
    c.muted = QColor(light ? "#64748B" : "#B6C4CA");
    c.inputFill = QColor(light ? "#FFFFFF" : "#0F181C");
    c.switchTrackOff = QColor(light ? "#E2E8F0" : "#243137");
    c.switchKnobOff = QColor("#94A3B8");
    return c;
}

QPalette paletteFor(const Theme::Colors& c, ThemeBrightness b) {
    QPalette p;
    const bool light = b == ThemeBrightness::Light;
    p.setColor(QPalette::Window, c.background);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.surface);
    p.setColor(QPalette::AlternateBase, light ? c.background : c.surface.lighter(115));
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.surface);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::BrightText, c.error);
    p.setColor(QPalette::Highlight, c.primary);
    p.setColor(QPalette::HighlightedText, c.onPrimary);
    p.setColor(QPalette::Link, c.primary);
    p.setColor(QPalette::LinkVisited, c.primary.darker(light ? 120 : 80));
    p.setColor(QPalette::ToolTipBase, QColor("#0F172A"));
    p.setColor(QPalette::ToolTipText, QColor("#FFFFFF"));
    p.setColor(QPalette::PlaceholderText, c.muted);
    p.setColor(QPalette::Light, light ? QColor("#FFFFFF") : c.border.lighter(130));
    p.setColor(QPalette::Midlight, c.border);
    p.setColor(QPalette::Mid, c.border.darker(light ? 115 : 85));
    p.setColor(QPalette::Dark, c.border.darker(light ? 140 : 70));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0, light ? 60 : 140));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, c.muted);
    }
    p.setColor(QPalette::Disabled, QPalette::Highlight, c.muted);
    return p;
}

QString styleSheetFor(const Theme::Colors& c) {
    const auto hex = [](const QColor& color) { return color.name(QColor::HexRgb); };
    QString s;
    // Filled main buttons.
    s += QStringLiteral(
             "QPushButton { background: %1; color: %2; border: none; border-radius: 10px;"
             " min-width: 64px; min-height: 46px; padding: 0 16px; font-size: %3; font-weight: 700; }\n")
             .arg(hex(c.primary), hex(c.onPrimary), pt(14.5));
    s += QStringLiteral("QPushButton:hover { background: %1; }\n").arg(hex(c.primary.lighter(110)));
    s += QStringLiteral("QPushButton:disabled { background: %1; color: %2; }\n")
             .arg(hex(c.border), hex(c.muted));
    // Outlined buttons.
    s += QStringLiteral(
             "QPushButton[variant=\"outlined\"] { background: transparent; color: %1; border: 1px solid %2;"
             " border-radius: 10px; min-width: 64px; min-height: 44px; font-size: %3; font-weight: 600; }\n")
             .arg(hex(c.text), hex(c.border), pt(14));
    // Text buttons.
    s += QStringLiteral(
             "QPushButton[variant=\"text\"] { background: transparent; color: %1; border: none;"
             " border-radius: 10px; min-width: 0; min-height: 0; padding: 6px 10px; font-weight: 600; }\n")
             .arg(hex(c.primary));
    s += QStringLiteral(
             "QPushButton[variant=\"outlined\"]:hover, QPushButton[variant=\"text\"]:hover"
             " { background: rgba(%1, %2, %3, 0.08); }\n")
             .arg(c.primary.red())
             .arg(c.primary.green())
             .arg(c.primary.blue());
    // A ring in the text colour on the button that has the focus, so moving with Tab shows
    // where it is; it stands out against the filled buttons' colour and the page alike.
    s += QStringLiteral(
             "QPushButton:focus, QPushButton[variant=\"outlined\"]:focus,"
             " QPushButton[variant=\"text\"]:focus, QToolButton:focus"
             " { border: 2px solid %1; border-radius: 10px; }\n")
             .arg(hex(c.text));
    // Input fields: filled, rounded, a primary outline while focused. (Style sheet borders
    // are whole pixels: 2 px stands in for 1.6, with the padding taken in by one.)
    const QString inputs = QStringLiteral(
        "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox, QDateEdit");
    s += QStringLiteral(
             "%1 { background: %2; color: %3; border: 1px solid %4; border-radius: 10px; padding: 14px; }\n")
             .arg(inputs, hex(c.inputFill), hex(c.text), hex(c.border));
    QString focused;
    for (const auto& w : inputs.split(QStringLiteral(", "))) {
        focused += (focused.isEmpty() ? QString() : QStringLiteral(", ")) + w + QStringLiteral(":focus");
    }
    s += QStringLiteral("%1 { border: 2px solid %2; padding: 13px; }\n").arg(focused, hex(c.primary));
    // A field for a number whose text reads as none (app/kit/NumberField.h), focused or not.
    s += QStringLiteral("QLineEdit[noNumber=\"true\"] { border: 2px solid %1; padding: 13px; }\n")
             .arg(hex(c.error));
    // Drop-downs: a chevron on the field's own face (no bevelled button), and a list that opens
    // under the field with every choice in view.
    s += QStringLiteral(
        "QComboBox { combobox-popup: 0; }\n"
        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 34px;"
        " border: none; background: transparent; }\n");
    if (const QString arrow = dropDownArrowFile(c.muted); !arrow.isEmpty())
        s += QStringLiteral("QComboBox::down-arrow { image: url(\"%1\"); width: 12px; height: 7px; }\n")
                 .arg(arrow);
    s +=
        QStringLiteral(
            "QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %3; padding: 4px;"
            " outline: none; }\n"
            "QComboBox QAbstractItemView::item { min-height: 36px; padding: 0 10px; border: none;"
            " border-radius: 6px; }\n"
            "QComboBox QAbstractItemView::item:selected { background: rgba(%4, %5, %6, 0.14); color: %2; }\n")
            .arg(hex(c.surface), hex(c.text), hex(c.border))
            .arg(c.primary.red())
            .arg(c.primary.green())
            .arg(c.primary.blue());
    // Cards, dialogs, menus.
    s += QStringLiteral(
             "QFrame[card=\"true\"] { background: %1; border: 1px solid %2; border-radius: 14px; }\n")
             .arg(hex(c.surface), hex(c.border));
    s += QStringLiteral("QDialog, QMenu { background: %1; }\n").arg(hex(c.surface));
    s += QStringLiteral("QLabel[dialogTitle=\"true\"] { font-size: %1; font-weight: 800; }\n").arg(pt(20));
    s += QStringLiteral(
             "QFrame[divider=\"true\"] { background: %1; border: none; min-height: 1px; max-height: 1px; }\n")
             .arg(hex(c.border));
    // Messages at the foot of the window, and tooltips.
    s += QStringLiteral(
             "QLabel[snackbar=\"true\"] { background: #0F172A; color: #FFFFFF; border-radius: 12px;"
             " padding: 12px 16px; font-size: %1; min-width: %2px; max-width: %2px; }\n")
             .arg(pt(14.5))
             .arg(Theme::snackbarWidth - 32);
    s += QStringLiteral(
             "QToolTip { background: #0F172A; color: #FFFFFF; border: none; border-radius: 8px;"
             " padding: 4px 8px; font-size: %1; }\n")
             .arg(pt(12.5));
    return s;
}

QPalette& systemPaletteSnapshot() {
    // The platform's palette as it was before the program set its own.
    static QPalette snapshot = QGuiApplication::palette();
    return snapshot;
}

}  // namespace

QFont Theme::textFont(TextRole role) const {
    QFont f = font;
    qreal px = 14.5;
    int weight = QFont::Normal;
    qreal spacing = 0;
    switch (role) {
        case TextRole::HeadlineSmall:
            px = 22, weight = 800, spacing = -0.4;
            break;
        case TextRole::TitleLarge:
            px = 26, weight = 800, spacing = -0.5;
            break;
        case TextRole::TitleMedium:
            px = 17, weight = 700, spacing = -0.1;
            break;
        case TextRole::TitleSmall:
            px = 14, weight = 700;
            break;
        case TextRole::BodyLarge:
            px = 16;
            break;
        case TextRole::BodyMedium:
            px = 14.5;
            break;
        case TextRole::BodySmall:
            px = 12.5;
            break;
    }
    f.setPointSizeF(points(px));
    f.setWeight(static_cast<QFont::Weight>(weight));
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

Theme buildTheme(ThemeBrightness brightness, const QString& languageCode) {
    Theme t;
    t.brightness = brightness;
    t.languageCode = languageByCode(languageCode).code;
    t.colors = colorsFor(brightness);
    const QString latin = QStringLiteral("Noto Sans");
    const QString naskh = QStringLiteral("Noto Naskh Arabic");
    t.fontFamily = t.languageCode == QStringLiteral("ur") ? naskh : latin;
    t.fallbackFamilies = {naskh, QStringLiteral("Noto Sans Devanagari"), QStringLiteral("Noto Sans Bengali")};
    // The Latin face leads in every language: Qt takes a character from the first face that has
    // it, and the Naskh face's own colon reads as a semicolon at interface sizes ("13;27").
    // It has no Arabic letters, so Urdu words still come from the Naskh face.
    QStringList families{latin, t.fontFamily};
    families.removeDuplicates();
    for (const auto& f : t.fallbackFamilies) {
        if (!families.contains(f))
            families << f;
    }
    t.font = QFont(t.fontFamily);
    t.font.setFamilies(families);
    t.font.setPointSizeF(points(14.5));
    t.palette = paletteFor(t.colors, brightness);
    t.styleSheet = styleSheetFor(t.colors);
    if (t.languageCode == QStringLiteral("ur")) {
        // The Latin face sizes a field, but Urdu words come from the Naskh face, whose line is
        // taller: a field as tall as that line keeps the letters' tails.
        QFont words(naskh);
        words.setPointSizeF(t.font.pointSizeF());
        t.styleSheet +=
            QStringLiteral("QLineEdit, QComboBox { min-height: %1px; }\n").arg(QFontMetrics(words).height());
    }
    t.direction = languageByCode(t.languageCode).rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    return t;
}

void applyTheme(QApplication& app, const Theme& theme) {
    systemPaletteSnapshot();
    if (!qobject_cast<InterfaceStyle*>(app.style()))
        QApplication::setStyle(new InterfaceStyle);
    // The rules every screen follows without a line of its own.
    DropDownWheelFilter::install();
    InterfaceDirection::install();
    PressGuard::install();
    DialogFit::centreDialogs();
    ActiveTheme::set(theme);
    QApplication::setPalette(theme.palette);
    QApplication::setFont(theme.font);
    app.setStyleSheet(theme.styleSheet);
    QGuiApplication::setLayoutDirection(theme.direction);
    // Last, so what restyles itself reads the theme now shown.
    ThemeChanges::instance().announce(theme);
}

ThemeBrightness systemBrightness() {
    const QPalette& p = systemPaletteSnapshot();
    return p.color(QPalette::Window).lightness() < p.color(QPalette::WindowText).lightness()
               ? ThemeBrightness::Dark
               : ThemeBrightness::Light;
}

ThemeBrightness brightnessFor(ThemeMode mode) {
    switch (mode) {
        case ThemeMode::Light:
            return ThemeBrightness::Light;
        case ThemeMode::Dark:
            return ThemeBrightness::Dark;
        case ThemeMode::System:
            break;
    }
    return systemBrightness();
}

ThemeModeNotifier& themeModeNotifier() {
    return ThemeModeNotifier::instance();
}

void loadThemeMode() {
    ThemeMode mode = ThemeMode::System;
    try {
        PreferenceStore store;
        const auto stored = store.value(QStringLiteral("theme_mode"));
        if (stored == QStringLiteral("light"))
            mode = ThemeMode::Light;
        if (stored == QStringLiteral("dark"))
            mode = ThemeMode::Dark;
    } catch (...) {
        // Unreadable preferences leave the system's choice.
    }
    themeModeNotifier().setMode(mode);
}

void saveThemeMode(ThemeMode mode) {
    themeModeNotifier().setMode(mode);
    const QString name = mode == ThemeMode::Light  ? QStringLiteral("light")
                         : mode == ThemeMode::Dark ? QStringLiteral("dark")
                                                   : QStringLiteral("system");
    try {
        PreferenceStore store;
        store.setValue(QStringLiteral("theme_mode"), name);
    } catch (...) {
        // The window has changed already; only the memory of the choice is lost.
    }
}

}  // namespace mw
