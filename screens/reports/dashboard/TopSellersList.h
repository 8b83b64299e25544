#pragma once
// The body of the dashboard's "Top sellers" card: the best sellers with their place, a bar of
// their units against the best one and the units sold; or a line inviting the first sale.
#include "core/values/Json.h"

#include <QWidget>

namespace mw {

class TopSellersList : public QWidget {
    Q_OBJECT

  public:
    // sellers: the "top_sellers" list, {"name", "units_sold"}, best first.
    explicit TopSellersList(const Json& sellers, QWidget* parent = nullptr);
};

}  // namespace mw
