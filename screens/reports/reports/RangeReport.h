#pragma once
// A report over a day range with an export: the range toolbar with its presets and picker,
// the request "/reports/<endpoint>?from=&to=", the spinner, the error with Retry, and the
// export of the last reply. What the reply shows and exports is given by the report.
#include "core/values/Json.h"
#include "output/exports/ExportCells.h"
#include "screens/reports/ranges/DateRange.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;

namespace mw {

class DayRangeBar;
class ListPage;

struct RangeReportState {
    DateRange range = DateRange::lastDays();
    SharedJson data;  // the last reply that came back; none before the first
};

struct ReportExport {
    QStringList headers;  // in the interface language
    ExportRows rows;
    MoneyColumns money;
};

class RangeReport : public QWidget {
    Q_OBJECT

  public:
    // The table may keep the reply for the rows it has not shown yet.
    using BuildTable = std::function<QWidget*(const SharedJson& reply, QWidget* parent)>;
    using BuildExport = std::function<ReportExport(const Json& reply)>;

    RangeReport(const QString& endpoint, const QString& exportName, BuildTable buildTable,
                BuildExport buildExport, QWidget* parent = nullptr);

    void load();
    bool isPreset(int days) const { return state_.range.isPreset(days); }
    void applyPreset(int days);
    void pickRange();
    void exportReply();

    const RangeReportState& state() const { return state_; }
    // The export title: the export name with its first letter in upper case.
    QString exportTitle() const;
    ListPage* page() const { return page_; }
    DayRangeBar* bar() const { return bar_; }
    QPushButton* exportButton() const { return export_; }

  private:
    bool hasReply() const;

    QString endpoint_;
    QString exportName_;
    BuildTable buildTable_;
    BuildExport buildExport_;
    RangeReportState state_;
    DayRangeBar* bar_ = nullptr;
    QPushButton* export_ = nullptr;
    ListPage* page_ = nullptr;
};

}  // namespace mw
