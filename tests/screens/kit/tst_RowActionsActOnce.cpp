// A double click on the first row's action of every list with row actions, sent as the window
// system sends it (two presses 120 ms apart at one point of the window, the list reloading in
// between as it does for a real user), acts once, on the row pressed; a press after the
// double-click time acts again. Every dialog the action opens is answered with its default
// button.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/SellScreenActions.h"
#include "support/QtTestRegistry.h"

#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/tables/RecordTable.h"
#include "screens/backoffice/lists/NamedListScreen.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreen.h"
#include "screens/backoffice/suppliers/SuppliersScreen.h"
#include "screens/checkout/customers/CustomersScreen.h"
#include "screens/checkout/held/HeldSalesDialog.h"
#include "screens/checkout/sell/CartPanel.h"
#include "screens/checkout/sell/SellScreen.h"
#include "screens/reports/expenses/ExpensesScreen.h"
#include "screens/settings/pages/backups/BackupsCard.h"
#include "screens/settings/pages/extrafields/ExtraFieldsScreen.h"
#include "screens/settings/pages/menuoptions/MenuOptionsScreen.h"
#include "screens/settings/pages/promotions/PromotionsScreen.h"
#include "screens/settings/pages/tables/DiningTablesSetup.h"
#include "screens/settings/pages/taxrates/TaxRatesScreen.h"
#include "screens/settings/staff/RolesScreen.h"
#include "screens/settings/staff/StaffScreen.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using mw::Json;

namespace {

// The gap on Qt Test's simulated mouse clock between the first click's release and the second
// press. It is written into the clock and not waited for, so a slow run cannot stretch the pair
// past the double-click time.
constexpr int kSecondPressAfterMs = 120;

// Where the first row's action is pressed: a point of a widget.
struct Spot {
    // Null when there is nothing to press yet, which the waits below take as not ready.
    QWidget* widget = nullptr;
    // In the widget's own coordinates, so for a list the widget has to be its viewport.
    QPoint at;
};

// One list under test. The seeds of all cases run once into one shop; the other members are used
// by the test row that picks the case by its index.
struct ListCase {
    const char* name;
    // May be empty when the shop already has rows; initTestCase() checks before calling it.
    std::function<void(mwtest::ScreenTestEnv&)> seed;
    // Returns a new widget without a parent, which the test takes over and deletes.
    std::function<QWidget*()> open;  // the list, shown and loading
    // Asked again before each press and at every poll, since a reload can replace the buttons and
    // move the rows.
    std::function<Spot(QWidget*)> first;
    // Whether a request ("METHOD path") is the one the row's action sends.
    std::function<bool(const std::string& request)> sends;
    // When false, the test does not wait for the page's body to be replaced after the first press.
    bool reloads = true;          // the action loads the list again
    const char* opens = nullptr;  // counted instead of requests: the dialog the action opens
};

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool startsWith(const std::string& text, const std::string& head) {
    return text.rfind(head, 0) == 0;
}
// The length is compared first because the sizes are unsigned: a tail longer than the text would
// wrap the subtraction.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
// The head is copied into the predicate, which outlives the argument it was made from.
std::function<bool(const std::string&)> startingWith(std::string head) {
    return [head](const std::string& request) { return startsWith(request, head); };
}

// Takes the first visible button of that name in the order of the object tree, passing over hidden
// ones. With none visible the spot is empty and the caller keeps polling.
Spot firstButton(QWidget* root, const char* name) {
    const auto buttons = root->findChildren<QAbstractButton*>(QString::fromLatin1(name));
    for (QAbstractButton* button : buttons)
        if (button->isVisible())
            return {button, button->rect().center()};
    return {};
}

// An empty list gives an empty spot, so a list still loading counts as not ready.
Spot firstItem(QListView* list) {
    if (!list || list->model()->rowCount() == 0)
        return {};
    // visualRect() answers in viewport coordinates, so the spot names the viewport and not the
    // list, whose frame would shift the point.
    return {list->viewport(), list->visualRect(list->model()->index(0, 0)).center()};
}

// Hands back the plain QWidget pointer, so the lambdas in the table can be one return statement
// whatever the screen's type. Ownership stays with the caller.
template <class Screen>
QWidget* shown(Screen* screen, QSize size = QSize(1000, 680)) {
    screen->resize(size);
    screen->show();
    return screen;
}

// A press and release at the spot, through its window as the window system delivers them (so a
// second one soon after is that window's double click).
void pressThroughWindow(QWindow* window, QPoint inWindow) {
    // Qt Test moves its mouse clock on by mouseDoubleClickInterval after each release, so two
    // calls in a row are two single clicks unless the test sets the clock back between them.
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow);
}

// Answers every modal dialog that opens while it lives, from inside the dialog's own event
// loop: its default button, or reject() when it has none.
class ModalAnswers {
  public:
    // A modal dialog's exec() keeps the caller waiting but still runs timers, so polling is what
    // lets the test reach a dialog opened by its own press.
    ModalAnswers() {
        timer_.setInterval(5);
        // The lambda holds this without a context object; that works because the timer is a member
        // and ends together with it.
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    // How many dialogs of that object name it has answered.
    int answered(const QString& name) const { return names_.count(name); }

  private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // The cast of a null pointer is null, so a poll with no modal widget open ends at the next
        // check.
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog || !dialog->isVisible())
            return;
        // The timer goes on firing while an answered dialog is still closing; without this it
        // would be clicked and counted twice. The entries are QPointers, so one whose dialog is
        // gone turns null and cannot match a new dialog at the same address.
        for (const QPointer<QWidget>& seen : seen_)
            if (seen == modal)
                return;
        // Both notes are made before the click, because the click can close the dialog and its
        // name must be read while it stands.
        seen_ << modal;
        names_ << modal->objectName();
        // A disabled default button is passed over: clicking it would do nothing, and the dialog,
        // already marked as seen, would not be tried again.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
        // Without a usable default button the dialog still has to end, or its event loop would
        // hold the test.
        dialog->reject();
    }

    QTimer timer_;
    QList<QPointer<QWidget>> seen_;
    // Keeps one entry for each dialog answered, repeats included, so counting a name gives the
    // number of times it opened.
    QStringList names_;
};

// Builds the whole table anew at each call. Its order is fixed, so an index taken in the data
// function names the same case when the test asks again.
std::vector<ListCase> listCases() {
    // Sends one request for each body, in the order given.
    const auto post = [](mwtest::ScreenTestEnv& env, const char* path, std::vector<Json> bodies) {
        for (const Json& body : bodies)
            env.call("POST", path, body);
    };
    // The settings pages are shown smaller than the full screens.
    const auto settingsPage = [](auto* page) { return shown(page, QSize(640, 560)); };
    return {
        {"expenses",
         [post](mwtest::ScreenTestEnv& env) {
             const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
             std::vector<Json> rows;
             // Three rows, because the case uses up two: the first press leaves 2, so a second
             // press that wrongly acts would find a row to delete, and the last press leaves 1.
             // The other cases that remove rows and add three follow the same count.
             for (const double amount : {11.0, 12.0, 13.0})
                 rows.push_back(Json{
                     {"expense_date", today}, {"category", "Rent"}, {"amount", amount}, {"paid_by", "cash"}});
             post(env, "/expenses", rows);
         },
         [] { return shown(new mw::ExpensesScreen); },
         [](QWidget* w) { return firstButton(w, "expenseDelete"); }, startingWith("DELETE /expenses/")},
        {"tax rates",
         [post](mwtest::ScreenTestEnv& env) {
             post(env, "/tax-classes",
                  {Json{{"name", "Low"}, {"rate", 5}}, Json{{"name", "Mid"}, {"rate", 10}},
                   Json{{"name", "High"}, {"rate", 15}}});
         },
         [settingsPage] { return settingsPage(new mw::TaxRatesScreen); },
         [](QWidget* w) { return firstButton(w, "taxRateRemove"); }, startingWith("DELETE /tax-classes/")},
        {"promotions",
         [post](mwtest::ScreenTestEnv& env) {
             std::vector<Json> rows;
             for (const char* name : {"Spring", "Summer", "Autumn"})
                 rows.push_back(Json{{"name", name}, {"kind", "percent"}, {"value", 10}, {"scope", "all"}});
             post(env, "/promotions", rows);
         },
         [settingsPage] { return settingsPage(new mw::PromotionsScreen); },
         [](QWidget* w) { return firstButton(w, "promotionRemove"); }, startingWith("DELETE /promotions/")},
        {"menu options",
         [post](mwtest::ScreenTestEnv& env) {
             // The case removes two groups in all, so this one needs at least one more beside it
             // in the shop.
             post(env, "/modifier-groups",
                  {Json{{"name", "Size"},
                        {"required", false},
                        {"multi", false},
                        {"options", Json::array({Json{{"name", "Large"}, {"price_delta", 1}}})}}});
         },
         [settingsPage] { return settingsPage(new mw::MenuOptionsScreen); },
         [](QWidget* w) { return firstButton(w, "optionGroupRemove"); },
         startingWith("DELETE /modifier-groups/")},
        {"dining tables",
         [post](mwtest::ScreenTestEnv& env) {
             post(env, "/dining-tables",
                  {Json{{"name", "T1"}, {"seats", 2}}, Json{{"name", "T2"}, {"seats", 4}},
                   Json{{"name", "T3"}, {"seats", 6}}});
         },
         [settingsPage] { return settingsPage(new mw::DiningTablesSetup); },
         [](QWidget* w) { return firstButton(w, "tableRemove"); }, startingWith("DELETE /dining-tables/")},
        {"extra fields",
         [post](mwtest::ScreenTestEnv& env) {
             std::vector<Json> rows;
             for (const char* label : {"Origin", "Grade", "Shelf"})
                 rows.push_back(Json{{"entity", "product"}, {"label", label}, {"field_type", "text"}});
             post(env, "/custom-fields", rows);
         },
         [settingsPage] { return settingsPage(new mw::ExtraFieldsScreen); },
         [](QWidget* w) { return firstButton(w, "extraFieldRemove"); },
         startingWith("DELETE /custom-fields/")},
        {"roles",
         [](mwtest::ScreenTestEnv& env) {
             // First by name, before the starter roles.
             for (const char* name : {"A1 helpers", "A2 helpers", "A3 helpers"})
                 env.addRole(name, Json::array({"pos.sell"}));
         },
         [] {
             // This screen is told to load before it is shown, and the backups card further down
             // likewise; the other cases only show theirs.
             auto* roles = new mw::RolesScreen;
             roles->reload();
             return shown(roles);
         },
         [](QWidget* w) { return firstButton(w, "roleDelete"); }, startingWith("DELETE /roles/")},
        {"staff",
         [](mwtest::ScreenTestEnv& env) {
             // "Cashier amy" and the others come first by name.
             for (const char* user : {"amy", "ben", "cal"})
                 env.addUser(user, "Cashier");
         },
         [] { return shown(new mw::StaffScreen); },
         [](QWidget* w) { return firstButton(w, "staffDeactivate"); }, startingWith("DELETE /users/")},
        {"categories",
         {},
         [] { return shown(new mw::NamedListScreen("categories", "Category")); },
         [](QWidget* w) { return firstButton(w, "categoriesEdit"); },
         startingWith("PUT /categories/")},
        {"units",
         [post](mwtest::ScreenTestEnv& env) {
             // An edit takes no row away, so the same unit may be first both times. What counts is
             // the PUT sent once the edit has been answered.
             post(env, "/uoms", {Json{{"name", "Box"}}, Json{{"name", "Crate"}}, Json{{"name", "Dozen"}}});
         },
         [] { return shown(new mw::NamedListScreen("uoms", "Unit")); },
         [](QWidget* w) { return firstButton(w, "uomsEdit"); }, startingWith("PUT /uoms/")},
        {"vendors",
         [post](mwtest::ScreenTestEnv& env) {
             post(env, "/vendors",
                  {Json{{"name", "Acme"}}, Json{{"name", "Brightway"}}, Json{{"name", "Corex"}}});
         },
         [] { return shown(new mw::NamedListScreen("vendors", "Vendor")); },
         [](QWidget* w) { return firstButton(w, "vendorsEdit"); }, startingWith("PUT /vendors/")},
        {"suppliers",
         [post](mwtest::ScreenTestEnv& env) {
             // Pressing a supplier reads its account and leaves the list as it is, so the case
             // counts a GET and waits for no reload.
             post(env, "/suppliers",
                  {Json{{"name", "Alpha"}}, Json{{"name", "Beta"}}, Json{{"name", "Gamma"}}});
         },
         [] { return shown(new mw::SuppliersScreen, QSize(1100, 700)); },
         [](QWidget* w) { return firstItem(static_cast<mw::SuppliersScreen*>(w)->list()); },
         startingWith("GET /supplier-accounts/"), false},
        {"purchase orders",
         [](mwtest::ScreenTestEnv& env) {
             // The orders need the supplier's id, which is read from the reply. As the seeds share
             // one shop, this supplier is also in the suppliers case's list.
             const auto supplier = env.call("POST", "/suppliers", Json{{"name", "Orders Ltd"}})["data"]["id"]
                                       .get<std::int64_t>();
             for (const char* product : {"Bread Loaf", "Croissant", "Cheddar 200g"})
                 env.call(
                     "POST", "/purchase-orders",
                     Json{{"supplier_id", supplier},
                          {"lines", Json::array({Json{{"product_variant_id", env.shop().variants.at(product)},
                                                      {"quantity_ordered", 2},
                                                      {"unit_cost", 1}}})}});
         },
         [] { return shown(new mw::PurchaseOrdersScreen); },
         [](QWidget* w) {
             // The cast holds because this case's own open function made the widget.
             auto* screen = static_cast<mw::PurchaseOrdersScreen*>(w);
             // Takes the first row that has a receive button, which need not be row 0; a row
             // without one gives an empty rectangle. While there is no list yet the loop does not
             // start.
             for (int row = 0; screen->list() && row < screen->list()->model()->rowCount(); ++row)
                 if (const QRect button = screen->receiveButtonRect(row); !button.isEmpty())
                     return Spot{screen->list()->viewport(), button.center()};
             // Written out as Spot because the lambda's return type is deduced, and bare braces
             // would give it none.
             return Spot{};
         },
         {},
         false,
         "receiveDialog"},
        {"customers",
         {},
         [] { return shown(new mw::CustomersScreen, QSize(1100, 700)); },
         [](QWidget* w) {
             auto* screen = static_cast<mw::CustomersScreen*>(w);
             const QRect icon = screen->rowActionRect(0, mw::CustomersScreen::RowAction::Ledger);
             // The icon's rectangle is empty until the row can be pressed, and that becomes the
             // empty spot the test waits on.
             return icon.isEmpty() ? Spot{} : Spot{screen->table()->view()->viewport(), icon.center()};
         },
         [](const std::string& request) {
             // The id stands in the middle, so both ends are compared: "GET /customers/7/ledger"
             // counts, "GET /customers/7" does not.
             return startsWith(request, "GET /customers/") && endsWith(request, "/ledger");
         },
         false},
        {"backups",
         [](mwtest::ScreenTestEnv& env) {
             for (int i = 0; i < 2; ++i)
                 env.call("POST", "/backups");
         },
         [] {
             auto* card = new mw::BackupsCard;
             card->loadBackups();
             return shown(card, QSize(640, 560));
         },
         [](QWidget* w) { return firstButton(w, "backupRestore"); },
         [](const std::string& request) {
             // The slash after "backups" and the tail keep apart a restore and the plain "POST
             // /backups" that makes a backup.
             return startsWith(request, "POST /backups/") && endsWith(request, "/restore");
         },
         false},
    };
}

}  // namespace

// All tests here share one shop, made in initTestCase(), so what a case deletes or adds is still
// so for the cases after it.
class RowActionsActOnceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<mwtest::ScreenTestEnv> env_;

    // The action's requests sent since `before` (the counts then), or its dialogs opened.
    int sent(const ListCase& c, const std::map<std::string, int>& before, const ModalAnswers& answers) const {
        // The earlier counts are not needed here: each test row has its own ModalAnswers, which
        // starts from no dialogs.
        if (c.opens)
            return answers.answered(QString::fromLatin1(c.opens));
        // Summed over all matching requests, because each row has its own path: "DELETE
        // /expenses/3" once and "DELETE /expenses/4" once make 2.
        int n = 0;
        for (const auto& [request, count] : env_->calls().counts) {
            if (!c.sends(request))
                continue;
            // A request first sent after the snapshot is missing from it and counts in full.
            const auto was = before.find(request);
            n += count - (was == before.end() ? 0 : was->second);
        }
        return n;
    }

  private slots:
    void initTestCase();
    void aDoubleClickActsOnceOnTheRowPressed_data();
    void aDoubleClickActsOnceOnTheRowPressed();
    void aDoubleClickOnAHeldSaleRecallsItAlone();
    void cleanupTestCase() { env_.reset(); }
};

void RowActionsActOnceTest::initTestCase() {
    // A skip here skips every test of the class. The environment is then never made, and
    // cleanupTestCase() resets an empty pointer.
    if (mwtest::commaShopRun())
        QSKIP("Presses, not numbers: the dot shop's run covers them.");
    // Modules the seeds and screens of the table work with, switched on before the first seed
    // runs.
    env_ = std::make_unique<mwtest::ScreenTestEnv>(
        mwtest::ScreenShopOptions{.modules = {"promotions", "modifiers", "tables", "vendors"}});
    // Everything is seeded up front, so no case depends on another having run before it.
    for (const ListCase& c : listCases())
        if (c.seed)
            c.seed(*env_);
    env_->signInAs("owner");
    // "Close the app" after a staged restore ends nothing here.
    mw::BackupsCard::setExit([](int) {});
}

void RowActionsActOnceTest::aDoubleClickActsOnceOnTheRowPressed_data() {
    QTest::addColumn<int>("index");
    const std::vector<ListCase> cases = listCases();
    // Only the index goes through Qt Test's table. It is cast because the column was declared as
    // int and a value of another type is refused.
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << static_cast<int>(i);
}

// Presses the first row three times: once alone, once 120 ms later on the mouse clock at the same
// window point, and once past the double-click time. The total of the action's requests or dialogs
// must read 1, still 1, then 2.
void RowActionsActOnceTest::aDoubleClickActsOnceOnTheRowPressed() {
    QFETCH(int, index);
    // A copy, since the vector it comes from is gone at the end of this line.
    const ListCase c = listCases().at(static_cast<std::size_t>(index));
    // Made before the screen, so it is there for any dialog from opening to closing.
    ModalAnswers answers;
    std::unique_ptr<QWidget> screen(c.open());
    // Null for a list not built on a ListPage; then the pressable spot alone tells that it is
    // ready.
    mw::ListPage* page = screen->findChild<mw::ListPage*>();
    const auto settled = [&] {
        const bool loaded =
            page ? page->status() == mw::ListPage::Status::Loaded && page->body()->isVisible() : true;
        const Spot spot = c.first(screen.get());
        return loaded && spot.widget && spot.widget->isVisible();
    };
    QVERIFY(QTest::qWaitFor(settled, 5000));
    QVERIFY(mwtest::waitTakesPresses(c.first(screen.get()).widget));  // painted
    const Spot spot = c.first(screen.get());
    QWindow* window = screen->windowHandle();
    QVERIFY(window);
    // The press goes to the window, so the point is carried over through global coordinates.
    const QPoint at = window->mapFromGlobal(spot.widget->mapToGlobal(spot.at));
    // Taken after loading, so requests the list sent while opening are not mistaken for the
    // action's.
    const std::map<std::string, int> before = env_->calls().counts;

    // The double click's first press acts; the list takes in what it did.
    QPointer<QWidget> body = page ? page->body() : nullptr;
    pressThroughWindow(window, at);
    // Takes off what Qt Test added after the release. With a release stamped 1002 the clock reads
    // 1502 and this gives 1002; the clock is later set to 1121, and the press, which adds one, is
    // stamped 1122.
    const int firstStamp = QTest::lastMouseTimestamp - QTest::mouseDoubleClickInterval;
    QVERIFY(QTest::qWaitFor([&] { return sent(c, before, answers) >= 1; }, 5000));
    // A reload puts a new body in the page, so the old one being gone proves it has happened;
    // settled() alone could still be true of the list as it was before.
    if (c.reloads)
        QVERIFY(QTest::qWaitFor([&] { return body.isNull() && settled(); }, 5000));
    // Painted again, so only the double click's time can refuse the second press.
    QVERIFY(mwtest::waitTakesPresses(c.first(screen.get()).widget));

    // Its second press, where the pointer still is, over whatever row is there now.
    QTest::lastMouseTimestamp = firstStamp + kSecondPressAfterMs - 1;
    // The same window point on purpose: after a delete another row may have moved under it, and
    // that row must not be acted on.
    pressThroughWindow(window, at);
    (void)QTest::qWaitFor([&] { return sent(c, before, answers) >= 2; }, 150);
    QCOMPARE(sent(c, before, answers), 1);

    // Past the double-click time, and with the list painted, a press acts again.
    QVERIFY(QTest::qWaitFor(settled, 5000));
    // Found anew, as the first row may now be another one in another place.
    const Spot next = c.first(screen.get());
    QVERIFY(next.widget);
    QVERIFY(mwtest::waitTakesPresses(next.widget));
    // The second click moved the mouse clock on past the double-click time, so this press counts
    // as a fresh one without any real waiting.
    pressThroughWindow(window, window->mapFromGlobal(next.widget->mapToGlobal(next.at)));
    QVERIFY(QTest::qWaitFor([&] { return sent(c, before, answers) == 2; }, 5000));
}

// The held sales' list closes on a pick: the double click's second press lands on the sell
// screen beneath it, where it must not add to the sale just recalled.
void RowActionsActOnceTest::aDoubleClickOnAHeldSaleRecallsItAlone() {
    // The sale can only be recalled into an open till; this one starts with nothing in it.
    env_->state().openTill(0);
    // Two sales with different products, so the checks can tell which was recalled. The first row
    // is expected to be held-1.
    for (const auto& [id, product] :
         {std::pair{"held-1", "Croissant"}, std::pair{"held-2", "Cheddar 200g"}}) {
        mw::HeldSale sale;
        sale.id = id;
        sale.lines.push_back(mwtest::cartLine(product, 2, 1));
        sale.heldAt = QDateTime::currentDateTime();
        env_->state().addHeldSale(sale);
    }
    mw::SellScreen screen;
    screen.resize(1100, 700);
    screen.show();
    QVERIFY(QTest::qWaitFor([&] { return screen.view() == mw::SellScreen::View::Selling; }, 5000));
    QTest::qWait(20);
    // Set up before the button is clicked, because the dialog runs its own event loop and the
    // click below returns only when that is over.
    auto pick = mwtest::whenModal<mw::HeldSalesDialog>([&](mw::HeldSalesDialog* dialog) {
        auto* list = mwtest::child<QListView>(dialog, "heldSalesList");
        // Thrown and not checked with QVERIFY, which would only leave this lambda and let the test
        // go on.
        if (!mwtest::waitTakesPresses(list))
            throw std::runtime_error("the held sales are not painted");
        // Worked out while the dialog stands; afterwards only this global point is used, since the
        // first press may close the dialog.
        const QPoint global =
            list->viewport()->mapToGlobal(list->visualRect(list->model()->index(0, 0)).center());
        pressThroughWindow(dialog->windowHandle(), dialog->windowHandle()->mapFromGlobal(global));
        const int firstStamp = QTest::lastMouseTimestamp - QTest::mouseDoubleClickInterval;
        // Real time for the dialog to close and the sale to be recalled; the mouse clock is set
        // apart from it on the next line.
        QTest::qWait(20);
        QTest::lastMouseTimestamp = firstStamp + kSecondPressAfterMs - 1;
        // The same point on the monitor, now mapped into the sell screen's window.
        pressThroughWindow(screen.windowHandle(), screen.windowHandle()->mapFromGlobal(global));
    });
    QTest::mouseClick(screen.cartPanel()->button("held"), Qt::LeftButton);
    QVERIFY2(pick.ran() && pick.failure().isEmpty(), qPrintable(pick.failure()));
    QTest::qWait(20);
    QStringList cart, held;
    for (const mw::CartLine& line : screen.state().cart)
        cart << QString::fromStdString(line.name);
    for (const mw::HeldSale& sale : env_->state().till().heldSales())
        held << QString::fromStdString(sale.id);
    // Exactly one line: a second press that added a product would put another name here.
    QCOMPARE(cart, QStringList{"Croissant"});
    // The other sale is still held, so one pick took out one sale.
    QCOMPARE(held, QStringList{"held-2"});
}

MIRROWEN_QTEST_MAIN(RowActionsActOnceTest)
#include "tst_RowActionsActOnce.moc"
