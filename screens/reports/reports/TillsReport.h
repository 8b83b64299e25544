#pragma once
// The latest till sessions with their counted cash.
#include "screens/reports/reports/LogCardModel.h"

#include <QWidget>

#include <vector>

namespace mw {

class ListPage;

class TillsReport : public QWidget {
    Q_OBJECT

  public:
    explicit TillsReport(QWidget* parent = nullptr);

    ListPage* page() const { return page_; }
    const std::vector<LogCard>& rows() const { return rows_; }

  private:
    ListPage* page_ = nullptr;
    std::vector<LogCard> rows_;
};

}  // namespace mw
