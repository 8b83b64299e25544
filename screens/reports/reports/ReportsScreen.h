#pragma once
// The Reports section: every report page under one row of tabs. A page is built when its tab
// is shown and dropped when another is chosen, so it loads afresh each time. The tabs are made
// anew, back on the first, only when the expiry or vendors feature is switched on or off; the
// app state's other announcements keep the tab the user is on.
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QStackedWidget;

namespace mw {

class SectionTabs;

class ReportsScreen : public QWidget {
    Q_OBJECT

  public:
    struct Tab {
        QString label;  // as shown, translated
        std::function<QWidget*(QWidget* parent)> make;
    };

    explicit ReportsScreen(QWidget* parent = nullptr);

    // The tabs shown with the two features on or off, in order.
    static std::vector<Tab> pages(bool withExpiry, bool withVendors);

    SectionTabs* tabs() const { return tabs_; }
    QStackedWidget* stack() const { return stack_; }
    // The page of the current tab.
    QWidget* currentPage() const { return current_; }
    QStringList labels() const { return labels_; }

  private:
    QString featureKey() const;
    void buildTabs();
    void showTab(int index);

    QString key_;
    std::vector<Tab> tabsShown_;
    QStringList labels_;
    QWidget* body_ = nullptr;
    SectionTabs* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* current_ = nullptr;
};

}  // namespace mw
