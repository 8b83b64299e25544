// Every dialog that can refuse what was typed, made to refuse on a small till screen
// (1024 x 600) and a common one (1366 x 768): the refusal is shown whole inside the dialog's
// visible part and the dialog's buttons stay on the screen. And a dialog grows with the parts
// it shows while it is open, up to its screen, then scrolls.
#include "screens/backoffice/purchasing/PurchasingTestSteps.h"
#include "screens/backoffice/suppliers/SupplierFixtures.h"
#include "screens/settings/pages/SettingsPageSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/records/CatalogProduct.h"
#include "app/widgets/forms/DatePicker.h"
#include "app/widgets/forms/DialogFit.h"
#include "screens/backoffice/lists/NamedListScreen.h"
#include "screens/backoffice/products/ProductsScreen.h"
#include "screens/backoffice/products/StockAdjustDialog.h"
#include "screens/backoffice/purchasing/NewPurchaseOrderDialog.h"
#include "screens/backoffice/purchasing/PurchaseOrderRow.h"
#include "screens/backoffice/purchasing/ReceiveDialog.h"
#include "screens/backoffice/purchasing/SupplierRow.h"
#include "screens/backoffice/suppliers/SupplierEditor.h"
#include "screens/backoffice/suppliers/SupplierMoneyDialog.h"
#include "screens/checkout/customers/CustomersScreen.h"
#include "screens/checkout/giftcards/GiftCardsScreen.h"
#include "screens/checkout/options/OptionPickerDialog.h"
#include "screens/checkout/payment/PaymentDialog.h"
#include "screens/checkout/tables/TablesScreen.h"
#include "screens/checkout/till/CashMovementDialog.h"
#include "screens/checkout/till/CloseTillDialog.h"
#include "screens/checkout/warranty/WarrantyCheckScreen.h"
#include "screens/reports/expenses/ExpenseDialog.h"
#include "screens/settings/pages/extrafields/ExtraFieldEditor.h"
#include "screens/settings/pages/menuoptions/OptionGroupEditor.h"
#include "screens/settings/pages/promotions/PromotionEditor.h"
#include "screens/settings/pages/tables/DiningTablesSetup.h"
#include "screens/settings/pages/taxrates/TaxRatesScreen.h"
#include "screens/settings/staff/RoleEditor.h"
#include "screens/settings/staff/RolesScreenState.h"
#include "screens/settings/staff/StaffScreen.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>

using mw::Json;

namespace {

// Picks the entry carrying `data` in the combo box called `name`, as a cashier would. It throws
// when the box is missing or has no such entry, since findData() gives -1 then and setting index
// -1 would quietly clear the choice.
void chooseData(QWidget* root, const char* name, const QVariant& data) {
    auto* box = mwtest::child<QComboBox>(root, name);
    if (!box || box->findData(data) < 0)
        throw std::runtime_error(std::string("no such choice in ") + name);
    box->setCurrentIndex(box->findData(data));
    // Qt sends activated() for a choice made by the user and not for setCurrentIndex(), so it is
    // sent by hand; a dialog that listens to that signal would otherwise not react to the choice.
    emit box->activated(box->currentIndex());
}

// A settings page in a window of its own on the test's screen; once its list has loaded,
// `edit` opens its editor.
template <class Page>
void onSettingsPage(QWidget* host, const std::function<void(Page&)>& edit) {
    // The page lives on this function's stack, so `edit` has to run its dialog to the end before
    // it returns. When the list does not load, `edit` is skipped, no dialog opens and the test
    // reports that.
    Page page(host);
    mwtest::placeOnScreen(&page, host->size());
    page.show();
    if (pagetest::loaded(page.page()))
        edit(page);
}

// A page of the back office inside the test's window, as the frame holds it.
template <class Page, class... Args>
std::unique_ptr<Page> pageIn(QWidget* host, Args&&... args) {
    // The page is owned twice over: addWidget() makes it a child of `host`, and the caller holds
    // the unique_ptr. That works as long as the pointer goes first, because a dying widget takes
    // itself off its parent; a page that outlived `host` would be deleted twice. `host` must
    // already have a layout.
    auto page = std::make_unique<Page>(std::forward<Args>(args)...);
    host->layout()->addWidget(page.get());
    page->show();
    return page;
}

// One dialog made to refuse: how it opens (it returns once the dialog has closed), what makes
// it refuse, the line that shows the refusal and the buttons that must stay on the screen.
struct Refusal {
    const char* name;
    // Blocks in the dialog's own event loop, and `refuse` runs from inside that loop. What it sets
    // up on its stack therefore lives as long as the dialog is open.
    std::function<void(QWidget* host)> open;
    std::function<void(QWidget* dialog)> refuse;
    // Object name of a QLabel below the dialog. It is looked up from the dialog and not from the
    // whole application, so two dialogs may use the same name, as the two with "gift_error" do.
    const char* message;
    std::vector<const char*> buttons;
    const char* refusedField = nullptr;  // where the focus goes after the refusal, where it is one field's
};

}  // namespace

// One shop, built in initTestCase(), serves all rows, so what a row stores or changes there is
// still there for the rows after it. Rows are meant to end in a refusal, and cleanup() takes back
// the settings that would reach into the next row.
class DialogRefusals : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void refusalsAreSeenWhole_data();
    void refusalsAreSeenWhole();
    void dialogsGrowWithTheirParts_data();
    void dialogsGrowWithTheirParts();
    void cleanup();
    void cleanupTestCase() { env_.reset(); }

  private:
    std::vector<Refusal> refusals();
    // Valid from the middle of initTestCase() until cleanupTestCase(); before and after that env_
    // is null.
    mwtest::ScreenTestEnv& env() { return *env_; }

    std::unique_ptr<mwtest::ScreenTestEnv> env_;
    // The supplier who is owed 100, from 8 pieces at 12.5. The payment row relies on that amount:
    // it types 100.01.
    std::int64_t owedSupplier_ = 0;
    // The stored order as the shop answered it, with the ids of its lines. Its first line is 10 of
    // Bread Loaf, which the receipt row exceeds with 11.
    Json order_;
    int serial_ = 0;  // keeps names that are stored apart from one row to the next
};

void DialogRefusals::initTestCase() {
    if (mwtest::commaShopRun())
        QSKIP("where a refusal is shown does not depend on how amounts are written");
    // Both sizes must be there as whole free areas: a screen whose available geometry is reduced,
    // by a task bar for example, does not count. Without this check the rows would measure dialogs
    // against some other screen.
    bool small = false, common = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        small = small || screen->availableGeometry().size() == QSize(1024, 600);
        common = common || screen->availableGeometry().size() == QSize(1366, 768);
    }
    QVERIFY2(small && common, "the run needs the till screens (support/till-screens.json)");

    // The modules are switched on for the dialogs below that belong to them, such as tables, gift
    // cards, promotions and options.
    env_ = std::make_unique<mwtest::ScreenTestEnv>(
        mwtest::ScreenShopOptions{.modules = {"tables", "gift_cards", "serials", "promotions", "modifiers",
                                              "vendors", "batches_expiry"}});
    // Taken on purpose: the vendor row types the same name in small letters.
    env().call("POST", "/vendors", Json{{"name", "Brightway"}});
    owedSupplier_ = suppliertest::addSupplier(env(), "Lahore Dairy");
    suppliertest::receiveBill(env(), owedSupplier_, "Cheddar 200g", 8, 12.5);  // 100 owed
    order_ = mwtest::addOrder(env(), owedSupplier_,
                              {{"Bread Loaf", 10, 0.8},
                               {"Croissant", 6, 0.5},
                               {"Cheddar 200g", 4, 3},
                               {"Orange Juice", 12, 1},
                               {"Cappuccino", 2, 1},
                               {"Phone Charger", 3, 9}});
    // "Hall 1" is the name the table row tries to take again.
    for (int i = 1; i <= 16; ++i)
        env().call("POST", "/dining-tables", Json{{"name", "Hall " + std::to_string(i)}, {"seats", 4}});
    env().signInAs("owner");
    // The rows for cash movements and for closing the till work on the current shift, so one is
    // opened with 100 and made known to the application's state.
    env().state().till().setCurrentShift(env().openTill(100));
}

// Runs after each row, also after a failed one. A call left in `failing` would make later rows
// fail for the wrong reason. The date answers must go too: they refer to a local variable of the
// row that set them, which no longer exists by now.
void DialogRefusals::cleanup() {
    if (env_)
        env().calls().failing.clear();
    mw::DatePicker::setAnswers({}, {});
}

// Builds the table afresh on each call: once for the row names and once more in each row. The rows
// find their entry by index, so the order and number of entries must not depend on anything that
// changes between calls. Nothing is opened or asked of the shop here; that happens when `open` or
// `refuse` is called.
std::vector<Refusal> DialogRefusals::refusals() {
    // For dialogs that refuse as they open, with nothing typed. The button's name is captured by
    // value because the inner function outlives this call; the same holds for the other helpers,
    // which the entries copy.
    const auto save = [](const char* button) { return [button](QWidget* d) { mwtest::click(d, button); }; };
    const auto productNamed = [this](const std::string& name) {
        // Asked when the dialog is about to open, so the product comes with its stock as it stands
        // at that moment.
        for (const mw::CatalogProduct& p :
             mw::CatalogProduct::listFromJson(env().call("GET", "/products")["data"]))
            if (p.name == name)
                return p;
        throw std::runtime_error("no product " + name);
    };
    const auto newTable = [](QWidget* host) {
        onSettingsPage<mw::DiningTablesSetup>(
            host, [](mw::DiningTablesSetup& page) { page.editTable(std::nullopt); });
    };
    // The number rises with each call: the call that names the rows gets 1, the first row run gets
    // 2 and types "Sialkot Steel 2" or "rina2". Thus the same dialog at the second screen size
    // does not meet its own earlier name.
    const QString unique = QString::number(++serial_);
    return {
        {"expense without an amount",
         [](QWidget* host) {
             mw::ExpenseDialog(std::nullopt, {"Rent", "Other"}, host).exec();
         },
         [](QWidget* d) {
             pagetest::typeInto(d, "expenseAmountEdit", "");
             mwtest::click(d, "expense_ok");
         },
         "expenseError",
         {"expense_ok", "expense_cancel"},
         "expenseAmountEdit"},
        {"stock removed past what is on hand",
         [productNamed](QWidget* host) { mw::showAdjustStockDialog(productNamed("Bread Loaf"), host); },
         [](QWidget* d) {
             // The direction is chosen before the quantity is typed, since 500 is too much only
             // when it is taken away.
             mwtest::click(d, "adjustRemove");
             pagetest::typeInto(d, "adjustQuantityEdit", "500");
             mwtest::click(d, "adjustStock_ok");
         },
         "adjustStockError",
         {"adjustStock_ok", "adjustStock_cancel"}},
        {"vendor of a name taken",
         [](QWidget* host) {
             auto page = pageIn<mw::NamedListScreen>(host, "vendors", "Vendor");
             if (pagetest::loaded(page->page()))
                 mwtest::click(page.get(), "vendorsAdd");
         },
         [](QWidget* d) {
             // Differs from the stored "Brightway" in its first letter's case alone, so the
             // refusal also shows that names are compared without regard to case.
             pagetest::typeInto(d, "namedItemNameEdit", "brightway");
             mwtest::click(d, "namedItem_ok");
         },
         "namedItemError",
         {"namedItem_ok", "namedItem_cancel"}},
        {"payment above what is owed",
         [this](QWidget* host) { mw::SupplierMoneyDialog(owedSupplier_, false, 100, host).exec(); },
         [](QWidget* d) {
             // One cent above the 100 owed, the smallest step over the limit.
             pagetest::typeInto(d, "supplierMoneyAmountEdit", "100.01");
             mwtest::click(d, "supplierMoney_ok");
         },
         "supplierMoneyError",
         {"supplierMoney_ok", "supplierMoney_cancel"}},
        {"supplier with 400 days of terms",
         [](QWidget* host) { mw::SupplierEditor(std::nullopt, host).exec(); },
         [unique](QWidget* d) {
             pagetest::typeInto(d, "supplierEditNameEdit", "Sialkot Steel " + unique);
             pagetest::typeInto(d, "supplierEditTermsEdit", "400");
             mwtest::click(d, "supplierEditor_ok");
         },
         "supplierEditorError",
         {"supplierEditor_ok", "supplierEditor_cancel"},
         "supplierEditTermsEdit"},
        {"purchase order of seven lines of nothing",
         [this](QWidget* host) {
             mw::showNewOrderDialog(mw::SupplierRow::listFromJson(env().call("GET", "/suppliers")["data"]),
                                    mw::CatalogProduct::listFromJson(env().call("GET", "/products")["data"]),
                                    host);
         },
         [](QWidget* d) {
             // The quantity is set to nothing first, then seven lines are added, so that the
             // refusal has to be seen in a dialog that has become long.
             pagetest::typeInto(d, "poQty", "0");
             for (int line = 0; line < 7; ++line)
                 mwtest::click(d, "poAddLine");
             mwtest::click(d, "newOrder_ok");
         },
         "newOrderError",
         {"newOrder_ok", "newOrder_cancel"}},
        {"table of 100 seats",
         newTable,
         [](QWidget* d) {
             // A name that is free, so that the seats are what is refused and the focus can be
             // expected on their field.
             pagetest::typeInto(d, "tableNameEdit", "Bar");
             pagetest::typeInto(d, "tableSeatsEdit", "100");
             mwtest::click(d, "table_ok");
         },
         "tableError",
         {"table_ok", "table_cancel"},
         "tableSeatsEdit"},
        {"table of a name taken",
         newTable,
         [](QWidget* d) {
             // The blanks around the name must be dropped before it is compared, or it would not
             // match the stored "Hall 1".
             pagetest::typeInto(d, "tableNameEdit", " Hall 1 ");
             mwtest::click(d, "table_ok");
         },
         "tableError",
         {"table_ok", "table_cancel"}},
        {"option group without a name",
         [](QWidget* host) { mw::OptionGroupEditor(std::nullopt, host).exec(); },
         save("optionGroup_ok"),
         "optionGroupError",
         {"optionGroup_ok", "optionGroup_cancel"},
         "optionGroupNameEdit"},
        {"tax rate of 150 %",
         [](QWidget* host) {
             onSettingsPage<mw::TaxRatesScreen>(
                 host, [](mw::TaxRatesScreen& page) { page.editRate(std::nullopt); });
         },
         [](QWidget* d) {
             // The name is filled in so that the rate is the one thing wrong; an empty name could
             // be refused first and take the focus.
             pagetest::typeInto(d, "taxRateNameEdit", "Luxury");
             pagetest::typeInto(d, "taxRateRateEdit", "150");
             mwtest::click(d, "taxRate_ok");
         },
         "taxRateError",
         {"taxRate_ok", "taxRate_cancel"},
         "taxRateRateEdit"},
        {"promotion of 0 %",
         [](QWidget* host) { mw::PromotionEditor(std::nullopt, host).exec(); },
         [](QWidget* d) {
             pagetest::typeInto(d, "promotionNameEdit", "Offer");
             pagetest::typeInto(d, "promotionValueEdit", "0");
             mwtest::click(d, "promotion_ok");
         },
         "promotionError",
         {"promotion_ok", "promotion_cancel"}},
        {"promotion that ends before it starts",
         [](QWidget* host) {
             // Each date asked for is one day earlier than the one before: the first answer is 10
             // May 2026, the second 9 May. `day` is captured by reference and stays alive because
             // exec() returns only when the dialog has closed.
             int day = 10;
             mw::DatePicker::setAnswers(
                 [&day](QDate, QDate, QDate) { return std::optional<QDate>(QDate(2026, 5, day--)); }, {});
             mw::PromotionEditor(std::nullopt, host).exec();
         },
         [](QWidget* d) {
             pagetest::typeInto(d, "promotionNameEdit", "Offer");
             pagetest::typeInto(d, "promotionValueEdit", "5");
             // The start is picked first and gets 10 May, the end then gets 9 May. The other way
             // round the promotion would run from 9 to 10 May and nothing would be refused for its
             // dates.
             mwtest::click(d, "promotionStarts");
             mwtest::click(d, "promotionEnds");
             mwtest::click(d, "promotion_ok");
         },
         "promotionError",
         {"promotion_ok", "promotion_cancel"}},
        {"staff user with a short password",
         [](QWidget* host) {
             auto page = pageIn<mw::StaffScreen>(host);
             // The list is loaded by hand here, and the editor opens once it is there; loaded()
             // has nothing to wait for until a load has begun.
             page->reload();
             if (pagetest::loaded(page->page()))
                 page->saveStaffMember(std::nullopt);
         },
         [unique](QWidget* d) {
             pagetest::typeInto(d, "staffNameEdit", "Rina Rao");
             pagetest::typeInto(d, "staffUsernameEdit", "rina" + unique);
             pagetest::typeInto(d, "staffPasswordEdit", "abc");
             mwtest::click(d, "staffEditor_ok");
         },
         "staffEditorError",
         {"staffEditor_ok", "staffEditor_cancel"},
         "staffPasswordEdit"},
        {"extra field to choose from no choices",
         [](QWidget* host) { mw::ExtraFieldEditor("product", std::nullopt, host).exec(); },
         [](QWidget* d) {
             pagetest::typeInto(d, "extraFieldLabelEdit", "Grind");
             // Choosing this type brings up the field for the choices, which is left empty.
             chooseData(d, "extraFieldType", "choice");
             mwtest::click(d, "extraField_ok");
         },
         "extraFieldError",
         {"extraField_ok", "extraField_cancel"}},
        {"role that may do nothing",
         [this](QWidget* host) {
             // The editor gets its roles and permissions from this state, which is filled from two
             // answers of the shop and stays on the stack until exec() returns.
             mw::RolesScreenState matrix;
             matrix.take(env().call("GET", "/roles"), env().call("GET", "/roles/matrix"));
             mw::RoleEditor(matrix, Json(), host).exec();
         },
         [](QWidget* d) {
             pagetest::typeInto(d, "role_name", "Nobody");
             mwtest::click(d, "role_save");
         },
         "roleEditorError",
         {"role_save", "roleEditor_cancel"}},
        {"customer without a name",
         [](QWidget* host) {
             auto page = pageIn<mw::CustomersScreen>(host);
             page->saveCustomer(std::nullopt);
         },
         save("customerEdit_ok"),
         "customerEditError",
         {"customerEdit_ok", "customerEdit_cancel"},
         "customerNameEdit"},
        {"product with another's barcode",
         [](QWidget* host) {
             auto page = pageIn<mw::ProductsScreen>(host);
             if (pagetest::loaded(page->page()))
                 page->showProductDialog(std::nullopt);
         },
         [](QWidget* d) {
             // Name and price are acceptable, which leaves the barcode as the reason for the
             // refusal.
             pagetest::typeInto(d, "productNameEdit", "Bread Copy");
             pagetest::typeInto(d, "productBarcodeEdit", "4006381333931");
             pagetest::typeInto(d, "productSaleEdit", "3");
             mwtest::click(d, "product_ok");
         },
         "productError",
         {"product_ok", "product_cancel"},
         "productBarcodeEdit"},
        {"receipt of more than was ordered",
         [this](QWidget* host) {
             mw::ReceiveDialog(mw::PurchaseOrderRow::fromJson(order_), true, host).exec();
         },
         [this](QWidget* d) {
             // The quantity fields are named after the id of the order line, which the shop gave
             // out, so the name is put together from the stored order. 11 is one more than the 10
             // ordered. The joined string lives until the end of the call that uses its c_str().
             const std::string line = std::to_string(order_["lines"][0]["id"].get<std::int64_t>());
             pagetest::typeInto(d, ("receiveQty_" + line).c_str(), "11");
             mwtest::click(d, "receive_ok");
         },
         "receiveError",
         {"receive_ok", "receive_cancel"}},
        {"cash in or out of nothing",
         [this](QWidget* host) { mw::showCashMovementDialog(host, env().state(), "$"); },
         save("cashMovementSave"),
         "cashMovementError",
         {"cashMovementSave", "cashMovement_cancel"}},
        {"till close that fails",
         [this](QWidget* host) {
             // Set before the dialog opens and cleared by cleanup(). As the close fails, the shift
             // stays open for the same row at the other screen size.
             env().calls().failing = {"POST /shifts/close"};
             mw::CloseTillDialog(env().state(), "$", 100, host).exec();
         },
         [](QWidget* d) {
             pagetest::typeInto(d, "closeTillCountedEdit", "100");
             mwtest::click(d, "closeTillConfirm");
         },
         "closeTillError",
         {"closeTillConfirm", "closeTill_cancel"}},
        {"gift card sold for nothing",
         [](QWidget* host) { mw::showGiftCardsDialog(host); },
         save("gift_sell"),
         "gift_error",
         {"gift_sell", "gift_done"}},
        {"warranty of an unknown serial",
         [](QWidget* host) { mw::showWarrantyCheckDialog(host); },
         [](QWidget* d) {
             pagetest::typeInto(d, "warranty_input", "NO-SUCH-UNIT");
             mwtest::click(d, "warranty_check");
         },
         "warranty_error",
         {"warranty_check", "warranty_done"}},
        {"options without the required one",
         [](QWidget* host) {
             // Enough groups that the picker scrolls them; the last one must be chosen from.
             std::vector<Json> groups;
             // Eight groups of six choices. The ids are g * 10 + o, so group 1 has 11 to 16 and
             // group 8 has 81 to 86; they stay apart as long as a group has fewer than ten
             // choices.
             for (int g = 1; g <= 8; ++g) {
                 Json options = Json::array();
                 for (int o = 1; o <= 6; ++o)
                     options.push_back(Json{{"id", g * 10 + o},
                                            {"name", "Choice " + std::to_string(o)},
                                            {"price_delta", 0.5 * o}});
                 // Group 8 alone is required, so adding with nothing chosen is refused because of
                 // the group furthest down.
                 groups.push_back(Json{{"id", g},
                                       {"name", "Group " + std::to_string(g)},
                                       {"required", g == 8},
                                       {"multi", g == 8},
                                       {"max_choices", nullptr},
                                       {"options", options}});
             }
             mw::OptionPickerDialog("Cappuccino", groups, host).exec();
         },
         save("option_add"),
         "optionError",
         {"option_add", "option_cancel"}},
        {"gift card at payment that does not exist",
         [this](QWidget* host) {
             mw::PaymentDialog(env().state().api(), "$", 27.65, 27.65, true, host).exec();
         },
         [](QWidget* d) {
             // The way of paying is chosen first, then the code is typed and checked. The check
             // refuses by itself, without the payment being completed, yet the buttons that finish
             // or leave the payment must still be in view.
             mwtest::click(d, "pay_method_gift_card");
             pagetest::typeInto(d, "gift_code", "NO-SUCH-CARD");
             mwtest::click(d, "gift_check");
         },
         "gift_error",
         {"pay_complete", "pay_close"}},
        {"bill that fails to open",
         [this](QWidget* host) {
             // Makes the opening of a bill fail, whatever is pressed to open it; cleanup() lifts
             // it again.
             env().calls().failing = {"POST /tabs"};
             mw::TablesScreen::pick(host);
         },
         [](QWidget* d) {
             (void)QTest::qWaitFor([d] { return mwtest::child<QWidget>(d, "newDelivery") != nullptr; }, 5000);
             // The button may appear only after the dialog has opened, hence the wait before the
             // press. The result of the wait is not looked at, as a button that never came shows
             // up in the press or in the missing refusal.
             mwtest::click(d, "newDelivery");
         },
         "tablesError",
         {"tablesClose"}},
    };
}

// Gives each dialog a row at both sizes, named by size and refusal. The row carries an index
// instead of the Refusal, since a test column needs a type known to Qt's meta-type system.
void DialogRefusals::refusalsAreSeenWhole_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("index");
    const std::vector<Refusal> all = refusals();
    for (const QSize size : {QSize(1024, 600), QSize(1366, 768)})
        for (std::size_t i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(mwtest::sizeTag(size) + " " + all[i].name))
                << size << static_cast<int>(i);
}

// The check is laid down first and runs while the dialog is open: `open` blocks, the function
// given to whenModal() makes the dialog refuse, measures it and closes it, then `open` returns and
// the findings are judged. Inside the dialog, findings are collected as text and not checked with
// QVERIFY, which would only leave the inner function.
void DialogRefusals::refusalsAreSeenWhole() {
    QFETCH(QSize, size);
    QFETCH(int, index);
    const Refusal refusal = refusals().at(static_cast<std::size_t>(index));
    QWidget host;
    // pageIn() adds its page to this layout.
    host.setLayout(new QVBoxLayout);
    // The dialogs have `host` as their parent, so its screen is the one they must fit.
    mwtest::placeOnScreen(&host, size);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // Holds a failure until it is proven otherwise: an empty `why` at the end means that all was
    // seen whole. The measuring below replaces this text.
    QString why = QStringLiteral("the dialog did not open");
    QString shown;
    // Must come before `open`, which does not return while the dialog is up.
    auto act = mwtest::whenModal([&](QWidget* d) {
        refusal.refuse(d);
        auto* line = mwtest::child<QLabel>(d, refusal.message);
        if (!line)
            throw std::runtime_error(std::string("no line ") + refusal.message);
        // A refusal may come from the shop after a call, so the line gets up to five seconds. It
        // must be visible and have text; an empty label on show is no refusal.
        if (QTest::qWaitFor([line] { return line->isVisible() && !line->text().isEmpty(); }, 5000)) {
            shown = line->text();
            why = mwtest::whyNotShownWholeSoon(line);
            // Faults are added to what the line already reported, so one run names all the parts
            // that are cut off.
            for (const char* button : refusal.buttons) {
                const QString cut = mwtest::whyNotShownWhole(mwtest::child<QWidget>(d, button));
                if (!cut.isEmpty())
                    why += QStringLiteral("; ") + QString::fromLatin1(button) + QStringLiteral(": ") + cut;
            }
            // The cashier mends what was refused where the focus is.
            const QWidget* focus = d->focusWidget();
            // Asks the dialog for its own focus widget, which Qt keeps even while the window is
            // not the active one, so the row does not depend on the desktop activating it.
            if (refusal.refusedField &&
                (!focus || focus->objectName() != QLatin1String(refusal.refusedField)))
                why += QStringLiteral("; the focus is on %1, not %2")
                           .arg(focus ? focus->objectName() : QStringLiteral("nothing"),
                                QString::fromLatin1(refusal.refusedField));
        } else {
            why = QStringLiteral("nothing was refused");
        }
        // Closes the dialog in both cases, refused or not; otherwise `open` would go on waiting.
        static_cast<QDialog*>(d)->reject();
    });
    refusal.open(&host);
    QVERIFY2(act.ran(), "the dialog did not open");
    QVERIFY2(act.failure().isEmpty(), qPrintable(act.failure()));
    // The text of the refusal goes into the message, as its length often decides whether it fits.
    QVERIFY2(why.isEmpty(), qPrintable(shown + " | " + why));
}

void DialogRefusals::dialogsGrowWithTheirParts_data() {
    QTest::addColumn<QSize>("size");
    for (const QSize size : {QSize(1024, 600), QSize(1366, 768)})
        QTest::newRow(qPrintable(mwtest::sizeTag(size))) << size;
}

// Two dialogs in turn at one screen size: an editor that gains one field, then an order that gains
// line after line until the screen may be full. Both are measured while open and judged after they
// have closed.
void DialogRefusals::dialogsGrowWithTheirParts() {
    QFETCH(QSize, size);
    QWidget host;
    mwtest::placeOnScreen(&host, size);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // A choice field shows where its choices are typed; what stood below it stays in view.
    QStringList problems;
    int before = 0, after = 0;
    auto field = mwtest::whenModal([&](QWidget* d) {
        // The height counts once the first layout is done; measured earlier, the dialog's own
        // opening could pass for growth.
        mwtest::settleLayouts();
        before = d->height();
        chooseData(d, "extraFieldType", "choice");
        // The new field first, then what stood below it down to the OK button, which a dialog that
        // kept its height would push out of view.
        for (const char* name :
             {"extraFieldChoicesEdit", "extraFieldRequired", "extraFieldOnReceipt", "extraField_ok"}) {
            const QString why = mwtest::whyNotShownWholeSoon(mwtest::child<QWidget>(d, name));
            if (!why.isEmpty())
                problems << why;
        }
        after = d->height();
        static_cast<QDialog*>(d)->reject();
    });
    mw::ExtraFieldEditor("product", std::nullopt, &host).exec();
    QVERIFY2(field.ran() && field.failure().isEmpty(), qPrintable(field.failure()));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    // Being in view is not enough, as squeezing the parts or scrolling could achieve that too; the
    // dialog itself must have become taller.
    QVERIFY2(after > before, qPrintable(QStringLiteral("%1 px before, %2 after").arg(before).arg(after)));

    // Each line added is shown; the dialog grows while the screen has room, and Create PO stays
    // on the screen.
    std::vector<int> heights;
    auto order = mwtest::whenModal([&](QWidget* d) {
        mwtest::settleLayouts();
        // The height with no line yet. One more follows for each of the seven lines, so heights[n]
        // belongs to n lines and there are eight in the end.
        heights.push_back(d->height());
        for (int line = 1; line <= 7; ++line) {
            mwtest::click(d, "poAddLine");
            const QString name = QStringLiteral("poLine_%1").arg(line);
            // Looked at after each single line, as a line further up may be scrolled out of view
            // once later ones are added.
            const QString why = mwtest::whyNotShownWholeSoon(d->findChild<QWidget*>(name));
            if (!why.isEmpty())
                problems << why;
            heights.push_back(d->height());
        }
        // Checked when the dialog is at its longest, with all seven lines in it.
        const QString why = mwtest::whyNotShownWhole(mwtest::child<QWidget>(d, "newOrder_ok"));
        if (!why.isEmpty())
            problems << why;
        static_cast<QDialog*>(d)->reject();
    });
    mw::showNewOrderDialog(mw::SupplierRow::listFromJson(env().call("GET", "/suppliers")["data"]),
                           mw::CatalogProduct::listFromJson(env().call("GET", "/products")["data"]), &host);
    QVERIFY2(order.ran() && order.failure().isEmpty(), qPrintable(order.failure()));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    // Growth is demanded of the first line alone: later ones may find the screen full and make the
    // dialog scroll at the same height. The size is checked first, so that heights[1] is read only
    // when it exists.
    QVERIFY2(heights.size() == 8 && heights[1] > heights[0], "the dialog did not grow with its first line");
    // The room is that of the screen `host` stands on, so the limit differs between the two rows.
    // Each height is held against it, not just the last one.
    const int room = mw::DialogFit::room(&host).height();
    for (const int height : heights)
        QVERIFY2(height <= room,
                 qPrintable(QStringLiteral("%1 px on a screen with room for %2").arg(height).arg(room)));
}

// The class is declared in this .cpp, so its moc output has to be included below for its slots to
// be found and run.
MIRROWEN_QTEST_MAIN(DialogRefusals)
#include "tst_DialogRefusals.moc"
