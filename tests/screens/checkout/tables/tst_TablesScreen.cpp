// The dining tables dialog against the real backend: the tiles it shows for free and occupied
// tables, the bill it closes with for each action, the numbering of new takeaway and delivery
// bills, and failures that keep it open.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/widgets/feedback/BusySpinner.h"
#include "i18n/MoneyFormat.h"
#include "screens/checkout/tables/TableOrder.h"
#include "screens/checkout/tables/TableTile.h"
#include "screens/checkout/tables/TablesScreen.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <stdexcept>

using mw::Json;

namespace {

// Drives the dialog through its widgets and reads the outcome from its chosen bill, its result and
// the calls the environment counted. Tables and bills are set up through the API before the dialog
// opens, or after it has loaded to make its lists out of date. Most tests show the dialog without
// blocking and wait for loading to end; those going through pick() arm a handler first, because
// pick() returns only once the dialog closes. The environment's hooks make chosen calls fail or
// alter their replies. Each test gets a new environment, and the shared variant id is set again
// with it.
std::int64_t addTable(mwtest::ScreenTestEnv& env, const std::string& name, int seats, const Json& area) {
    Json body{{"name", name}, {"seats", seats}};
    if (!area.is_null())
        body["area"] = area;
    return env.call("POST", "/dining-tables", body)["data"]["id"].get<std::int64_t>();
}

// A bill opened past the dialog, as another till would; answers its id.
std::int64_t addTab(mwtest::ScreenTestEnv& env, Json body) {
    return env.call("POST", "/tabs", body)["data"]["id"].get<std::int64_t>();
}

// Set again in init(), since the id belongs to the shop of the current environment.
std::int64_t gVariant = 0;  // a variant of the seeded catalogue; bill lines must name a real one

// The price given here is what the line carries, not necessarily what the tile shows: a bill the
// backend can price is priced from the catalogue.
Json billLine(const char* name, double quantity, double price) {
    return Json{
        {"product_variant_id", gVariant}, {"name", name}, {"quantity", quantity}, {"unit_price", price}};
}

// The dialog shown (not modal) with its lists loaded.
std::unique_ptr<mw::TablesScreen> openLoaded() {
    // Answers null when loading takes over five seconds, so callers check the pointer before using
    // it. A failed load also ends loading and still answers a dialog.
    auto dialog = std::make_unique<mw::TablesScreen>();
    dialog->show();
    if (!QTest::qWaitFor([&] { return !dialog->state().loading; }, 5000))
        return nullptr;
    return dialog;
}

// Null when the dialog has no tile for that table, which tests use to tell whether a table is
// shown.
mw::TableTile* tileOf(QWidget* d, std::int64_t tableId) {
    return d->findChild<mw::TableTile*>(QStringLiteral("table_%1").arg(tableId));
}

// Presses a tile or chip; its call runs from the event loop, with the chooser busy until the
// answer is in.
void pressAndWait(QWidget* d, QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    // The wait depends on the press disabling the content at once. If it were still enabled here,
    // the wait would end before the call had run.
    auto* content = mwtest::child<QWidget>(d, "tablesContent");
    // It throws because a QVERIFY in a helper would only return from the helper and let the test
    // carry on.
    if (!QTest::qWaitFor([content] { return content->isEnabled(); }, 5000))
        throw std::runtime_error("the tables call did not finish");
}

// The spinner may stay in the tree while hidden, so visibility counts, not existence. With no
// spinner at all the answer is false.
bool spinnerShown(QWidget* d) {
    const auto spinners = d->findChildren<mw::BusySpinner*>();
    return std::any_of(spinners.begin(), spinners.end(), [](QWidget* s) { return s->isVisible(); });
}

// isHidden() asks whether the label itself was hidden, while isVisible() is also false once the
// dialog has closed. So an error can still be read after accept or reject. A missing label reads
// as no error.
QString errorShown(QWidget* d) {
    auto* error = mwtest::child<QLabel>(d, "tablesError");
    return error && !error->isHidden() ? error->text() : QString();
}

}  // namespace

class TestTablesScreen : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void noTablesStillOffersNewBills();
    void showsTablesAndTheirBills();
    void billsShowTheirTotalAsPriced();
    void freeTableOpensADineInBill();
    void occupiedTableReturnsItsBill();
    void occupiedTableWithoutItsBillShowsZero();
    void newBillsAreNumberedTogether_data();
    void newBillsAreNumberedTogether();
    void takeawayChipResumesItsBill();
    void tableTakenMeanwhileKeepsTheDialogOpen();
    void failedLoadShowsTheErrorAndRetryLoads();
    void replyAfterCloseIsIgnored();
    void namesCountTheirNumbers_data();
    void namesCountTheirNumbers();
    void tablesShowInTheOrderTheyAreCounted();

  private:
    // Rebuilt by init() for each test and each data row, so bills and tables from one never reach
    // the next.
    std::unique_ptr<mwtest::ScreenTestEnv> env_;
};

// The order matters: the shop must exist before its variant is looked up, and the look is fixed to
// English because the tests compare English wording.
void TestTablesScreen::init() {
    env_ = std::make_unique<mwtest::ScreenTestEnv>(mwtest::ScreenShopOptions{.modules = {"tables"}});
    gVariant = env_->shop().variants.at("Bread Loaf");
    env_->signInAs("cashier");
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "en");
}

// Runs after the test's own dialogs have gone out of scope, also when the test failed, so the
// environment outlives the dialogs the tests own.
void TestTablesScreen::cleanup() {
    env_.reset();
}

void TestTablesScreen::noTablesStillOffersNewBills() {
    // The dialog is up with its spinner before anything is asked of the backend.
    {
        // Signing in may have made calls of its own; clearing the counts leaves only the dialog's.
        env_->calls().counts.clear();
        mw::TablesScreen early;
        early.show();
        QVERIFY(early.state().loading);
        QVERIFY(spinnerShown(&early));
        // Nothing has run the event loop since show(), so zero calls here proves that loading is
        // put off until the dialog is up.
        QCOMPARE(env_->calls().countMethod("GET"), 0);
        QTRY_VERIFY(!early.state().loading);
        QVERIFY(!spinnerShown(&early));
        QCOMPARE(env_->calls().count("GET", "/dining-tables"), 1);
        // The key includes the query string, so this also proves that the list is asked for with
        // prices.
        QCOMPARE(env_->calls().count("GET", "/tabs?priced=1"), 1);
    }
    auto d = openLoaded();
    QVERIFY(d);
    auto* none = mwtest::child<QLabel>(d.get(), "tablesEmpty");
    QVERIFY(none && none->isVisible());
    QCOMPARE(none->text(), QString("No tables yet. Add them in Settings."));
    QVERIFY(d->findChildren<mw::TableTile*>().isEmpty());
    QVERIFY(mwtest::child<QPushButton>(d.get(), "newTakeaway")->isVisible());
    QVERIFY(mwtest::child<QPushButton>(d.get(), "newDelivery")->isVisible());
    QCOMPARE(errorShown(d.get()), QString());

    // Through pick(): "New takeaway" closes with the new bill; "Close" with nothing.
    auto take = mwtest::whenModal<mw::TablesScreen>([](mw::TablesScreen* s) {
        QTRY_VERIFY(!s->state().loading);
        QTest::mouseClick(mwtest::child<QPushButton>(s, "newTakeaway"), Qt::LeftButton);
    });
    const Json bill = mw::TablesScreen::pick(nullptr);
    // A failed check inside the handler only leaves the handler, so whether it ran and what failed
    // there must be checked out here.
    QVERIFY(take.ran() && take.failure().isEmpty());
    QVERIFY(bill.is_object());
    QCOMPARE(bill["label"], Json("Takeaway #1"));
    QCOMPARE(bill["order_type"], Json("takeaway"));
    QVERIFY(bill["table_id"].is_null());
    // Asked of the backend, to show that exactly one bill was opened and the label wasn't merely
    // made up by the dialog.
    QCOMPARE(env_->call("GET", "/tabs")["data"].size(), std::size_t(1));

    auto close = mwtest::whenModal<mw::TablesScreen>([](mw::TablesScreen* s) {
        QTRY_VERIFY(!s->state().loading);
        QTest::mouseClick(mwtest::child<QPushButton>(s, "tablesClose"), Qt::LeftButton);
    });
    QVERIFY(mw::TablesScreen::pick(nullptr).is_null());
    QVERIFY(close.ran() && close.failure().isEmpty());
}

void TestTablesScreen::showsTablesAndTheirBills() {
    const std::int64_t bar = addTable(*env_, "Bar 1", 2, nullptr);
    const std::int64_t terrace = addTable(*env_, "Terrace 4", 6, "Terrace");
    // The lines add up to 2 × 3.50 + 4.25 = 11.25, so a tile that summed them could not pass for
    // the priced 7.50 expected below.
    addTab(*env_,
           Json{{"table_id", terrace}, {"lines", {billLine("Tea", 2, 3.5), billLine("Cake", 1, 4.25)}}});

    auto d = openLoaded();
    QVERIFY(d);
    QVERIFY(!mwtest::child<QLabel>(d.get(), "tablesEmpty"));
    auto* free = tileOf(d.get(), bar);
    auto* taken = tileOf(d.get(), terrace);
    QVERIFY(free && taken);
    QCOMPARE(free->name(), QString("Bar 1"));
    QCOMPARE(free->status(), QString("Free"));
    QCOMPARE(free->foot(), QString("2 seats"));
    QVERIFY(!free->occupied());
    // The bill as the sale prices it: three loaves at the catalogue's 2.50, whatever the lines
    // carry.
    QCOMPARE(taken->status(), mw::formatMoney(7.5));
    QCOMPARE(taken->foot(), QString("6 seats · Terrace"));
    QVERIFY(taken->occupied());
    QCOMPARE(free->size(), QSize(140, 90));
    // The API's order: tables without an area first.
    const auto tiles = d->findChildren<mw::TableTile*>();
    // findChildren() lists siblings in the order they were added to their parent, so the positions
    // stand for the order of the tiles.
    QCOMPARE(tiles.indexOf(free) < tiles.indexOf(taken), true);
}

// Tax on every bill and the service charge on a table's: the tile and the chip show what the
// sale will ask; a bill the backend cannot price as it stands (an option gone) shows its lines.
void TestTablesScreen::billsShowTheirTotalAsPriced() {
    // The rates are set before the bills are opened and the dialog loads, so they apply to the
    // totals it reads.
    env_->db().execute("UPDATE tenants SET default_tax_rate = 16");
    env_->setAppSettings(Json{{"sales.service_percent", "10"}});
    const std::int64_t window = addTable(*env_, "Window", 2, nullptr);
    const std::int64_t corner = addTable(*env_, "Corner", 2, nullptr);
    addTab(*env_, Json{{"table_id", window}, {"lines", {billLine("Bread", 2, 2.5)}}});
    Json goneOption = billLine("Bread", 1, 2.5);
    // No option has this id, so the bill can't be priced. Its tile falls back to 1 × 2.50, without
    // tax, service or the option's extra 1.
    goneOption["modifiers"] = Json::array({Json{{"id", 999999}, {"name", "Gone"}, {"price_delta", 1}}});
    addTab(*env_, Json{{"table_id", corner}, {"lines", {goneOption}}});
    const std::int64_t sam = addTab(*env_, Json{{"label", "Sam"}, {"lines", {billLine("Bread", 1, 2.5)}}});

    auto d = openLoaded();
    QVERIFY(d);
    QCOMPARE(tileOf(d.get(), window)->status(), mw::formatMoney(6.3));  // 5 + 0.80 tax + 0.50 service
    QCOMPARE(tileOf(d.get(), corner)->status(), mw::formatMoney(2.5));
    auto* chip = mwtest::child<QPushButton>(d.get(), ("tab_" + std::to_string(sam)).c_str());
    QVERIFY(chip);
    // The text holds invisible direction marks around its parts, which are removed before
    // comparing. Sam's bill has no table and so no service charge: 2.50 + 0.40 tax = 2.90.
    QCOMPARE(chip->text().remove(QChar(0x2066)).remove(QChar(0x2069)), "Sam · " + mw::formatMoney(2.9));
}

void TestTablesScreen::freeTableOpensADineInBill() {
    const std::int64_t table = addTable(*env_, "Window", 4, "Hall");
    // The handler is armed before pick() because pick() blocks; it then presses the tile from
    // within the dialog's own event loop.
    auto tap = mwtest::whenModal<mw::TablesScreen>([table](mw::TablesScreen* s) {
        QTRY_VERIFY(!s->state().loading);
        QTest::mouseClick(tileOf(s, table), Qt::LeftButton);
    });
    const Json bill = mw::TablesScreen::pick(nullptr);
    QVERIFY(tap.ran() && tap.failure().isEmpty());
    QVERIFY(bill.is_object());
    QCOMPARE(bill["table_id"], Json(table));
    QCOMPARE(bill["table_name"], Json("Window"));
    QCOMPARE(bill["order_type"], Json("dine_in"));
    QVERIFY(bill["lines"].is_array());
    // Read back from the backend, so the table must really be occupied by the very bill that
    // pick() returned.
    const Json tables = env_->call("GET", "/dining-tables")["data"];
    QCOMPARE(tables[0]["occupied"], Json(true));
    QCOMPARE(tables[0]["tab_id"], bill["id"]);
}

void TestTablesScreen::occupiedTableReturnsItsBill() {
    const std::int64_t table = addTable(*env_, "Corner", 4, nullptr);
    const std::int64_t tab = addTab(*env_, Json{{"table_id", table}, {"lines", {billLine("Soup", 1, 6)}}});
    auto d = openLoaded();
    QVERIFY(d);
    // Cleared after loading, so the counts below cover only what the presses ask for.
    env_->calls().counts.clear();
    // A second press while the bill is being fetched asks for nothing more.
    QTest::mouseClick(tileOf(d.get(), table), Qt::LeftButton);
    // The first press has already disabled the content, so this one is ignored and the helper just
    // waits for the first one's answer.
    pressAndWait(d.get(), tileOf(d.get(), table));
    QCOMPARE(env_->calls().count("GET", "/tabs/" + std::to_string(tab)), 1);
    // Taking up an existing bill must not open another.
    QCOMPARE(env_->calls().countMethod("POST"), 0);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(d->chosenTab()["id"], Json(tab));
    QCOMPARE(d->chosenTab()["lines"].size(), std::size_t(1));
    QCOMPARE(d->chosenTab()["lines"][0]["name"], Json("Soup"));
}

void TestTablesScreen::occupiedTableWithoutItsBillShowsZero() {
    // The bill was opened after the list of bills was read, or its total is unreadable.
    const std::int64_t late = addTable(*env_, "Late", 4, nullptr);
    const std::int64_t odd = addTable(*env_, "Odd", 4, nullptr);
    const std::int64_t lateTab = addTab(*env_, Json{{"table_id", late}, {"lines", {billLine("Tea", 1, 2)}}});
    addTab(*env_, Json{{"table_id", odd}, {"lines", {billLine("Tea", 1, 2)}}});
    // The hook sees each reply before the dialog does. It touches only the priced list, dropping
    // the late table's bill and taking both totals off the other, while the table list still calls
    // both tables occupied.
    env_->calls().rewrite = [lateTab](const std::string& key, Json& reply) {
        if (key != "GET /tabs?priced=1")
            return;
        Json kept = Json::array();
        // Each bill is copied, so erasing its totals leaves the reply untouched until the kept
        // list replaces it.
        for (Json tab : reply["data"]) {
            if (tab["id"] == Json(lateTab))
                continue;
            tab.erase("total");
            tab.erase("priced_total");
            kept.push_back(tab);
        }
        reply["data"] = kept;
    };
    auto d = openLoaded();
    env_->calls().rewrite = nullptr;
    QVERIFY(d);
    QCOMPARE(tileOf(d.get(), late)->status(), mw::formatMoney(0));
    QCOMPARE(tileOf(d.get(), odd)->status(), mw::formatMoney(0));
    // Being occupied comes from the table list, so a missing bill must not make the table look
    // free.
    QVERIFY(tileOf(d.get(), late)->occupied());
}

void TestTablesScreen::newBillsAreNumberedTogether_data() {
    QTest::addColumn<QStringList>("open");  // order types of the open bills without a table
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("orderType");
    // Three bills without a table are open, so the next is 3 + 1 = 4. Counting takeaways alone
    // would give 3.
    QTest::newRow("two takeaway, one delivery")
        << QStringList{"takeaway", "takeaway", "delivery"} << "newTakeaway"
        << "Takeaway #4"
        << "takeaway";
    // The one open takeaway moves the first delivery on to number 2, as both types share a single
    // count.
    QTest::newRow("one takeaway, new delivery") << QStringList{"takeaway"} << "newDelivery"
                                                << "Delivery #2"
                                                << "delivery";
    // The only open bill sits on a table, so the count is 0 and numbering starts at 1.
    QTest::newRow("table bills are not counted") << QStringList{"dine_in"} << "newDelivery"
                                                 << "Delivery #1"
                                                 << "delivery";
}

void TestTablesScreen::newBillsAreNumberedTogether() {
    QFETCH(QStringList, open);
    QFETCH(QString, button);
    QFETCH(QString, label);
    QFETCH(QString, orderType);
    for (const QString& type : open) {
        // A dine-in bill needs a table to belong to, so one is added for it; the other types are
        // opened with only their order type.
        if (type == "dine_in")
            addTab(*env_, Json{{"table_id", addTable(*env_, "T", 4, nullptr)}});
        else
            addTab(*env_, Json{{"order_type", type.toStdString()}});
    }
    auto d = openLoaded();
    QVERIFY(d);
    pressAndWait(d.get(), d->findChild<QPushButton*>(button));
    // Checked before the result, so that a refused call shows its message in the test output.
    QCOMPARE(errorShown(d.get()), QString());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(d->chosenTab()["label"].get<std::string>()), label);
    QCOMPARE(QString::fromStdString(d->chosenTab()["order_type"].get<std::string>()), orderType);
    QCOMPARE(env_->call("GET", "/tabs")["data"].size(), std::size_t(open.size() + 1));
}

void TestTablesScreen::takeawayChipResumesItsBill() {
    const std::int64_t table = addTable(*env_, "Patio", 4, nullptr);
    // This bill has a table and must get no chip, which the exact list of texts below proves.
    addTab(*env_, Json{{"table_id", table}});
    const std::int64_t named = addTab(*env_, Json{{"label", "Sara"}, {"lines", {billLine("Wrap", 3, 2.5)}}});
    const std::int64_t unnamed = addTab(*env_, Json{{"order_type", "delivery"}});
    auto d = openLoaded();
    QVERIFY(d);
    // One chip per bill without a table, the most recently changed first, then the two buttons.
    auto* chipsBox = mwtest::child<QWidget>(d.get(), "takeawayChips");
    QStringList texts;
    // Only direct children are taken, in the order they were added, so the texts also check the
    // order of the chips.
    for (auto* b : chipsBox->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        texts << b->text();
    // The delivery was opened last, so it comes first; having no label, it reads "Open bill", and
    // having no lines, it shows zero. Sara's is 3 × 2.50 = 7.50.
    QCOMPARE(texts, (QStringList{"Open bill · " + mw::formatMoney(0), "Sara · " + mw::formatMoney(7.5),
                                 "New takeaway", "New delivery"}));
    QVERIFY(mwtest::child<QPushButton>(d.get(), ("tab_" + std::to_string(unnamed)).c_str()));

    pressAndWait(d.get(), mwtest::child<QPushButton>(d.get(), ("tab_" + std::to_string(named)).c_str()));
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(d->chosenTab()["id"], Json(named));
    QCOMPARE(d->chosenTab()["lines"][0]["name"], Json("Wrap"));
}

void TestTablesScreen::tableTakenMeanwhileKeepsTheDialogOpen() {
    const std::int64_t table = addTable(*env_, "Booth", 4, nullptr);
    auto d = openLoaded();
    QVERIFY(d);
    QVERIFY(!tileOf(d.get(), table)->occupied());
    // Opened after the lists were loaded, so the dialog still takes the table for free and tries
    // to open a bill that the backend refuses.
    const std::int64_t other = addTab(*env_, Json{{"table_id", table}});  // another till was quicker
    pressAndWait(d.get(), tileOf(d.get(), table));
    QVERIFY(d->isVisible());
    QVERIFY(d->chosenTab().is_null());
    QCOMPARE(errorShown(d.get()), QString("That table already has an open bill."));
    // Nothing was opened, the lists were not read again, and the tile still reads as it did.
    const Json tabs = env_->call("GET", "/tabs")["data"];
    QCOMPARE(tabs.size(), std::size_t(1));
    QCOMPARE(tabs[0]["id"], Json(other));
    QVERIFY(!tileOf(d.get(), table)->occupied());

    // A later failure replaces the text; the dialog still works afterwards.
    env_->calls().failing = {"POST /tabs"};
    pressAndWait(d.get(), mwtest::child<QPushButton>(d.get(), "newDelivery"));
    QCOMPARE(errorShown(d.get()), QString("connection lost"));
    env_->calls().failing.clear();
    pressAndWait(d.get(), mwtest::child<QPushButton>(d.get(), "newDelivery"));
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // Still number 1: the open bill belongs to a table, and the failed attempt used up no number.
    QCOMPARE(d->chosenTab()["label"], Json("Delivery #1"));
}

void TestTablesScreen::failedLoadShowsTheErrorAndRetryLoads() {
    const std::int64_t table = addTable(*env_, "Hidden", 4, nullptr);
    // This entry also fails the request with ?priced=1, so one of the two lists arrives and the
    // other doesn't.
    env_->calls().failing = {"GET /tabs"};
    auto d = openLoaded();
    QVERIFY(d);
    auto* message = mwtest::child<QLabel>(d.get(), "errorRetryMessage");
    QVERIFY(message);
    QTRY_VERIFY(message->isVisible());
    QCOMPARE(message->text(), QString("Could not load the tables.\nconnection lost"));
    // The tables that did arrive are not shown without their bills, nor is the failure passed
    // off as a shop without tables; no new bill is offered on lists that did not load.
    QVERIFY(d->findChildren<mw::TableTile*>().isEmpty());
    QVERIFY(!mwtest::child<QLabel>(d.get(), "tablesEmpty"));
    QVERIFY(!mwtest::child<QPushButton>(d.get(), "newTakeaway"));

    env_->calls().failing.clear();
    // The first load made calls too; clearing them makes the counts below those of the retry.
    env_->calls().counts.clear();
    mwtest::click(d.get(), "errorRetryButton");
    QTRY_VERIFY(!d->state().loading);
    // The retry asks for both lists again, although the tables had arrived the first time, so
    // tables and bills are read afresh together.
    QCOMPARE(env_->calls().count("GET", "/dining-tables"), 1);
    QCOMPARE(env_->calls().count("GET", "/tabs?priced=1"), 1);
    QVERIFY(tileOf(d.get(), table));
    QTRY_VERIFY(tileOf(d.get(), table)->isVisible());
    QVERIFY(mwtest::child<QPushButton>(d.get(), "newTakeaway")->isVisible());
    // The error page must be gone from the tree, not just hidden behind the tiles.
    QVERIFY(!mwtest::child<QLabel>(d.get(), "errorRetryMessage"));
    QCOMPARE(errorShown(d.get()), QString());
    // The lists work as on a first load.
    pressAndWait(d.get(), tileOf(d.get(), table));
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(d->chosenTab()["table_id"], Json(table));
}

void TestTablesScreen::replyAfterCloseIsIgnored() {
    const std::int64_t table = addTable(*env_, "Quick", 4, nullptr);
    // Closed while the bill was being opened: no bill comes back, no error is shown.
    {
        auto d = openLoaded();
        QVERIFY(d);
        mw::TablesScreen* raw = d.get();
        // The hook runs when the POST has been answered but the dialog hasn't seen it, so the
        // dialog closes with the call still open. The bill stays open in the backend, and the
        // second part below builds on that.
        env_->calls().rewrite = [raw](const std::string& key, Json&) {
            if (key == "POST /tabs")
                raw->reject();
        };
        pressAndWait(raw, tileOf(raw, table));
        env_->calls().rewrite = nullptr;
        QCOMPARE(d->result(), int(QDialog::Rejected));
        // The reply that comes after the close carries a bill, but a rejected dialog must not take
        // it as chosen.
        QVERIFY(d->chosenTab().is_null());
        QCOMPARE(errorShown(d.get()), QString());
    }
    // Gone altogether while a failing call ran: nothing touches it afterwards.
    {
        auto d = openLoaded();
        QVERIFY(d);
        // The hook deletes the dialog itself, so the smart pointer has to give it up first or it
        // would be deleted twice.
        mw::TablesScreen* raw = d.release();
        bool deleted = false;
        env_->calls().rewrite = [raw, &deleted](const std::string& key, Json&) {
            // A prefix test: it matches the fetch of a single bill, such as GET /tabs/7, but not
            // the list at GET /tabs?priced=1.
            if (key.rfind("GET /tabs/", 0) == 0) {
                delete raw;
                deleted = true;
                // Thrown after the delete, so the failure is reported for a dialog that no longer
                // exists.
                throw std::runtime_error("late failure");
            }
        };
        // The only table is occupied by the bill left from the first part, so this fetches that
        // bill instead of opening one, which is the call the hook waits for.
        raw->openTableTab(raw->state().diningTables.at(0));
        QVERIFY(QTest::qWaitFor([&deleted] { return deleted; }, 5000));
        // Gives the late failure time to be delivered through the event loop; code that touched
        // the deleted dialog would do so here.
        QTest::qWait(20);
        env_->calls().rewrite = nullptr;
    }
}

void TestTablesScreen::namesCountTheirNumbers_data() {
    // In each row the first name must come before the second.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // Compared as plain text, "Table 10" would come first, because 1 sorts before 2.
    QTest::newRow("numbers by value") << "Table 2"
                                      << "Table 10";
    QTest::newRow("case aside") << "table 2"
                                << "Table 10";
    QTest::newRow("letters before the number") << "Bar 10"
                                               << "Table 2";
    QTest::newRow("after the number") << "A10a"
                                      << "A10b";
    // The zeros don't count towards the value, so this compares 7 with 8.
    QTest::newRow("leading zeros") << "T 007"
                                   << "T 8";
    // Both numbers are 2, so the zeros settle it. Without such a rule, two different names would
    // compare as equal.
    QTest::newRow("same number, zeros first") << "T 02"
                                              << "T 2";
    QTest::newRow("longer name") << "Table"
                                 << "Table 1";
    // The numbers have 20 and 21 digits and neither fits in 64 bits, so the comparison can't rest
    // on converting them to integers.
    QTest::newRow("numbers past 64 bits") << "Room 99999999999999999999"
                                          << "Room 100000000000000000000";
    // These are 9 and 10 in Urdu digits, so digits outside ASCII must count by value too.
    QTest::newRow("Urdu digits") << QString::fromUtf8("میز ۹") << QString::fromUtf8("میز ۱۰");
}

void TestTablesScreen::namesCountTheirNumbers() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(mw::compareNaturally(first, second) < 0);
    // Compared both ways round, since a sort needs the two answers to agree, and then with itself,
    // which must give zero.
    QVERIFY(mw::compareNaturally(second, first) > 0);
    QCOMPARE(mw::compareNaturally(first, first), 0);
}

void TestTablesScreen::tablesShowInTheOrderTheyAreCounted() {
    // Added out of order and with one name in lower case, so neither the order of creation nor a
    // plain text sort gives the expected list.
    for (const char* name : {"Table 10", "Table 2", "Patio 12", "Table 1", "table 3", "Patio 9"})
        addTable(*env_, name, 4, QString::fromLatin1(name).startsWith("Patio") ? Json("Patio") : Json());
    auto d = openLoaded();
    QVERIFY(d);
    QStringList shown;
    for (const mw::TableTile* tile : d->findChildren<mw::TableTile*>())
        shown << tile->name();
    // Tables without an area first, as the API gives them.
    QCOMPARE(shown, (QStringList{"Table 1", "Table 2", "table 3", "Table 10", "Patio 9", "Patio 12"}));
}

MIRROWEN_QTEST_MAIN(TestTablesScreen)
#include "tst_TablesScreen.moc"
