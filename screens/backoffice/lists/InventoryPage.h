#pragma once
// The Inventory section: its header over tabs for products, categories, units of measure and,
// with the vendors feature, vendors. The tabs are built anew only when that feature is
// switched on or off, so the app state's other announcements leave the user where they are.
#include <QWidget>

class QStackedWidget;

namespace mw {

class SectionTabs;

class InventoryPage : public QWidget {
    Q_OBJECT

  public:
    explicit InventoryPage(QWidget* parent = nullptr);

    SectionTabs* tabs() const { return tabs_; }
    QStackedWidget* pages() const { return pages_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildTabs();

    bool withVendors_ = false;
    QWidget* body_ = nullptr;
    QWidget* header_ = nullptr;
    SectionTabs* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
};

}  // namespace mw
