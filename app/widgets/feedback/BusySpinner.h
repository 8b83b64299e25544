#pragma once
// A small turning arc that stands in for a button's label while its work runs.
#include <QColor>
#include <QWidget>

class QTimer;

namespace mw {

class BusySpinner : public QWidget {
    Q_OBJECT
  public:
    explicit BusySpinner(const QColor& colour, int size = 18, QWidget* parent = nullptr);

    // For a theme hook: the arc's colour after a light/dark switch.
    void setColour(const QColor& colour);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QColor colour_;
    QTimer* timer_ = nullptr;
    int angle_ = 0;
};

}  // namespace mw
