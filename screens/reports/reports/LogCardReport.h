#pragma once
// What the activity and tills pages are: one page of log cards filling the report, loaded from
// the given source as the page is made.
#include "screens/reports/reports/LogCardList.h"
#include "screens/reports/reports/LogCardModel.h"

#include <QWidget>

#include <vector>

namespace mw {

class ListPage;

class LogCardReport : public QWidget {
    Q_OBJECT

  public:
    ListPage* page() const { return page_; }
    const std::vector<LogCard>& rows() const { return rows_; }

  protected:
    LogCardReport(const QString& objectName, LogCardList::Source source, QWidget* parent);

  private:
    ListPage* page_ = nullptr;
    std::vector<LogCard> rows_;
};

}  // namespace mw
