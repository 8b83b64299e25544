#pragma once
// What each vendor's products sold over the last 7, 30 or 90 days: products, units, revenue
// and the vendor's share of the revenue; sales of products without a vendor in one row.
#include "core/values/Json.h"

#include <QWidget>

class QPushButton;

namespace mw {

class ListPage;
class RangeChip;

struct VendorSalesReportState {
    int days = 30;
    Json data;  // the last reply that came back; null before the first
};

class VendorSalesReport : public QWidget {
    Q_OBJECT

  public:
    explicit VendorSalesReport(QWidget* parent = nullptr);

    void load();
    void exportRows();

    // The rows of the current reply (empty without one).
    const Json& rows() const;
    const VendorSalesReportState& state() const { return state_; }
    ListPage* page() const { return page_; }
    QPushButton* exportButton() const { return export_; }

  private:
    QWidget* buildTable(QWidget* parent) const;
    void showState();

    VendorSalesReportState state_;
    std::vector<std::pair<int, RangeChip*>> chips_;
    QPushButton* export_ = nullptr;
    ListPage* page_ = nullptr;
};

}  // namespace mw
