#pragma once
// What the sales history page holds: the list as loaded, or why it did not load. Nothing of it
// outlives one opening of the page.
#include "screens/checkout/history/SaleRecord.h"

#include <QString>

#include <vector>

namespace mw {

struct SalesHistoryScreenState {
    enum class Load { Running, Failed, Done };
    Load load = Load::Running;
    QString loadError;
    std::vector<SaleRecord> sales;  // in the reply's order, newest first
};

}  // namespace mw
