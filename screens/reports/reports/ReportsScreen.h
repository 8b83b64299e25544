#pragma once
// The Reports section: every report page under one row of tabs.
#include <QWidget>

namespace mw {

class ReportsScreen : public QWidget {
    Q_OBJECT

  public:
    explicit ReportsScreen(QWidget* parent = nullptr);
};

}  // namespace mw
