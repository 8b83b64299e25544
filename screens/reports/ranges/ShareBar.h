#pragma once
// A thin bar with round ends, filled to a fraction of its width on the theme's track colour;
// it fills from the leading side.
#include <QColor>
#include <QWidget>

namespace mw {

class ShareBar : public QWidget {
    Q_OBJECT

  public:
    // colour: invalid for the theme's accent.
    ShareBar(double fraction, int height, const QColor& colour = QColor(), QWidget* parent = nullptr);

    double fraction() const { return fraction_; }

    // Paints a bar of the fraction into rect (shared with table cells).
    static void paintBar(QPainter& painter, const QRectF& rect, double fraction, const QColor& colour,
                         Qt::LayoutDirection direction);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double fraction_;
    QColor colour_;
};

}  // namespace mw
