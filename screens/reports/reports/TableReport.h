#pragma once
// A plain report table read from "/reports/<key>": with a day range (its toolbar, presets and
// picker, the range sent as from and to) or without one. The rows are kept from the reply and
// drawn by the report.
#include "core/values/Json.h"
#include "screens/reports/ranges/DateRange.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace mw {

class DayRangeBar;
class ListPage;

class TableReport : public QWidget {
    Q_OBJECT

  public:
    // Builds the body for the rows of the latest reply (its "data" list); the body may keep the
    // reply for the rows it has not shown yet.
    using BuildBody = std::function<QWidget*(const SharedJson& reply, QWidget* parent)>;

    TableReport(const QString& key, std::optional<DateRange> range, BuildBody buildBody,
                QWidget* parent = nullptr);

    void load();
    void applyPreset(int days);

    // The range shown and sent; none for a report without one.
    const std::optional<DateRange>& range() const { return range_; }
    const Json& rows() const { return replyList(*reply_); }
    ListPage* page() const { return page_; }
    DayRangeBar* bar() const { return bar_; }

  private:
    std::string path() const;

    QString key_;
    std::optional<DateRange> range_;
    BuildBody buildBody_;
    SharedJson reply_ = std::make_shared<const Json>();
    DayRangeBar* bar_ = nullptr;
    ListPage* page_ = nullptr;
};

}  // namespace mw
