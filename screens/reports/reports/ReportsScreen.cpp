/*
 * Builds the tabbed Reports section and shows one report page at a time. pages() pairs each label
 * with a factory, buildTabs() lays out one empty holder per tab, and showTab() fills the chosen
 * holder with a fresh page after dropping the one before. The shop's feature flags, folded into
 * key_, decide when the whole body is replaced. tabsShown_, labels_ and the holders in stack_
 * share one order, so a tab index means the same in all three.
 */
#include "screens/reports/reports/ReportsScreen.h"

#include "app/state/AppState.h"
#include "app/widgets/lists/PageHeader.h"
#include "app/widgets/lists/SectionTabs.h"
#include "i18n/Translation.h"
#include "screens/reports/expenses/ExpensesScreen.h"
#include "screens/reports/reports/ActivityReport.h"
#include "screens/reports/reports/CashiersReport.h"
#include "screens/reports/reports/ExpiryReport.h"
#include "screens/reports/reports/PaymentsReport.h"
#include "screens/reports/reports/ProfitLossReport.h"
#include "screens/reports/reports/ProfitReport.h"
#include "screens/reports/reports/PurchasesReport.h"
#include "screens/reports/reports/SalesReport.h"
#include "screens/reports/reports/StockReport.h"
#include "screens/reports/reports/TillsReport.h"
#include "screens/reports/reports/VendorSalesReport.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace mw {

namespace {

// Page must be constructible from a parent alone. Nothing is built until make is called, so
// listing the tabs loads no report.
template <class Page>
ReportsScreen::Tab tab(const QString& label) {
    return {label, [](QWidget* parent) -> QWidget* { return new Page(parent); }};
}

}  // namespace

std::vector<ReportsScreen::Tab> ReportsScreen::pages(bool withExpiry, bool withVendors) {
    std::vector<Tab> out{tab<SalesReport>(mw::tr("Sales")),
                         tab<ProfitReport>(mw::tr("Profit")),
                         tab<ProfitLossReport>(mw::tr("Profit & loss")),
                         tab<ExpensesScreen>(mw::tr("Expenses")),
                         tab<CashiersReport>(mw::tr("Cashiers")),
                         tab<PaymentsReport>(mw::tr("Payments")),
                         tab<PurchasesReport>(mw::tr("Purchases")),
                         tab<StockReport>(mw::tr("Stock"))};
    // The optional tabs go before Tills and Activity, so those two move: Tills has index 8 with
    // neither feature on and 10 with both.
    if (withExpiry)
        out.push_back(tab<ExpiryReport>(mw::tr("Expiry")));
    if (withVendors)
        out.push_back(tab<VendorSalesReport>(mw::tr("Vendors")));
    out.push_back(tab<TillsReport>(mw::tr("Tills")));
    out.push_back(tab<ActivityReport>(mw::tr("Activity")));
    return out;
}

ReportsScreen::ReportsScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReportsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 24, 28, 16);
    column->setSpacing(16);
    column->addWidget(new PageHeader(mw::tr("Reports"),
                                     mw::tr("Sales, profit, stock and what happened in the shop"), {}, this));
    // The column layout must be set by now, because buildTabs() fetches it back through layout()
    // and casts it.
    buildTabs();
    connect(&AppState::instance().shop(), &ShopState::changed, this, [this] {
        if (featureKey() != key_)
            buildTabs();
    });
}

// Joins the two flags into one text to compare, such as "truefalse" for expiry on and vendors off.
// The four combinations give four different texts.
QString ReportsScreen::featureKey() const {
    const AppState& app = AppState::instance();
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return flag(app.shop().hasModule(QStringLiteral("batches_expiry"))) +
           flag(app.shop().hasModule(QStringLiteral("vendors")));
}

void ReportsScreen::buildTabs() {
    key_ = featureKey();
    const AppState& app = AppState::instance();
    tabsShown_ = pages(app.shop().hasModule(QStringLiteral("batches_expiry")),
                       app.shop().hasModule(QStringLiteral("vendors")));
    auto* column = static_cast<QVBoxLayout*>(layout());
    // deleteLater() keeps the old body alive until the event loop runs, so it is taken out of the
    // layout and hidden at once. The page is a descendant of the body and goes with it, so
    // current_ only needs clearing.
    if (body_) {
        column->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
        current_ = nullptr;
    }
    body_ = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body_);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(4);
    stack_ = new QStackedWidget(body_);
    stack_->setObjectName(QStringLiteral("reportPages"));
    labels_.clear();
    for (const Tab& t : tabsShown_) {
        labels_ << t.label;
        auto* holder = new QWidget(stack_);
        auto* holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(0, 0, 0, 0);
        stack_->addWidget(holder);
    }
    tabs_ = new SectionTabs(stack_, labels_, QMargins(), body_);
    tabs_->setObjectName(QStringLiteral("reportTabs"));
    tabs_->setWrapping(true);
    bodyColumn->addWidget(tabs_);
    bodyColumn->addWidget(stack_, 1);
    column->addWidget(body_, 1);
    // Connected after the holders are added, because a stack announces its first widget as
    // current. The explicit showTab(0) then builds the first page exactly once.
    connect(stack_, &QStackedWidget::currentChanged, this, [this](int index) { showTab(index); });
    showTab(0);
}

void ReportsScreen::showTab(int index) {
    if (current_) {
        current_->hide();
        current_->deleteLater();
        current_ = nullptr;
    }
    // A stack without a current widget reports -1; the previous page has been dropped by then and
    // current_ stays null.
    if (index < 0 || index >= static_cast<int>(tabsShown_.size()))
        return;
    QWidget* holder = stack_->widget(index);
    current_ = tabsShown_[static_cast<std::size_t>(index)].make(holder);
    holder->layout()->addWidget(current_);
}

}  // namespace mw
