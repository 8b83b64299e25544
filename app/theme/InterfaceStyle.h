#pragma once
// The program's widget style: Fusion, except that text the style draws (plain labels,
// buttons, tabs, menus) runs in the paragraph direction of the widget it belongs to, the
// interface language's, rather than in the one its first strong letter suggests; and a check
// box's edge is drawn in the muted text colour, which stands out on the cards of both themes.
#include <QProxyStyle>

namespace mw {

class InterfaceStyle : public QProxyStyle {
    Q_OBJECT
  public:
    InterfaceStyle();

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace mw
