/*
 * Builds a page of one lasting header over a body that can be replaced, which holds the tab bar
 * and the stack of list screens. The constructor and each switch of the vendors module go through
 * buildTabs, which drops the old body whole and makes the new one from withVendors_. resizeEvent
 * fits the heading, margins and spacing to the page's height.
 */
#include "screens/backoffice/lists/InventoryPage.h"

#include "app/state/AppState.h"
#include "app/widgets/lists/PageHeader.h"
#include "app/widgets/lists/SectionTabs.h"
#include "i18n/Translation.h"
#include "screens/backoffice/lists/NamedListScreen.h"
#include "screens/backoffice/products/ProductsScreen.h"

#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace mw {

InventoryPage::InventoryPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("inventoryPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 24, 28, 16);
    column->setSpacing(16);
    header_ = new PageHeader(mw::tr("Inventory"),
                             mw::tr("Products, categories, units of measure and vendors"), {}, this);
    column->addWidget(header_);
    // Set before buildTabs, which decides by it whether there is a fourth tab.
    withVendors_ = AppState::instance().shop().hasModule(QStringLiteral("vendors"));
    buildTabs();
    connect(&AppState::instance().shop(), &ShopState::changed, this, [this] {
        const bool vendors = AppState::instance().shop().hasModule(QStringLiteral("vendors"));
        if (vendors == withVendors_)
            return;
        withVendors_ = vendors;
        buildTabs();
    });
}

void InventoryPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // On a short screen the bar above already names the page: its rows take the heading's room.
    const bool shortScreen = event->size().height() < 760;
    header_->setVisible(!shortScreen);
    // At a height of 759 the top and bottom margins are both 4; at 760 they are 24 and 16.
    layout()->setContentsMargins(28, shortScreen ? 4 : 24, 28, shortScreen ? 4 : 16);
    layout()->setSpacing(shortScreen ? 8 : 16);
    if (body_)
        body_->layout()->setSpacing(shortScreen ? 4 : 12);
}

void InventoryPage::buildTabs() {
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (body_) {
        // deleteLater keeps the old body alive until the event loop runs again, so it is hidden at
        // once and does not show beside the new one.
        body_->hide();
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body_);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(12);
    pages_ = new QStackedWidget(body_);
    pages_->setObjectName(QStringLiteral("inventoryPages"));
    // Labels and pages are added in the same order, vendors last in both, so the label at an index
    // names the page at that index.
    QStringList labels{mw::tr("Products"), mw::tr("Categories"), mw::tr("Units of Measure")};
    pages_->addWidget(new ProductsScreen(pages_));
    pages_->addWidget(new NamedListScreen(QStringLiteral("categories"), mw::tr("Category"), pages_));
    pages_->addWidget(new NamedListScreen(QStringLiteral("uoms"), mw::tr("Unit"), pages_));
    if (withVendors_) {
        labels << mw::tr("Vendors");
        pages_->addWidget(new NamedListScreen(QStringLiteral("vendors"), mw::tr("Vendor"), pages_));
    }
    tabs_ = new SectionTabs(pages_, labels, QMargins(), body_);
    tabs_->setObjectName(QStringLiteral("inventoryTabs"));
    bodyColumn->addWidget(tabs_);
    bodyColumn->addWidget(pages_, 1);
    column->addWidget(body_, 1);
}

}  // namespace mw
