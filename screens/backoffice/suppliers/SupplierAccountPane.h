#pragma once
// The right-hand pane of the suppliers screen: the chosen supplier's details and balance, the
// buttons that pay it, credit it or edit it, and its ledger, orders and prices in three tabs.
#include "core/values/Json.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace mw {

class SectionTabs;

class SupplierAccountPane : public QWidget {
    Q_OBJECT

  public:
    explicit SupplierAccountPane(QWidget* parent = nullptr);

    // Draws the account again (none: "Choose a supplier"). The tab stays where it was while
    // the same supplier is shown; another supplier starts at its ledger.
    void showAccount(const std::optional<Json>& account);
    int currentTab() const;

  signals:
    void payRequested();
    void creditRequested();
    void editRequested();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeBalance();
    QWidget* header(const Json& account);
    QWidget* buttons(const Json& account);
    QWidget* ledgerTab(const Json& account);
    QWidget* ordersTab(const Json& account);
    QWidget* pricesTab(const Json& account);

    QVBoxLayout* column_ = nullptr;  // inside the scroll area, holding the content
    QWidget* content_ = nullptr;
    SectionTabs* tabs_ = nullptr;
    QBoxLayout* headerRow_ = nullptr;
    std::optional<std::int64_t> shownId_;
    int tab_ = 0;
};

}  // namespace mw
