#pragma once
// The Dashboard section: today's figures, what needs attention, the last seven days and the
// best sellers.
#include "app/frame/ScreenRegistry.h"
#include "screens/reports/dashboard/DashboardScreenState.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace mw {

class ListPage;

class DashboardScreen : public QWidget {
    Q_OBJECT

  public:
    // onOpenSection switches the frame to a section by its English label.
    explicit DashboardScreen(ScreenRegistry::OpenSection onOpenSection, QWidget* parent = nullptr);

    const DashboardScreenState& state() const { return state_; }
    ListPage* page() const { return page_; }
    // Loads again: the spinner replaces whatever the page showed.
    void reload();

  private:
    QWidget* content();
    QWidget* header(QWidget* parent);
    void open(const QString& section);
    // The line over the spinner while the report figures are being prepared; hidden after.
    void showPreparing(double done);

    ScreenRegistry::OpenSection onOpenSection_;
    DashboardScreenState state_;
    std::vector<AttentionItem> pendingAttention_;
    ListPage* page_ = nullptr;
    QLabel* preparing_ = nullptr;
};

}  // namespace mw
