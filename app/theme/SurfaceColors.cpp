/*
 * Maps a brightness to fixed surface colours and card shadows. The free functions read ActiveTheme
 * when called and ignore their widget argument, so results already handed out do not follow a
 * later switch.
 */
#include "app/theme/SurfaceColors.h"

#include "app/theme/ActiveTheme.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace mw {

SurfaceColors SurfaceColors::of(ThemeBrightness brightness) {
    if (brightness == ThemeBrightness::Dark)
        return {QColor("#0B1215"), QColor("#131C20"), QColor("#243137"), QColor("#18242A")};
    // Page, card and border repeat background, surface and border of colorsFor in Theme.cpp;
    // change both together.
    return {QColor("#F3F5F8"), QColor("#FFFFFF"), QColor("#E3E8EE"), QColor("#F6F8FA")};
}

std::vector<CardShadow> SurfaceColors::shadowsOf(ThemeBrightness brightness) {
    if (brightness == ThemeBrightness::Dark)
        return {};
    QColor first("#101828"), second("#101828");
    first.setAlpha(15);
    second.setAlpha(10);
    return {{first, QPointF(0, 1), 3}, {second, QPointF(0, 6), 14}};
}

SurfaceColors surfaceColorsOf(const QWidget*) {
    return SurfaceColors::of(ActiveTheme::get().brightness);
}

std::vector<CardShadow> cardShadowsOf(const QWidget*) {
    return SurfaceColors::shadowsOf(ActiveTheme::get().brightness);
}

void applyCardShadow(QWidget* widget) {
    const auto shadows = cardShadowsOf(widget);
    if (shadows.empty()) {
        widget->setGraphicsEffect(nullptr);
        return;
    }
    // The last entry has the larger offset and blur (6 and 14), so the order in shadowsOf decides
    // which shadow is drawn.
    const CardShadow& s = shadows.back();
    auto* effect = new QGraphicsDropShadowEffect(widget);
    effect->setColor(s.color);
    effect->setOffset(s.offset);
    effect->setBlurRadius(s.blur);
    widget->setGraphicsEffect(effect);
}

}  // namespace mw
