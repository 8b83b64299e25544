#include "screens/backoffice/products/ProductsScreen.h"

#include "app/extrafields/CustomFieldsController.h"
#include "app/jobs/JobRunner.h"
#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/state/PictureStore.h"
#include "app/tables/RecordTable.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "app/widgets/forms/DialogActions.h"
#include "app/widgets/lists/FlowLayout.h"
#include "app/widgets/lists/SearchField.h"
#include "i18n/Translation.h"
#include "screens/backoffice/BackofficeIcons.h"
#include "screens/backoffice/IdNameDropDown.h"
#include "screens/backoffice/products/ProductDialog.h"
#include "screens/backoffice/products/ProductRowDelegate.h"
#include "screens/backoffice/products/StockAdjustDialog.h"
#include "screens/backoffice/products/labels/LabelsScreen.h"
#include "screens/backoffice/products/variants/VariantsMakerScreen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace mw {

namespace {

constexpr int kProductRowHeight = 64;
constexpr int kLowProductRowHeight = 40;
// Below this height the screen takes its lower rows.
constexpr int kLowRowsBelowHeight = 700;

bool catalogMay(const char* action) {
    return AppState::instance().user().can(QStringLiteral("catalog"), QString::fromLatin1(action));
}

// What a load of the list makes on a worker: the products read in, their rows' texts and the
// table's rows. Without the vendors in the reply (their request failed) the vendor column is
// filled in on the window's thread from those read before.
struct BuiltRows {
    ProductsScreenState::Loaded loaded;
    std::vector<ProductRowCells> cells;
    std::vector<RecordTableModel::Row> rows;
    RecordTableCellWidths widths;  // of the rows, in the table's font
    bool vendorColumn = false;
    bool vendorsLater = false;
    // The replies, freed once the rows made of them have painted.
    std::shared_ptr<Json> replies;
};

constexpr std::size_t kVendorCell = 2;  // after the product and its category

RecordTableCell vendorCell(const QString& name) {
    return name.isEmpty() ? QStringLiteral("-") : name;
}

// Every product's row, made once per load; a filter only picks among them. vendorOf names a
// product's vendor; none leaves the vendor column's cells empty.
std::vector<RecordTableModel::Row> productRows(
    const std::vector<CatalogProduct>& products, const std::vector<ProductRowCells>& cells, bool vendorColumn,
    const std::function<QString(const CatalogProduct&)>& vendorOf) {
    std::vector<RecordTableModel::Row> allRows;
    allRows.reserve(products.size());
    // A category's name is one text for all its products.
    std::map<std::string, QString> categoryTexts;
    const QString dash = QStringLiteral("-");
    for (std::size_t i = 0; i < products.size() && i < cells.size(); ++i) {
        const CatalogProduct& p = products[i];
        const ProductRowCells& c = cells[i];
        RecordTableModel::Row row;
        row.reserve(vendorColumn ? 7 : 6);
        row.emplace_back(QString());
        if (p.categoryName && !p.categoryName->empty()) {
            auto [text, added] = categoryTexts.try_emplace(*p.categoryName);
            if (added)
                text->second = QString::fromStdString(*p.categoryName);
            row.emplace_back(text->second);
        } else {
            row.emplace_back(dash);
        }
        if (vendorColumn)
            row.push_back(vendorOf ? vendorCell(vendorOf(p)) : RecordTableCell(QString()));
        RecordTableCell price(c.price);
        price.bold = true;
        row.push_back(price);
        row.emplace_back(c.margin);
        row.emplace_back(QString());
        row.emplace_back(QString());
        allRows.push_back(std::move(row));
    }
    return allRows;
}

bool vendorsOn() {
    return AppState::instance().shop().hasModule(QStringLiteral("vendors"));
}

// Puts the page's buttons on a row of their own above the filters where the filters would
// otherwise be squeezed beside them onto a line each, so the filters keep the page's width; the
// search field then stands on the buttons' row where it fits there.
class ToolbarPlacer : public QObject {
  public:
    ToolbarPlacer(QWidget* view, QBoxLayout* toolbar, QWidget* filters, QWidget* actions, QWidget* search)
        : QObject(view),
          view_(view),
          toolbar_(toolbar),
          filters_(filters),
          actions_(actions),
          search_(search) {
        view->installEventFilter(this);
        // The filters and buttons change width after the page is shown (the category and vendor
        // lists arrive, a button is hidden): the rows are placed again when they ask for room.
        filters->installEventFilter(this);
        actions->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((watched == view_ && event->type() == QEvent::Resize) ||
            (watched != view_ && event->type() == QEvent::LayoutRequest))
            place();
        return false;
    }

  private:
    static constexpr int kLeastSearchWidth = 200;

    static int lineWidth(const QLayout* row, const QWidget* leaving) {
        int width = 0;
        for (int i = 0; i < row->count(); ++i) {
            const QWidget* w = row->itemAt(i)->widget();
            if (w && w != leaving && !w->isHidden()) {
                // Measured as drawn: a page resized before it is shown has not styled them yet.
                w->ensurePolished();
                width += row->itemAt(i)->sizeHint().width() + (width > 0 ? row->spacing() : 0);
            }
        }
        return width;
    }

    void place() {
        auto* flow = filters_->layout();
        auto* actionRow = static_cast<QBoxLayout*>(actions_->layout());
        const int buttons = lineWidth(actionRow, search_);
        // As wide as its hint needs in the shop's language, never elided.
        const int searchWidth = search_->sizeHint().width();
        // The filters on one line beside the buttons, the search field among them.
        const int filters = lineWidth(flow, search_) + flow->spacing() + searchWidth;
        const int room = view_->contentsRect().width();
        const bool stacked = filters + toolbar_->spacing() + buttons > room;
        const int searchRoom = room - buttons - actionRow->spacing();
        const bool searchBeside = stacked && searchRoom >= kLeastSearchWidth;
        const int searchFixed = std::min(searchWidth, std::max(0, searchBeside ? searchRoom : room));
        // Placing the rows asks the filters for a new layout: only a placement that changes may
        // do so, or each layout would ask for the next one and the window would never rest.
        const Placement wanted{stacked, searchBeside, searchFixed};
        if (placed_ && *placed_ == wanted)
            return;
        placed_ = wanted;
        toolbar_->setDirection(stacked ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight);
        toolbar_->setAlignment(actions_, stacked ? Qt::Alignment() : Qt::AlignTop);
        const bool searchInActions = actionRow->indexOf(search_) >= 0;
        if (searchBeside && !searchInActions) {
            flow->removeWidget(search_);
            actionRow->insertWidget(0, search_, 0, Qt::AlignTop);
        } else if (!searchBeside && searchInActions) {
            // Back to the head of the filters.
            actionRow->removeWidget(search_);
            QList<QWidget*> rest;
            while (QLayoutItem* item = flow->takeAt(0)) {
                if (item->widget())
                    rest << item->widget();
                delete item;
            }
            flow->addWidget(search_);
            for (QWidget* w : rest)
                flow->addWidget(w);
        }
        search_->setFixedWidth(searchFixed);
        search_->show();
        // The filters' height follows the lines they now take.
        flow->invalidate();
        filters_->updateGeometry();
    }

    struct Placement {
        bool stacked = false, searchBeside = false;
        int searchWidth = 0;
        bool operator==(const Placement&) const = default;
    };

    QWidget* view_;
    QBoxLayout* toolbar_;
    QWidget* filters_;
    QWidget* actions_;
    QWidget* search_;
    std::optional<Placement> placed_;
};

}  // namespace

ProductsScreen::ProductsScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("productsScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    page_ = new ListPage(QStringLiteral("productsBody"), this);
    // The catalogue is asked for, read and its texts made on a worker with a read connection of
    // its own, in the money format and language of the moment the reply came.
    page_->setReadSource<BuiltRows>(
        AppState::instance().api(),
        [this, withVendors = withVendors_]() -> ScreenCall::ReadLine::Read {
            const bool vendors = vendorsOn();
            withVendors->store(vendors);
            {
                const std::lock_guard hold(rowsFont_->lock);
                rowsFont_->font = font();
            }
            return [vendors](ApiClient& api) { return ProductsScreenState::fetch(api, vendors); };
        },
        [money = MoneyFormat::current(), noCode = mw::tr("no barcode"), withVendors = withVendors_,
         rowsFont = rowsFont_](Json& replies) {
            BuiltRows built{ProductsScreenState::read(replies), {}, {}, {}, withVendors->load(), false, {}};
            built.replies = std::make_shared<Json>(std::move(replies));
            const ProductsScreenState::Loaded& loaded = built.loaded;
            built.cells.reserve(loaded.products.size());
            for (const CatalogProduct& p : loaded.products)
                built.cells.push_back(ProductsScreenState::productRowCells(p, money, noCode));
            built.vendorsLater = built.vendorColumn && (!loaded.vendors || !loaded.vendorOfProduct);
            std::function<QString(const CatalogProduct&)> vendorOf;
            if (built.vendorColumn && !built.vendorsLater)
                vendorOf = [&loaded](const CatalogProduct& p) {
                    return ProductsScreenState::vendorNameIn(*loaded.vendorOfProduct, *loaded.vendors, p);
                };
            built.rows = productRows(loaded.products, built.cells, built.vendorColumn, vendorOf);
            // Shaping every name is the longest part of taking thousands of rows in: done here.
            const QFont font = [&rowsFont] {
                const std::lock_guard hold(rowsFont->lock);
                return rowsFont->font;
            }();
            built.widths = RecordTableCellWidths::measure(
                built.rows, built.rows.empty() ? 0 : built.rows.front().size(), font);
            // The vendors' names come later, on the window's thread: the table measures them.
            if (built.vendorsLater && built.widths.byColumn.size() > kVendorCell)
                built.widths.byColumn[kVendorCell].clear();
            return built;
        },
        [this](BuiltRows& built) {
            JobRunner::freeLater(this, std::move(built.replies));
            cells_ = std::move(built.cells);
            rows_ = std::move(built.rows);
            widths_ = std::move(built.widths);
            vendorColumn_ = built.vendorColumn;
            const bool any = state_.adopt(std::move(built.loaded));
            if (built.vendorsLater)
                for (std::size_t i = 0; i < rows_.size() && i < state_.products.size(); ++i)
                    rows_[i][kVendorCell] = vendorCell(state_.vendorName(state_.products[i]));
            return any;
        });
    page_->setViews(
        mw::tr("Could not load products."),
        [this]() -> QWidget* {
            const bool mayCreate = catalogMay("create");
            return new EmptyStateView(
                BackofficeIcons::icon(BackofficeIcons::Inventory, 44, ActiveTheme::get().colors.muted),
                mw::tr("No products yet"), mw::tr("Add your first product to start selling."),
                mayCreate ? std::optional<QString>(mw::tr("Add product")) : std::nullopt,
                mayCreate ? std::function<void()>([this] { showProductDialog(std::nullopt); })
                          : std::function<void()>());
        },
        [this] { return rowsView(); });
    connect(page_, &ListPage::statusChanged, this, [this](ListPage::Status status) {
        if (status != ListPage::Status::Loaded || state_.products.empty()) {
            table_ = nullptr;
            delegate_ = nullptr;
            results_ = nullptr;
            count_ = nullptr;
            rowsColumn_ = nullptr;
        }
    });
    column->addWidget(page_);
    PictureStore& pictures = PictureStore::of(AppState::instance());
    pictures.load(QStringLiteral("product"));
    connect(&pictures, &PictureStore::changed, this, [this] {
        if (table_)
            table_->view()->viewport()->update();
    });
    reload();
}

void ProductsScreen::reload() {
    page_->reload();
}

void ProductsScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A category, unit or vendor added on another tab is offered by the filters and the
    // product dialog at once. The window coming back from the task bar is no new showing.
    if (event->spontaneous())
        return;
    if (shownBefore_)
        reload();
    shownBefore_ = true;
}

void ProductsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitToHeight();
}

void ProductsScreen::fitToHeight() {
    if (!table_ || !rowsColumn_)
        return;
    const bool low = height() < kLowRowsBelowHeight;
    rowsColumn_->setContentsMargins(0, low ? 0 : 16, 0, 0);
    rowsColumn_->setSpacing(low ? 4 : 14);
    // The search and its buttons, then the filters.
    if (QLayout* toolbar = rowsColumn_->itemAt(0)->layout())
        toolbar->setSpacing(low ? 6 : 12);
    table_->setRowHeight(low ? kLowProductRowHeight : kProductRowHeight);
}

std::vector<const CatalogProduct*> ProductsScreen::shownProducts() const {
    std::vector<const CatalogProduct*> out;
    out.reserve(shown_.size());
    for (int i : shown_)
        out.push_back(&state_.products[static_cast<std::size_t>(i)]);
    return out;
}

QComboBox* ProductsScreen::filterDropDown(const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedSize(176, 44);
    // The fields' usual padding leaves a compact box too little height for its text, cutting
    // the letters that reach below the line: this one is padded at its sides only.
    box->setStyleSheet(QStringLiteral("QComboBox { padding-top: 0; padding-bottom: 0; }"));
    return box;
}

QWidget* ProductsScreen::rowsView() {
    auto* view = new QWidget(this);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(14);

    auto* toolbar = new QBoxLayout(QBoxLayout::LeftToRight);
    toolbar->setSpacing(12);
    auto* filters = new QWidget(view);
    SearchField* search = addFilters(filters);
    toolbar->addWidget(filters, 1);
    QWidget* actions = actionsBar(view);
    toolbar->addWidget(actions, 0, Qt::AlignTop);
    layout->addLayout(toolbar);
    new ToolbarPlacer(view, toolbar, filters, actions, search);

    layout->addWidget(resultsView(view), 1);
    rowsColumn_ = layout;
    fitToHeight();
    refreshRows();
    return view;
}

SearchField* ProductsScreen::addFilters(QWidget* filters) {
    auto* flow = new FlowLayout(filters, 10);
    auto* search = new SearchField(
        mw::tr("Search by name, barcode or SKU"),
        [this](const QString& text) {
            state_.search = text;
            refreshRows();
        },
        250, filters);
    search->setObjectName(QStringLiteral("productSearch"));
    search->setText(state_.search);
    flow->addWidget(search);

    const auto idNameFilter = [this, flow](const char* name, const QString& all,
                                           const std::vector<IdName>& items,
                                           std::optional<std::int64_t> ProductsScreenState::*filter) {
        auto* box = filterDropDown(name);
        fillIdNameDropDown(box, all, items, state_.*filter);
        connect(box, &QComboBox::activated, this, [this, box, filter](int index) {
            state_.*filter = idNameAt(box, index);
            refreshRows();
        });
        flow->addWidget(box);
    };
    idNameFilter("categoryFilter", mw::tr("All categories"), state_.categories,
                 &ProductsScreenState::categoryFilter);
    if (vendorsOn() && !state_.vendors.empty())
        idNameFilter("vendorFilter", mw::tr("All vendors"), state_.vendors,
                     &ProductsScreenState::vendorFilter);

    auto* stock = filterDropDown("stockFilter");
    stock->addItem(mw::tr("All stock"), QStringLiteral("all"));
    stock->addItem(mw::tr("Low stock"), QStringLiteral("low"));
    stock->addItem(mw::tr("Out of stock"), QStringLiteral("out"));
    stock->setCurrentIndex(std::max(0, stock->findData(state_.stockFilter)));
    connect(stock, &QComboBox::activated, this, [this, stock](int index) {
        const QString value = stock->itemData(index).toString();
        state_.stockFilter = value.isEmpty() ? QStringLiteral("all") : value;
        refreshRows();
    });
    flow->addWidget(stock);

    count_ = new QLabel(filters);
    count_->setObjectName(QStringLiteral("productCount"));
    count_->setTextFormat(Qt::PlainText);
    count_->setMinimumHeight(44);
    setThemedStyleSheet(count_, [](const Theme& t) {
        return QStringLiteral("QLabel { color: %1; font-weight: 600; }").arg(t.colors.muted.name());
    });
    flow->addWidget(count_);
    return search;
}

QWidget* ProductsScreen::actionsBar(QWidget* view) {
    const bool mayCreate = catalogMay("create");
    auto* actions = new QWidget(view);
    actions->setObjectName(QStringLiteral("productActions"));
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(12);
    actionRow->addStretch(1);  // on a row of their own the buttons stand at the trailing side
    if (mayCreate && AppState::instance().shop().hasModule(QStringLiteral("variants"))) {
        // "&" would mark a shortcut letter in a button's text.
        auto* variants =
            new QPushButton(mw::tr("Sizes & colours").replace(QLatin1Char('&'), QStringLiteral("&&")), view);
        variants->setObjectName(QStringLiteral("variants_button"));
        variants->setProperty("variant", QStringLiteral("outlined"));
        onThemeChange(variants, [variants](const Theme& t) {
            variants->setIcon(BackofficeIcons::icon(BackofficeIcons::Grid, 18, t.colors.primary));
        });
        connect(variants, &QPushButton::clicked, this, [this] { openVariantsMaker(); });
        actionRow->addWidget(variants, 0, Qt::AlignTop);
    }
    auto* labels = new QPushButton(mw::tr("Labels"), view);
    labels->setObjectName(QStringLiteral("labels_button"));
    labels->setProperty("variant", QStringLiteral("outlined"));
    onThemeChange(labels, [labels](const Theme& t) {
        labels->setIcon(BackofficeIcons::icon(BackofficeIcons::QrCode, 18, t.colors.primary));
    });
    connect(labels, &QPushButton::clicked, this, [this] { openLabels(); });
    actionRow->addWidget(labels, 0, Qt::AlignTop);
    if (mayCreate) {
        auto* add = new QPushButton(mw::tr("Add product"), view);
        add->setObjectName(QStringLiteral("addProduct"));
        onThemeChange(add, [add](const Theme& t) { add->setIcon(ViewIcons::plus(18, t.colors.onPrimary)); });
        connect(add, &QPushButton::clicked, this, [this] { showProductDialog(std::nullopt); });
        actionRow->addWidget(add, 0, Qt::AlignTop);
    }
    return actions;
}

std::vector<RecordTableColumn> ProductsScreen::tableColumns() const {
    std::vector<RecordTableColumn> columns;
    columns.reserve(8);
    columns.emplace_back(mw::tr("Product"), 5);
    columns.back().minWidth = ProductRowDelegate::nameCellWidth(font());
    // On a small screen the vendor, then the category, give way to the name and the figures;
    // the filters above the table still choose by them.
    columns.emplace_back(mw::tr("Category"), 2);
    columns.back().givesWay = 1;
    if (vendorColumn_) {
        columns.emplace_back(mw::tr("Vendor"), 2);
        columns.back().givesWay = 2;
    }
    columns.emplace_back(mw::tr("Price"), 2, Qt::AlignRight | Qt::AlignVCenter);
    columns.emplace_back(mw::tr("Margin"), 2, Qt::AlignRight | Qt::AlignVCenter);
    columns.emplace_back(mw::tr("Stock"), 2, Qt::AlignRight | Qt::AlignVCenter);
    columns.back().minWidth = ProductRowDelegate::stockCellWidth(font());
    columns.emplace_back(QString(), 1, Qt::AlignLeft | Qt::AlignVCenter,
                         catalogMay("edit") ? ProductRowDelegate::actionsWidth : 8);
    return columns;
}

QWidget* ProductsScreen::resultsView(QWidget* view) {
    const bool mayEdit = catalogMay("edit");
    std::vector<RecordTableColumn> columns = tableColumns();
    const int stockColumn = static_cast<int>(columns.size()) - 2;
    const int actionsColumn = static_cast<int>(columns.size()) - 1;
    // The rows made with the load, taken once; shown again without a load, they are made anew.
    std::vector<RecordTableModel::Row> allRows = std::move(rows_);
    RecordTableCellWidths widths = std::move(widths_);
    rows_.clear();
    widths_ = {};
    if (allRows.size() != state_.products.size()) {
        allRows = productRows(state_.products, cells_, vendorColumn_,
                              [this](const CatalogProduct& p) { return state_.vendorName(p); });
        widths = {};
    }
    results_ = new QStackedWidget(view);
    // On a short, narrow page the filters' rows come first: the table below them gives way down
    // to its header and one row (the "No matches" view would otherwise claim its full height).
    results_->setMinimumHeight(RecordTable::headerHeight + kProductRowHeight + 4);
    table_ = new RecordTable(
        std::move(columns), std::move(allRows), std::move(widths), [this](int row) { rowTapped(row); },
        kProductRowHeight, results_);
    table_->setObjectName(QStringLiteral("productsTable"));
    delegate_ = new ProductRowDelegate(
        [this](int row) -> const CatalogProduct* {
            return row >= 0 && row < static_cast<int>(shown_.size())
                       ? &state_.products[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])]
                       : nullptr;
        },
        [this](int row) -> const ProductRowCells* {
            return row >= 0 && row < static_cast<int>(shown_.size())
                       ? &cells_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])]
                       : nullptr;
        },
        table_);
    delegate_->setColumns(stockColumn, mayEdit ? actionsColumn : -1);
    table_->view()->setItemDelegate(delegate_);
    if (!mayEdit)
        table_->view()->viewport()->unsetCursor();
    results_->addWidget(table_);
    results_->addWidget(new EmptyStateView(
        BackofficeIcons::icon(BackofficeIcons::SearchOff, 44, ActiveTheme::get().colors.muted),
        mw::tr("No matches"), mw::tr("Try a different search or filter."), std::nullopt, {}, results_));
    return results_;
}

void ProductsScreen::refreshRows() {
    if (!table_)
        return;
    shown_ = state_.shownIndexes();
    table_->showOnly(shown_);
    results_->setCurrentIndex(shown_.empty() ? 1 : 0);
    count_->setText(mw::trCount(static_cast<long long>(shown_.size()), "{n} item", "{n} items"));
}

void ProductsScreen::rowTapped(int row) {
    const std::optional<ProductRowDelegate::Action> action =
        delegate_ ? delegate_->takeClickedAction() : std::nullopt;
    if (!catalogMay("edit") || row < 0 || row >= static_cast<int>(shown_.size()))
        return;
    const CatalogProduct product =
        state_.products[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])];
    if (action == ProductRowDelegate::Action::AdjustStock)
        openStockCorrection(product);
    else
        showProductDialog(product);
}

void ProductsScreen::showProductDialog(const std::optional<CatalogProduct>& product) {
    QPointer<ProductsScreen> self(this);
    auto* fields = new CustomFieldsController(QStringLiteral("product"), this);
    fields->load(AppState::instance().api(),
                 product ? std::optional<std::int64_t>(product->id) : std::nullopt);
    if (!self)
        return;
    bool stored = false;
    {
        ProductDialog dialog(state_, product, fields, this);
        dialog.exec();
        stored = dialog.stored();
    }
    fields->dispose();
    fields->deleteLater();
    if (self && stored)
        reload();
}

void ProductsScreen::openStockCorrection(const CatalogProduct& product) {
    if (product.variants.empty())
        return;
    QPointer<ProductsScreen> self(this);
    const bool stored = showAdjustStockDialog(product, this);
    if (self && stored)
        reload();
}

void ProductsScreen::openVariantsMaker() {
    // The dialog goes with this screen when the page is left while it is open.
    QPointer<ProductsScreen> self(this);
    QPointer<VariantsMakerScreen> dialog = new VariantsMakerScreen(this);
    const int result = dialog->exec();
    delete dialog.data();
    if (self && DialogActions::confirmed(result))
        reload();
}

void ProductsScreen::openLabels() {
    QPointer<LabelsScreen> dialog = new LabelsScreen(this);
    dialog->exec();
    delete dialog.data();
}

}  // namespace mw
