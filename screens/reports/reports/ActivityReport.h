#pragma once
// The newest entries of the shop's activity log.
#include "screens/reports/reports/LogCardModel.h"

#include <QWidget>

#include <vector>

namespace mw {

class ListPage;

class ActivityReport : public QWidget {
    Q_OBJECT

  public:
    explicit ActivityReport(QWidget* parent = nullptr);

    ListPage* page() const { return page_; }
    const std::vector<LogCard>& rows() const { return rows_; }

  private:
    ListPage* page_ = nullptr;
    std::vector<LogCard> rows_;
};

}  // namespace mw
