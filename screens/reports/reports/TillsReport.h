#pragma once
// The latest till sessions with their counted cash.
#include <QWidget>

namespace mw {

class TillsReport : public QWidget {
    Q_OBJECT

  public:
    explicit TillsReport(QWidget* parent = nullptr);
};

}  // namespace mw
