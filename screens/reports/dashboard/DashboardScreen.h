#pragma once
// The Dashboard section: today's figures, what needs attention, the last seven days and the
// best sellers.
#include "app/frame/ScreenRegistry.h"

#include <QWidget>

namespace mw {

class DashboardScreen : public QWidget {
    Q_OBJECT

  public:
    // onOpenSection switches the frame to a section by its English label.
    explicit DashboardScreen(ScreenRegistry::OpenSection onOpenSection, QWidget* parent = nullptr);

  private:
    ScreenRegistry::OpenSection onOpenSection_;
};

}  // namespace mw
