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
    // Every destination shows its icon and label; labels too long for their share are cut.
    void fitLabels();

    QHBoxLayout* row_ = nullptr;
    std::vector<NavRailItem> items_;
    int selected_ = 0;
    std::function<void(int)> onSelect_;
};

}  // namespace mw
