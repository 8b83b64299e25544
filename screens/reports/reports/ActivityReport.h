#pragma once
// The newest entries of the shop's activity log.
#include <QWidget>

namespace mw {

class ActivityReport : public QWidget {
    Q_OBJECT

  public:
    explicit ActivityReport(QWidget* parent = nullptr);
};

}  // namespace mw
