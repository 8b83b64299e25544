#pragma once
// The bar of destinations at the foot of the narrow frame: icon and label of each entry.
#include "app/frame/NavRailItem.h"

#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;

namespace mw {

class BottomNavBar : public QWidget {
    Q_OBJECT

  public:
    explicit BottomNavBar(QWidget* parent = nullptr);

    void setItems(const std::vector<NavRailItem>& items, int selected, std::function<void(int)> onSelect);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Where the destinations are too narrow for every label, only the selected one keeps its.
    void fitLabels();

    QHBoxLayout* row_ = nullptr;
    int selected_ = 0;
    std::function<void(int)> onSelect_;
};

}  // namespace mw
