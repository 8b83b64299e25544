// The products tab through its widgets against the real backend: what a row shows, the search
// and the three filters, the buttons each right brings, a failed load, and the pictures.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenChecks.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavRail.h"
#include "app/frame/NavigationFrame.h"
#include "app/kit/ListPage.h"
#include "app/tables/RecordTable.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "program/BackofficeScreens.h"
#include "screens/backoffice/lists/InventoryPage.h"
#include "screens/backoffice/products/ProductRowDelegate.h"
#include "screens/backoffice/products/ProductsScreen.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using mw::Json;

namespace {

// Waits up to five seconds, letting events run, until the load has ended well and the page's body
// is on view. Both are asked for, because the tests go on to read or press widgets inside the
// body. It gives false on a timeout, so callers wrap it in QVERIFY.
bool productsLoaded(const mw::ProductsScreen& screen) {
    return QTest::qWaitFor(
        [&screen] {
            return screen.page()->status() == mw::ListPage::Status::Loaded &&
                   screen.page()->body()->isVisible();
        },
        5000);
}

// Reads the products that pass the filters, in the order the screen lists them. The names come
// from the screen's products and not from the table's cells, so a test that cares about the table
// checks its model as well.
QStringList shownNames(const mw::ProductsScreen& screen) {
    QStringList out;
    for (const mw::CatalogProduct* p : screen.shownProducts())
        out << QString::fromStdString(p->name);
    return out;
}

// Picks an entry as a user would. The text must match the whole entry, case included; a text that
// is not there fails the test and leaves before index -1 could empty the box.
void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, never for setCurrentIndex, so it is
    // sent by hand for code that listens to that signal.
    emit box->activated(index);
}

// Makes a product with no backend, its variants read from JSON by the same fromJson as the
// program's. An empty stock or reorder level stays unset, which is not the same as 0. Each product
// gets id 1 and the name "Sample"; a test that needs to tell two apart renames them.
mw::CatalogProduct productOf(const Json& variants, std::optional<double> onHand,
                             std::optional<double> reorder) {
    mw::CatalogProduct p;
    p.id = 1;
    p.name = "Sample";
    for (const Json& v : variants)
        p.variants.push_back(mw::CatalogVariant::fromJson(v));
    p.stockOnHand = onHand;
    p.reorderLevel = reorder;
    return p;
}

}  // namespace

// The tests of row cells and of the search's matching work on ProductsScreenState alone, with no
// widget and no sign-in. The others each build their own ScreenTestEnv, sign in and only then make
// the screen, so data and rights from one test do not reach the next.
class ProductsScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void rowCells_data();
    void rowCells();
    void searchLooksAtTheFirstVariantOnly();
    void loadedSearchMatchesEachProductAlone();
    void searchAndFilters();
    void vendorsWithoutAnyVendor();
    void rightsDecideTheButtons();
    void aFailedLoadKeepsTheFilters();
    void aNarrowPageShowsFiltersAndHeadersWhole();
    void screenshots_data() { mwtest::addLookRows(true); }
    void screenshots();
};

// Each row gives one product's variants and stock with the four cells expected from them. The
// margin is the profit as a share of the sale price, rounded to a whole percent: sold at 3 and
// bought at 1 gives 2 / 3, shown as 67%.
void ProductsScreenTest::rowCells_data() {
    QTest::addColumn<Json>("variants");
    QTest::addColumn<double>("onHand");
    QTest::addColumn<double>("reorder");  // below 0: none
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("margin");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<int>("state");
    // Builds a list of one variant. A null pointer becomes a JSON null while "" stays an empty
    // text, so the rows can try both ways of having no code. Prices are given as texts.
    const auto variant = [](const char* barcode, const char* sku, const char* sale, const char* cost) {
        Json v{{"id", 7}, {"sale_price", sale}, {"cost_price", cost}};
        v["barcode"] = barcode ? Json(barcode) : Json();
        v["sku"] = sku ? Json(sku) : Json();
        return Json::array({v});
    };
    using S = mw::ProductRowCells::Stock;
    // Stock of 0 is also under the reorder level of 5, yet the row must say out: out goes before
    // low. The margin is (10 - 4) / 10. With both codes present, the barcode is the one shown.
    QTest::newRow("out, not low") << variant("123", "A-1", "10", "4") << 0.0 << 5.0 << "123"
                                  << "60%"
                                  << "0" << int(S::Out);
    // An empty barcode counts as none, so the SKU takes its place. Bought at 12 and sold at 10,
    // the margin is (10 - 12) / 10, and the loss keeps its minus sign.
    QTest::newRow("low") << variant("", "A-1", "10", "12") << 3.0 << 5.0 << "A-1"
                         << "-20%"
                         << "3" << int(S::Low);
    // With a sale price of 0 there is nothing to divide by, so the margin is a dash. Stock of 6 is
    // above the level of 5 and is not low.
    QTest::newRow("in stock") << variant(nullptr, nullptr, "0", "1") << 6.0 << 5.0 << "no barcode"
                              << "-"
                              << "6" << int(S::InStock);
    QTest::newRow("never low without a reorder level")
        << variant("9", nullptr, "3", "1") << 2.5 << -1.0 << "9"
        << "67%"
        << "2.5" << int(S::InStock);
    // Stock sold by weight keeps its decimals, as the till writes quantities.
    QTest::newRow("a part left, low") << variant("9", nullptr, "3", "1") << 1.5 << 2.0 << "9"
                                      << "67%"
                                      << "1.5" << int(S::Low);
    // A figure that does not end is cut to three decimals.
    QTest::newRow("a third") << variant("9", nullptr, "3", "1") << 1.0 / 3 << -1.0 << "9"
                             << "67%"
                             << "0.333" << int(S::InStock);
    // Stock under zero counts as out, but its figure is still shown with the sign and not raised
    // to 0.
    QTest::newRow("below nothing") << variant("9", nullptr, "3", "1") << -0.5 << -1.0 << "9"
                                   << "67%"
                                   << "-0.5" << int(S::Out);
    QTest::newRow("thousands by weight") << variant("9", nullptr, "3", "1") << 1240.25 << -1.0 << "9"
                                         << "67%"
                                         << "1,240.25" << int(S::InStock);
    // Without a variant there is no code, price or margin to show, but the stock belongs to the
    // product itself and still appears.
    QTest::newRow("no variant") << Json::array() << 1.0 << -1.0 << "no barcode"
                                << "-"
                                << "1" << int(S::InStock);
}

void ProductsScreenTest::rowCells() {
    QFETCH(Json, variants);
    QFETCH(double, onHand);
    QFETCH(double, reorder);
    // The data column is a plain double and cannot be empty, so a figure below 0 stands for no
    // reorder level and is turned into an unset one here.
    const mw::CatalogProduct p =
        productOf(variants, onHand, reorder < 0 ? std::nullopt : std::optional<double>(reorder));
    const mw::ProductRowCells cells = mw::ProductsScreenState::productRowCells(p);
    QTEST(cells.codeLine, "code");
    QTEST(cells.margin, "margin");
    QTEST(cells.stock, "stock");
    QTEST(int(cells.stockState), "state");
    // The expected price is made with formatMoney, not written out in the rows, so the check holds
    // in whichever number writing the run uses.
    QCOMPARE(cells.price, p.variants.empty() ? QString("-") : mw::formatMoney(p.variants.front().salePrice));
}

// Both products hold a SKU with "ABC" in it, but the second has it on its second variant, so only
// the first may be found. The products are put straight into the state without take(), so the
// search has to work without a load before it.
void ProductsScreenTest::searchLooksAtTheFirstVariantOnly() {
    mw::ProductsScreenState state;
    mw::CatalogProduct first =
        productOf(Json::array({Json{{"id", 1}, {"sku", "XABC-1"}, {"sale_price", "1"}}}), 1, {});
    first.name = "Kettle";
    mw::CatalogProduct second =
        productOf(Json::array({Json{{"id", 2}, {"sku", "K-2"}, {"sale_price", "1"}},
                               Json{{"id", 3}, {"sku", "XABC-2"}, {"sale_price", "1"}}}),
                  1, {});
    second.name = "Toaster";
    state.products = {first, second};
    state.search = "abc";
    QVERIFY(state.matchesFilters(first));
    QVERIFY(!state.matchesFilters(second));
    // The braces make a list with one entry, index 0, and not an empty list.
    QCOMPARE(state.shownIndexes(), std::vector<int>{0});
}

// The search over the texts a load prepares answers what matching each product's own text
// would: case folded, whole characters, never across two products, in list order.
void ProductsScreenTest::loadedSearchMatchesEachProductAlone() {
    if (mwtest::commaShopRun())
        QSKIP("Texts, not numbers: the dot shop's run covers it.");
    // Pairs of name and SKU, an empty SKU meaning none. They hold accents, a letter whose upper
    // case is longer, a control character inside a code, a character that takes two UTF-16 units
    // and a byte that is not valid UTF-8. "TB" stands right before "bad" so that a match running
    // from one product into the next would show.
    const std::vector<std::pair<std::string, std::string>> catalogue{{"Café Crème", "CC-1"},
                                                                     {"ÄPFEL Saft", ""},
                                                                     {"Straße Mix", "S\x1eX"},
                                                                     {"\xf0\x9f\x8d\x8e Apple", "AP-9"},
                                                                     {"Tea", "TB"},
                                                                     {"bad \xff byte", ""},
                                                                     {"Kettle", "K-1"}};
    // Ids start at 1 while shownIndexes gives places counted from 0, so the product with id 5 is
    // expected as 4.
    Json rows = Json::array();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        Json variant{{"id", i + 1}, {"sale_price", "1"}};
        // An empty SKU is left out of the JSON altogether.
        if (!catalogue[i].second.empty())
            variant["sku"] = catalogue[i].second;
        rows.push_back(
            Json{{"id", i + 1}, {"name", catalogue[i].first}, {"variants", Json::array({variant})}});
    }
    const Json none{{"data", Json::array()}};
    mw::ProductsScreenState state;
    // Going through take() is the point here: it prepares the searched texts, which setting the
    // products by hand would not do. The categories and units are empty because no query needs
    // them.
    QVERIFY(state.take(Json{{"products", Json{{"data", rows}}}, {"categories", none}, {"uoms", none}}));
    const QString apple = QString::fromUtf8("\xf0\x9f\x8d\x8e");
    const QStringList queries{QString::fromUtf8("CRÈ"),
                              QString::fromUtf8("äp"),
                              QString::fromUtf8("ß"),
                              apple,
                              apple.left(1),  // half of the pair
                              QStringLiteral("e"),
                              QStringLiteral("tbbad"),    // the end of one text and the start of the next
                              QStringLiteral("\x1ex"),    // the separator inside a code
                              QStringLiteral("mix\x1f"),  // across name and code, as typed
                              QString(QChar(0xfffd)),     // the undecodable byte
                              QStringLiteral("zzz")};
    for (const QString& query : queries) {
        state.search = query;
        // The expected answer comes from asking matchesFilters about one product at a time, in
        // list order, so the comparison checks the order as well as the matches.
        std::vector<int> expected;
        for (std::size_t i = 0; i < state.products.size(); ++i)
            if (state.matchesFilters(state.products[i]))
                expected.push_back(static_cast<int>(i));
        QCOMPARE(state.shownIndexes(), expected);
    }
    // Two answers are written out, so that a mistake shared by both ways of searching would still
    // show. "te" is in "Tea" (4) and in "byte" (5), but not in "Kettle", where the letters are
    // "ttl".
    state.search = QStringLiteral("TE");
    QCOMPARE(state.shownIndexes(), (std::vector<int>{4, 5}));
    // The first half of the two-unit character alone still finds the one product that holds it.
    state.search = apple.left(1);
    QCOMPARE(state.shownIndexes(), std::vector<int>{3});
}

// Runs on the seeded shop's six products. The filters work together, so each is lifted before the
// next is tried alone, and the last step sets two of them on purpose to leave nothing.
void ProductsScreenTest::searchAndFilters() {
    mwtest::ScreenTestEnv env;
    env.setModules({"tables"});
    env.signInAs("owner");
    mw::ProductsScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(productsLoaded(screen));
    QCOMPARE(shownNames(screen).size(), 6);
    auto* count = screen.findChild<QLabel*>("productCount");
    auto* search = mwtest::child<QLineEdit>(&screen, "productSearch");
    auto* category = mwtest::child<QComboBox>(&screen, "categoryFilter");
    auto* stock = mwtest::child<QComboBox>(&screen, "stockFilter");
    QVERIFY(search && category && stock);
    // The vendors feature is not among the modules switched on, so its filter must not be built at
    // all.
    QVERIFY(!screen.findChild<QComboBox*>("vendorFilter"));

    QTest::keyClicks(search, "BRD");  // the SKU, whatever its case
    // Nothing waits between the last key and this check: the rows have to be narrowed as the keys
    // arrive.
    QCOMPARE(shownNames(screen), QStringList{"Bread Loaf"});
    QCOMPARE(count->text(), QString("1 item"));
    search->clear();
    choose(category, "Bakery");
    QCOMPARE(shownNames(screen), (QStringList{"Bread Loaf", "Croissant"}));
    // Without this step the stock filter would look only among the bakery's products.
    choose(category, "All categories");
    choose(stock, "Low stock");
    // Orange Juice, which is out of stock, is not listed as low: the two choices do not overlap.
    QCOMPARE(shownNames(screen), QStringList{"Croissant"});
    choose(stock, "Out of stock");
    QCOMPARE(shownNames(screen), QStringList{"Orange Juice"});
    // Nothing passes: "No matches" in place of the table; the filters stay through a reload.
    QTest::keyClicks(search, "bread");
    QVERIFY(shownNames(screen).isEmpty());
    // The table's own model is asked too, since shownNames reads the screen's products and would
    // not notice rows left behind.
    QCOMPARE(screen.table()->model()->rowCount(), 0);
    screen.reload();
    QVERIFY(productsLoaded(screen));
    // The state keeps a short key for the choice, not the words shown in the drop-down.
    QCOMPARE(screen.state().stockFilter, QString("out"));
    QCOMPARE(mwtest::child<QLineEdit>(&screen, "productSearch")->text(), QString("bread"));
    QVERIFY(shownNames(screen).isEmpty());
}

// Takes one screen through three stages: the feature on with no vendor, a vendor given to one
// product, and a reload on which the vendors cannot be read. The vendor column is there in each
// stage, while the filter appears only once there is a vendor to pick.
void ProductsScreenTest::vendorsWithoutAnyVendor() {
    mwtest::ScreenTestEnv env;
    env.setModules({"vendors"});
    env.signInAs("owner");
    mw::ProductsScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(productsLoaded(screen));
    QVERIFY(!screen.findChild<QComboBox*>("vendorFilter"));
    const auto* model = screen.table()->model();
    // Column 2 is the vendor's. The heading is compared in lower case, so a change in its capitals
    // does not fail the test.
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString().toLower(), QString("vendor"));
    for (int r = 0; r < model->rowCount(); ++r)
        QCOMPARE(model->data(model->index(r, 2)).toString(), QString("-"));

    // With a vendor: the filter appears and picks its products.
    const Json acme = env.call("POST", "/vendors", Json{{"name", "Acme"}})["data"];
    // The vendor is set straight in the backend behind the open screen, so it shows only after the
    // reload that follows.
    env.call("PUT", "/products/" + std::to_string(env.shop().products.at("Cheddar 200g")) + "/extras",
             Json{{"vendor_id", acme["id"]}});
    screen.reload();
    QVERIFY(productsLoaded(screen));
    choose(mwtest::child<QComboBox>(&screen, "vendorFilter"), "Acme");
    QCOMPARE(shownNames(screen), QStringList{"Cheddar 200g"});
    QCOMPARE(screen.table()->model()->data(screen.table()->model()->index(0, 2)).toString(), QString("Acme"));

    // The vendors unread on a reload: the column names them as read before.
    env.calls().failing = {"GET /vendors"};
    screen.reload();
    // A failed read of the vendors must still end as a loaded page, unlike the units, whose
    // failure fails the whole load in aFailedLoadKeepsTheFilters. The choice of Acme made before
    // the reload holds too, which is why one product is listed.
    QVERIFY(productsLoaded(screen));
    QCOMPARE(shownNames(screen), QStringList{"Cheddar 200g"});
    QCOMPARE(screen.table()->model()->data(screen.table()->model()->index(0, 2)).toString(), QString("Acme"));
    env.calls().failing.clear();
}

// Compares two users on the same page: one who may only view the catalogue and sell, and a manager
// who may also create and edit.
void ProductsScreenTest::rightsDecideTheButtons() {
    mwtest::ScreenTestEnv env;
    env.addRole("Viewer", Json::array({"catalog.view", "pos.sell"}));
    env.addUser("viewer", "Viewer");
    env.signInAs("viewer");
    mw::ProductsScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(productsLoaded(screen));
    QVERIFY(!screen.findChild<QPushButton*>("addProduct"));
    // The last column holds the row's actions. For a user without them it shrinks to 8 px instead
    // of going away, so the count of columns stays the same.
    const int last = screen.table()->model()->columnCount() - 1;
    QCOMPARE(screen.table()->view()->columnWidth(last), 8);
    // A tap opens nothing for a user who may not edit.
    QVERIFY(mwtest::waitTakesPresses(screen.table()->view()));
    // The watch for a dialog is set before the click, and the wait after it is a little longer
    // than the 300 given here, so a dialog that opens late is still noticed.
    auto none = mwtest::rejectNextModal(300);
    emit screen.table()->view()->clicked(screen.table()->model()->index(0, 0));
    QTest::qWait(350);
    QVERIFY(!none.ran());

    mwtest::ScreenTestEnv managerEnv;
    managerEnv.signInAs("manager");  // catalog.manage: both create and edit
    // A new screen is made after the manager signs in, so that its buttons are built from the
    // manager's rights.
    mw::ProductsScreen managed;
    managed.resize(1200, 700);
    managed.show();
    QVERIFY(productsLoaded(managed));
    QVERIFY(managed.findChild<QPushButton*>("addProduct"));
    QCOMPARE(managed.table()->view()->columnWidth(managed.table()->model()->columnCount() - 1),
             mw::ProductRowDelegate::actionsWidth);
}

// Fails a reload with a filter set, then recovers by the page's own button. Croissant alone at the
// end shows that the low stock filter outlived both the failure and the retry.
void ProductsScreenTest::aFailedLoadKeepsTheFilters() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::ProductsScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(productsLoaded(screen));
    choose(mwtest::child<QComboBox>(&screen, "stockFilter"), "Low stock");
    env.calls().failing = {"GET /uoms"};
    screen.reload();
    // productsLoaded waits for success only, so the failed status is waited for directly.
    QVERIFY(QTest::qWaitFor([&] { return screen.page()->status() == mw::ListPage::Status::Failed; }, 5000));
    QVERIFY(screen.page()->error().size() > 0);
    // The failure has to be lifted before the button is pressed, or the retry would fail as well.
    env.calls().failing.clear();
    // The button can come into view a little after the status changes, so it is waited for before
    // the click.
    QTRY_VERIFY(screen.findChild<QPushButton*>("errorRetryButton") &&
                screen.findChild<QPushButton*>("errorRetryButton")->isVisible());
    QTest::mouseClick(screen.findChild<QPushButton*>("errorRetryButton"), Qt::LeftButton);
    QVERIFY(productsLoaded(screen));
    QCOMPARE(shownNames(screen), QStringList{"Croissant"});
}

// Measures the page in each supported language at two widths. Positions are turned into the page's
// coordinates before they are compared, because the filters, the table and their controls have
// different parents.
void ProductsScreenTest::aNarrowPageShowsFiltersAndHeadersWhole() {
    mwtest::ScreenTestEnv env;
    env.setModules({"vendors", "variants"});
    env.call("POST", "/vendors", Json{{"name", "Acme Foods"}});
    // A price in thousands: the figure columns take their room before the texts share the rest.
    env.addProduct({"Basmati Rice 5kg", 1850, "Grocery", "", "RIC-05", 1240, 1520});
    // Stock sold by weight: its figures in the shop's writing.
    env.addProduct({"Almond Flour", 9.50, "Grocery", "", "ALM-01", 161.5, 6});
    env.signInAs("owner");
    // In the shop's own look, in every language; the page as the frame leaves it on a 1024 x 600
    // screen (beside the navigation rail, under the top bar), and a little wider.
    for (const mw::LanguageInfo& info : mw::supportedLanguages())
        for (const int width : {1024 - mw::NavRail::railWidth, 1000}) {
            const QString language = info.code;
            // The look is set before the page is made, so the page is built and measured in that
            // language and font.
            mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, language);
            mw::InventoryPage page;
            page.resize(width, 600 - 64);
            page.show();
            auto* products = page.findChild<mw::ProductsScreen*>();
            QVERIFY(products && productsLoaded(*products));
            auto* count = mwtest::child<QLabel>(products, "productCount");
            QWidget* filters = count->parentWidget();
            // Sizes are read only after the layouts have settled; before that they could be from
            // an earlier pass.
            mwtest::settleLayouts();
            const QRect filtersOnPage(filters->mapTo(&page, QPoint()), filters->size());
            QVERIFY2(page.rect().contains(filtersOnPage), qPrintable(QString::number(width)));
            const QRect tableOnPage(products->table()->mapTo(&page, QPoint()), products->table()->size());
            QVERIFY(tableOnPage.top() >= filtersOnPage.bottom());
            // The filters leave the table room for a few products, not one.
            const int rowHeight = products->table()->rowHeight();
            // The viewport leaves out the header, so this height is room for rows alone.
            QVERIFY2(products->table()->view()->viewport()->height() >= 2 * rowHeight,
                     qPrintable(QStringLiteral("%1 px of rows at %2 in %3")
                                    .arg(products->table()->view()->viewport()->height())
                                    .arg(width)
                                    .arg(language)));
            // Every row of filters stands whole in its box, and no drop-down cuts its text.
            QList<QWidget*> controls{count, mwtest::child<QLineEdit>(products, "productSearch")};
            for (QComboBox* box : filters->findChildren<QComboBox*>()) {
                controls << box;
                // Its padding and font need no more height than it has.
                QVERIFY2(box->sizeHint().height() <= box->height(), qPrintable(box->objectName()));
            }
            // The count, the search field and three drop-downs: category, stock and vendor, the
            // last there because a vendor was added above. The number guards the loop below, which
            // would otherwise pass over a control that had gone missing.
            QCOMPARE(controls.size(), 5);
            // (The search field may stand on the buttons' row, above the other filters.)
            for (const QWidget* control : controls) {
                // Each control is held against its own parent, not one shared box, and then
                // against the page and the top of the table.
                const QWidget* box = control->parentWidget();
                const QRect onPage(control->mapTo(&page, QPoint()), control->size());
                QVERIFY2(box->rect().contains(QRect(control->mapTo(box, QPoint()), control->size())) &&
                             page.rect().contains(onPage) && onPage.bottom() < tableOnPage.top(),
                         qPrintable(control->objectName() + " at " + QString::number(width)));
            }
            // The shown headers' labels, the names and the stock chips are whole, and nothing
            // scrolls sideways: the vendor and the category give way first.
            const QTableView* view = products->table()->view();
            const QString where = QStringLiteral(" at %1 in %2").arg(width).arg(language);
            const QFontMetrics header(view->horizontalHeader()->font());
            int total = 0;
            for (int c = 0; c < products->table()->model()->columnCount(); ++c) {
                const QString label = products->table()->model()->headerData(c, Qt::Horizontal).toString();
                // A hidden column has width 0 in Qt, so the total counts only what is on view.
                total += view->columnWidth(c);
                // A heading needs 32 px beyond its text: a label 60 px wide asks for a column of
                // at least 92. Hidden columns are excused.
                QVERIFY2(
                    view->isColumnHidden(c) || header.horizontalAdvance(label) + 32 <= view->columnWidth(c),
                    qPrintable(label + where));
            }
            QVERIFY2(total <= view->viewport()->width(), qPrintable(where));
            // The name may never be the column that gives way, and it must keep the least width
            // the delegate asks for in this font.
            QVERIFY2(!view->isColumnHidden(0) &&
                         view->columnWidth(0) >= mw::ProductRowDelegate::nameCellWidth(view->font()),
                     qPrintable(where));
            // The stock column is the last but one, just before the actions.
            QVERIFY(view->columnWidth(products->table()->model()->columnCount() - 2) >=
                    mw::ProductRowDelegate::stockCellWidth(view->font()));
            // Where the page is a little wider, the vendor has its column again.
            if (width == 1000)
                QVERIFY2(!view->isColumnHidden(2), qPrintable(where));
            const QStringList points = mwtest::whyPointDecimals(&page);
            QVERIFY2(points.isEmpty(), qPrintable(points.join('\n') + where));
        }
    // The look outlives the pages made here, so it is put back for the tests that run after this
    // one.
    mwtest::applyLook({});
}

// Runs once for each look in the data rows. The look is set and the screens are registered before
// a frame is made, since the frame builds its pages from both.
void ProductsScreenTest::screenshots() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are taken in the pictures run");
    const mwtest::Look look = mwtest::fetchLook();
    mwtest::ScreenTestEnv env;
    env.setModules({"vendors"});
    const Json acme = env.call("POST", "/vendors", Json{{"name", "Acme Foods"}})["data"];
    // One product has a vendor, so the pictures show the vendor column with both a name and
    // dashes.
    env.call("PUT", "/products/" + std::to_string(env.shop().products.at("Cheddar 200g")) + "/extras",
             Json{{"vendor_id", acme["id"]}});
    // A shop's own figures are wider than the seed's: a price in thousands takes its room first.
    env.addProduct({"Basmati Rice 5kg", 1850, "Grocery", "", "RIC-05", 1240, 1520});
    env.signInAs("owner");
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
    mw::registerBackofficeScreens();
    // In the window a till shows it in: beside the navigation rail, under the top bar.
    for (const QSize size : mwtest::picturedSizes(look, mwtest::tillScreenSizes())) {
        mw::NavigationFrame frame(env.state());
        mwtest::placeOnScreen(&frame, size);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.openSection("Inventory");
        auto* products = frame.currentScreen()->findChild<mw::ProductsScreen*>();
        QVERIFY(products && productsLoaded(*products));
        // A look can name a shop with its own catalogue; there the search narrows the list to
        // twelve rows, and the picture waits until the table holds exactly those.
        if (!look.shop.isEmpty()) {
            // The maker's products of one long name, told apart by their size and colour.
            QTest::keyClicks(mwtest::child<QLineEdit>(products, "productSearch"), "Kurtas");
            QTRY_COMPARE(products->findChild<QTableView*>()->model()->rowCount(), 12);
        }
        // An empty result means the picture was not written, which fails the test with the size in
        // the message.
        QVERIFY2(
            !mwtest::saveScreenshot(&frame, "inventory", "products-" + mwtest::sizeTag(size), look).isEmpty(),
            qPrintable(mwtest::sizeTag(size)));
    }
}

// Stands in place of a main function. The .moc file is included after it because the class with
// Q_OBJECT is defined in this .cpp and not in a header.
MIRROWEN_QTEST_MAIN(ProductsScreenTest)
#include "tst_ProductsScreen.moc"
