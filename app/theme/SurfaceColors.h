#pragma once
// The four surface colours of a theme (page, card, border, subtle fill), one set per
// brightness, and the card shadows that go with them.
#include "app/theme/Theme.h"

#include <QColor>
#include <QPointF>

#include <vector>

class QWidget;

namespace mw {

struct CardShadow {
    QColor color;
    QPointF offset;
    qreal blur = 0;
};

struct SurfaceColors {
    QColor page, card, border, subtle;

    static SurfaceColors of(ThemeBrightness brightness);
    // Shadows of a card: none in the dark theme.
    static std::vector<CardShadow> shadowsOf(ThemeBrightness brightness);
};

// Of the theme the application shows now.
SurfaceColors surfaceColorsOf(const QWidget* context = nullptr);
std::vector<CardShadow> cardShadowsOf(const QWidget* context = nullptr);
// Puts the current card shadow under the widget (Qt draws one effect: the stronger one), or
// takes it away in the dark theme.
void applyCardShadow(QWidget* widget);

}  // namespace mw
