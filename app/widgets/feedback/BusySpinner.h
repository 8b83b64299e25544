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
