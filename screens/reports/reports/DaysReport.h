#pragma once
// A report over a window of days chosen with chips ("Last 30 days", "Next 7 days"), with its
// export button after the chips: the request for the chosen window, the spinner, the error with
// Retry, the empty state, and the rows of the last reply (kept for the export after a failed
// reload). The report draws the rows and exports them.
#include "core/values/Json.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QPushButton;

namespace mw {

class ListPage;
class RangeChip;

struct DaysReportState {
    int days = 30;
    SharedJson data = std::make_shared<const Json>();  // the last reply that came back; null before the first
};

class DaysReport : public QWidget {
    Q_OBJECT

  public:
    struct Setup {
        QString name;      // "<name>Report", "<name>Body"
        QString chipStem;  // chips "<chipStem>_<n>"
        std::vector<int> windows;
        std::function<QString(int days)> chipLabel;
        QString exportLabel;
        std::function<std::string(int days)> path;
        std::function<QWidget*(QWidget* parent)> empty;
    };

    void load();
    // The rows of the current reply (none without one).
    const Json& rows() const;
    const DaysReportState& state() const { return state_; }
    ListPage* page() const { return page_; }
    QPushButton* exportButton() const { return export_; }

  protected:
    DaysReport(Setup setup, QWidget* parent);
    // The body for the rows; runs only once the report is built.
    virtual QWidget* buildBody(QWidget* parent) const = 0;
    virtual void exportRows() = 0;

  private:
    void showState();

    Setup setup_;
    DaysReportState state_;
    std::vector<std::pair<int, RangeChip*>> chips_;
    QPushButton* export_ = nullptr;
    ListPage* page_ = nullptr;
};

}  // namespace mw
