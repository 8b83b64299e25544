#pragma once
// The stock batches that have expired or expire within the next 7, 30, 60 or 90 days, with
// the count and value of each kind in a tile above the table.
#include "core/values/Json.h"

#include <QWidget>

#include <utility>
#include <vector>

class QPushButton;

namespace mw {

class ListPage;
class RangeChip;

struct ExpiryReportState {
    int days = 30;
    Json data;  // the last reply that came back; null before the first
};

class ExpiryReport : public QWidget {
    Q_OBJECT

  public:
    explicit ExpiryReport(QWidget* parent = nullptr);

    void load();
    void exportRows();

    const Json& rows() const;
    const ExpiryReportState& state() const { return state_; }
    ListPage* page() const { return page_; }
    QPushButton* exportButton() const { return export_; }

  private:
    QWidget* buildBody(QWidget* parent) const;
    void showState();

    ExpiryReportState state_;
    std::vector<std::pair<int, RangeChip*>> chips_;
    QPushButton* export_ = nullptr;
    ListPage* page_ = nullptr;
};

}  // namespace mw
