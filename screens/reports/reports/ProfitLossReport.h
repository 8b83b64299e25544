#pragma once
// The profit and loss statement of a range: revenue without tax, cost of goods, gross profit,
// the expenses by category and the net profit, with the margins; exported as item and amount.
#include "core/values/Json.h"
#include "screens/reports/ranges/DateRange.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QPushButton;

namespace mw {

class ListPage;
class MonthRangeBar;

struct ProfitLossReportState {
    DateRange range;
    Json data;  // the "data" map of the last reply that came back; null before the first
};

class ProfitLossReport : public QWidget {
    Q_OBJECT

  public:
    explicit ProfitLossReport(QWidget* parent = nullptr);

    void load();
    void exportStatement();

    // One line of the statement: the label, then the suffix in grey, then the amount.
    static QWidget* statementLine(const QString& label, double amount, bool bold, const QColor& colour,
                                  const QString& suffix, QWidget* parent);
    QWidget* buildStatement(QWidget* parent) const;

    const ProfitLossReportState& state() const { return state_; }
    ListPage* page() const { return page_; }
    MonthRangeBar* bar() const { return bar_; }
    QPushButton* exportButton() const { return export_; }

  private:
    ProfitLossReportState state_;
    MonthRangeBar* bar_ = nullptr;
    QPushButton* export_ = nullptr;
    ListPage* page_ = nullptr;
};

}  // namespace mw
