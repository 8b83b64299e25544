#pragma once
// The shop's running costs in a range, with their total: added, edited and deleted by those
// whose role allows it, and exported.
#include "core/values/Json.h"
#include "screens/reports/ranges/DateRange.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QPushButton;

namespace mw {

class ListPage;
class MonthRangeBar;

struct ExpensesScreenState {
    DateRange range;
    Json rows = Json::array();
    QStringList categories;
    double total = 0;
};

class ExpensesScreen : public QWidget {
    Q_OBJECT

  public:
    explicit ExpensesScreen(QWidget* parent = nullptr);

    void load();
    void onRangeChanged(const QDateTime& from, const QDateTime& to);
    // row: the expense to edit, or none for a new one.
    void showExpenseDialog(const std::optional<Json>& row);
    void deleteExpense(const Json& row, QWidget* button);
    void exportCsv();
    // How the list names a paid_by value: "mobile_wallet" as "Mobile wallet", the first letter
    // in upper case, then translated.
    static QString paidByText(const QString& paidBy);

    const ExpensesScreenState& state() const { return state_; }
    ListPage* page() const { return page_; }
    MonthRangeBar* bar() const { return bar_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* addButton() const { return add_; }

  private:
    bool takeReply(const Json& reply);
    QWidget* buildList(QWidget* parent);
    void showState();

    ExpensesScreenState state_;
    MonthRangeBar* bar_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* add_ = nullptr;
    ListPage* page_ = nullptr;
};

}  // namespace mw
