#pragma once
// The shop's promotions: automatic discounts the till applies while one is active and dated
// for the day. The list and an editor that adds or changes a promotion.
#include "core/values/Json.h"

#include <QDialog>
#include <QString>

#include <optional>

namespace mw {

class ListPage;

struct PromotionsScreenState {
    Json promotions = Json::array();  // as GET /promotions gave them: active first, newest first
};

class PromotionsScreen : public QDialog {
    Q_OBJECT

  public:
    explicit PromotionsScreen(QWidget* parent = nullptr);

    const PromotionsScreenState& state() const { return state_; }
    ListPage* page() const { return page_; }

    // The editor for the promotion (none: a new one); returns when it has closed, and loads
    // the list again after a save.
    void editPromotion(const std::optional<Json>& promotion);

    // The second line of a promotion's row: what it takes off, what it is for, its dates.
    static QString summary(const Json& promotion);

  private:
    QWidget* rows();

    PromotionsScreenState state_;
    ListPage* page_ = nullptr;
};

}  // namespace mw
