// The low stock list against the real backend: one order per supplier in the order suppliers
// are first met, a row's own supplier before the default one, what unticked, cleared and
// removed-supplier rows do, nothing to order, and a refusal that stops the remaining orders.
#include "screens/backoffice/purchasing/PurchasingTestSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/records/RecordJson.h"
#include "app/widgets/feedback/SnackBar.h"
#include "core/values/NumberText.h"
#include "i18n/MoneyFormat.h"
#include "screens/backoffice/purchasing/LowStockDialog.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreen.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreenState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using mw::Json;

namespace {

void lowStockSetLevel(mwtest::ScreenTestEnv& env, const std::string& product, double level) {
    env.call("PUT", "/products/" + std::to_string(env.shop().products.at(product)) + "/settings",
             Json{{"reorder_level", level}});
}

Json lowStockRow(int variant, std::optional<int> supplier, double suggested = 5, double cost = 1) {
    Json row{{"variant_id", variant}, {"product", "P" + std::to_string(variant)}, {"suggested", suggested}};
    if (supplier) {
        row["supplier_id"] = *supplier;
        row["supplier"] = "S" + std::to_string(*supplier);
        row["unit_cost"] = cost;
    }
    return row;
}

// "supplier: variant x quantity, ..." per order body.
QStringList lowStockDescribed(const std::vector<Json>& orders) {
    QStringList out;
    for (const Json& order : orders) {
        QStringList lines;
        for (const Json& line : order["lines"])
            lines << QString::number(line["product_variant_id"].get<int>()) + "x" +
                         QString::fromStdString(mw::realText(line["quantity_ordered"].get<double>())) + "@" +
                         QString::fromStdString(mw::realText(line["unit_cost"].get<double>()));
        out << QString::number(order["supplier_id"].get<int>()) + ": " + lines.join(", ");
    }
    return out;
}

// The newest orders as "supplier name: product x quantity @ cost, ...", newest first.
QStringList lowStockStored(mwtest::ScreenTestEnv& env, std::size_t count) {
    QStringList out;
    const Json orders = env.call("GET", "/purchase-orders")["data"];
    for (std::size_t i = 0; i < count && i < orders.size(); ++i) {
        QStringList lines;
        for (const Json& line : orders[i]["lines"])
            lines << QString::fromStdString(line["product_variant"]["product"]["name"].get<std::string>()) +
                         " x" + QString::fromStdString(mw::RecordJson::looseText(line, "quantity_ordered")) +
                         " @" + QString::fromStdString(mw::RecordJson::looseText(line, "unit_cost"));
        out << QString::fromStdString(orders[i]["supplier"]["name"].get<std::string>()) + ": " +
                   lines.join(", ");
    }
    return out;
}

mw::SupplierRow lowStockSupplier(int id, const char* name) {
    mw::SupplierRow row;
    row.id = id;
    row.name = name;
    return row;
}

QString lowStockMark() {
    return mw::MoneyFormat::current().decimalSeparator;
}

}  // namespace

class LowStockListTest : public QObject {
    Q_OBJECT

  private slots:
    void ordersGroupedBySupplier();
    void ordersMadeFromTheDialog();
    void nothingToOrderAndRefusals();
    void stockFiguresInTheShopsNumberFormat();
};

void LowStockListTest::ordersGroupedBySupplier() {
    mwtest::ScreenTestEnv env;  // the shop's decimal lowStockMark
    env.signInAs("owner");
    const std::vector<mw::SupplierRow> suppliers{lowStockSupplier(1, "A"), lowStockSupplier(2, "B"),
                                                 lowStockSupplier(3, "C")};
    const Json rows = Json::array({lowStockRow(10, 1), lowStockRow(11, 2), lowStockRow(12, 1),
                                   lowStockRow(13, std::nullopt), lowStockRow(14, 1, 7.9)});
    Json rowsWithCosts = rows;
    rowsWithCosts[3]["order_cost"] = 0.7;  // never ordered: its cost price
    rowsWithCosts[4]["order_cost"] = 2.5;  // the route's cost stands before the last line's
    rowsWithCosts[4]["to_order"] = 3;      // and what is left once the open orders are counted
    std::map<std::int64_t, mw::ReorderChoice> choices;
    for (const Json& row : rowsWithCosts)
        choices[row["variant_id"].get<int>()] = {true, mw::PurchaseOrdersScreenState::suggestedText(row),
                                                 mw::PurchaseOrdersScreenState::orderCostText(row)};
    QCOMPARE(choices[14].quantity, QString("3"));
    QCOMPARE(choices[10].unitCost, "1" + lowStockMark() + "00");
    QCOMPARE(choices[14].unitCost, "2" + lowStockMark() + "50");

    // A, B, A, never ordered, A with A as the default: two orders, A's lines in route order.
    QCOMPARE(lowStockDescribed(mw::PurchaseOrdersScreenState::lowStockOrders(rows, choices, 1, suppliers)),
             (QStringList{"1: 10x5.0@1.0, 12x5.0@1.0, 13x5.0@0.7, 14x3.0@2.5", "2: 11x5.0@1.0"}));
    // The default only decides for the row that was never ordered.
    QCOMPARE(lowStockDescribed(mw::PurchaseOrdersScreenState::lowStockOrders(rows, choices, 3, suppliers)),
             (QStringList{"1: 10x5.0@1.0, 12x5.0@1.0, 14x3.0@2.5", "2: 11x5.0@1.0", "3: 13x5.0@0.7"}));
    // No default supplier: the never-ordered row is dropped.
    QCOMPARE(lowStockDescribed(
                 mw::PurchaseOrdersScreenState::lowStockOrders(rows, choices, std::nullopt, suppliers)),
             (QStringList{"1: 10x5.0@1.0, 12x5.0@1.0, 14x3.0@2.5", "2: 11x5.0@1.0"}));
    QVERIFY(!mw::PurchaseOrdersScreenState::unreadableCost(rows, choices, 1, suppliers));

    // A cost that does not read as 0 or more names its product, and its row is never ordered
    // at a made-up cost; one typed in either mark, or 0 typed on purpose, is taken as it is.
    const std::pair<QString, std::optional<double>> costs[] = {{"", std::nullopt},
                                                               {"lots", std::nullopt},
                                                               {"-1", std::nullopt},
                                                               {"0", 0.0},
                                                               {"3" + lowStockMark() + "25", 3.25},
                                                               {"3.25", 3.25}};
    for (const auto& [typed, read] : costs) {
        std::map<std::int64_t, mw::ReorderChoice> one{{13, {true, "2", typed}}};
        const std::optional<QString> named =
            mw::PurchaseOrdersScreenState::unreadableCost(rows, one, 1, suppliers);
        const std::vector<Json> made = mw::PurchaseOrdersScreenState::lowStockOrders(rows, one, 1, suppliers);
        QVERIFY2(named.has_value() == !read.has_value(), qPrintable(typed));
        if (named)
            QCOMPARE(*named, QString("P13"));
        QCOMPARE(
            lowStockDescribed(made),
            read ? QStringList{"1: 13x2.0@" + QString::fromStdString(mw::realText(*read))} : QStringList{});
    }
    // A row that is not ordered is not asked for a cost.
    QVERIFY(!mw::PurchaseOrdersScreenState::unreadableCost(
        rows, {{13, {false, "2", ""}}, {11, {true, "", ""}}}, 1, suppliers));

    // Unticked, cleared, zero and unreadable rows are dropped; a typed quantity in either mark.
    choices[10].ticked = false;
    choices[11].quantity.clear();
    choices[12].quantity = "0";
    choices[13].quantity = "lots";
    choices[14].quantity = "2" + lowStockMark() + "5";
    QCOMPARE(lowStockDescribed(mw::PurchaseOrdersScreenState::lowStockOrders(rows, choices, 1, suppliers)),
             (QStringList{"1: 14x2.5@2.5"}));

    // A row last bought from a supplier that was removed is not offered, whatever its tick.
    const std::vector<mw::SupplierRow> withoutA{lowStockSupplier(2, "B"), lowStockSupplier(3, "C")};
    QVERIFY(!mw::PurchaseOrdersScreenState::reorderRowOffered(rows[0], withoutA));
    QVERIFY(mw::PurchaseOrdersScreenState::reorderRowOffered(rows[3], withoutA));
    for (auto& [variant, choice] : choices)
        choice = {true, "1", "1"};
    QCOMPARE(lowStockDescribed(mw::PurchaseOrdersScreenState::lowStockOrders(rows, choices, 3, withoutA)),
             (QStringList{"2: 11x1.0@1.0", "3: 13x1.0@1.0"}));
    // No supplier at all: nothing can be ordered.
    QVERIFY(mw::PurchaseOrdersScreenState::lowStockOrders(rows, choices, std::nullopt, {}).empty());
}

void LowStockListTest::ordersMadeFromTheDialog() {
    mwtest::ScreenTestEnv env({.modules = {"reorder"}});
    const std::int64_t alpha = mwtest::addSupplier(env, "Alpha Foods");
    const std::int64_t bravo = mwtest::addSupplier(env, "Bravo Supply");
    // In the route's order (on hand over reorder level): Orange Juice 0/10 (Alpha), Phone
    // Charger 5/20 (Bravo), Cheddar 12/24 (Alpha), Croissant 3/5 (never ordered, cost price
    // 0.70), Bread Loaf 40/50 (Alpha). One of each is on order already.
    lowStockSetLevel(env, "Orange Juice", 10);
    lowStockSetLevel(env, "Phone Charger", 20);
    lowStockSetLevel(env, "Cheddar 200g", 24);
    lowStockSetLevel(env, "Bread Loaf", 50);
    mwtest::addOrder(env, alpha,
                     {{"Orange Juice", 1, 0.9}, {"Cheddar 200g", 1, 2.5}, {"Bread Loaf", 1, 0.8}});
    mwtest::addOrder(env, bravo, {{"Phone Charger", 1, 6}});
    env.signInAs("owner");
    mw::PurchaseOrdersScreen screen;
    QVERIFY(mwtest::showOrdersPage(screen));
    const QString mark = lowStockMark();
    const auto fieldOf = [&env](QDialog* d, const char* stem, const char* product) {
        auto* edit = d->findChild<QLineEdit*>(stem + QString::number(env.shop().variants.at(product)));
        if (!edit)
            throw std::runtime_error(std::string("no field ") + stem + product);
        return edit;
    };

    QStringList products, details, quantities, costs;
    bool hasDefault = false;
    QString refusal, refusalCut;
    bool stayedOpen = false;
    auto list = mwtest::whenModal<QDialog>([&](QDialog* d) {
        for (auto* label : d->findChildren<QLabel*>()) {
            if (label->objectName().startsWith("lowStockProduct_"))
                products << label->text();
            if (label->objectName().startsWith("lowStockDetail_"))
                details << label->text();
        }
        for (auto* edit : d->findChildren<QLineEdit*>()) {
            if (edit->objectName().startsWith("lowStockQty_"))
                quantities << edit->text();
            if (edit->objectName().startsWith("lowStockCost_"))
                costs << edit->text();
        }
        auto* box = mwtest::child<QComboBox>(d, "lowStockSupplier");
        hasDefault = box && box->currentText() == "Alpha Foods";
        QLineEdit* croissant = fieldOf(d, "lowStockQty_", "Croissant");
        croissant->clear();
        QTest::keyClicks(croissant, "7" + mark + "5");
        // A cost left empty is asked for instead of being ordered at 0.
        QLineEdit* cheddarCost = fieldOf(d, "lowStockCost_", "Cheddar 200g");
        cheddarCost->clear();
        mwtest::click(d, "lowStock_ok");
        auto* error = mwtest::child<QLabel>(d, "lowStockError");
        refusal = error->text();
        refusalCut = mwtest::whyNotShownWhole(error);
        stayedOpen = d->isVisible();
        QTest::keyClicks(cheddarCost, "2" + mark + "75");
        mwtest::click(d, "lowStock_ok");
    });
    mwtest::click(&screen, "lowStockButton");
    QTRY_VERIFY(list.ran());
    QVERIFY2(list.failure().isEmpty(), qPrintable(list.failure()));
    QCOMPARE(products,
             (QStringList{"Orange Juice", "Phone Charger", "Cheddar 200g", "Croissant", "Bread Loaf"}));
    QCOMPARE(details[0], QString("On Hand: 0 / 10  ·  On order: 1  ·  Alpha Foods"));
    QCOMPARE(details[3], QString("On Hand: 3 / 5  ·  no supplier yet"));
    // Twice the level less what is on hand and on order.
    QCOMPARE(quantities, (QStringList{"19", "34", "35", "7", "59"}));
    // The last cost paid, else the cost price, in the shop's own decimal mark.
    QCOMPARE(costs, (QStringList{"0" + mark + "90", "6" + mark + "00", "2" + mark + "50", "0" + mark + "70",
                                 "0" + mark + "80"}));
    QVERIFY(hasDefault);
    QVERIFY(stayedOpen);
    QCOMPARE(refusal, QString("Enter a unit cost of 0 or more for Cheddar 200g."));
    QVERIFY2(refusalCut.isEmpty(), qPrintable(refusalCut));

    QVERIFY(mwtest::waitSnack(&screen, "Created 2 purchase order(s)."));
    QCOMPARE(env.calls().count("POST", "/purchase-orders"), 2);
    QCOMPARE(
        lowStockStored(env, 2),
        (QStringList{
            "Bravo Supply: Phone Charger x34.000 @6.00",
            "Alpha Foods: Orange Juice x19.000 @0.90, Cheddar 200g x35.000 @2.75, Croissant x7.500 @0.70, "
            "Bread Loaf x59.000 @0.80"}));
    QTRY_VERIFY(screen.state().orders.size() == 4);

    // Pressed again, the list proposes nothing: every item is on order now.
    QStringList again;
    auto second = mwtest::whenModal<QDialog>([&](QDialog* d) {
        for (auto* edit : d->findChildren<QLineEdit*>())
            if (edit->objectName().startsWith("lowStockQty_"))
                again << edit->text();
        mwtest::click(d, "lowStock_ok");
    });
    const int loads = env.calls().count("GET", "/purchase-orders");
    mwtest::click(&screen, "lowStockButton");
    QTRY_VERIFY(second.ran());
    QVERIFY2(second.failure().isEmpty(), qPrintable(second.failure()));
    QCOMPARE(again, (QStringList{"0", "0", "0", "0", "0"}));
    QTRY_COMPARE(env.calls().count("GET", "/purchase-orders"), loads + 1);
    QCOMPARE(env.calls().count("POST", "/purchase-orders"), 2);
}

void LowStockListTest::nothingToOrderAndRefusals() {
    mwtest::ScreenTestEnv env({.modules = {"reorder"}});
    const std::int64_t alpha = mwtest::addSupplier(env, "Alpha Foods");
    const std::int64_t bravo = mwtest::addSupplier(env, "Bravo Supply");
    const std::int64_t gone = mwtest::addSupplier(env, "Closed Down Ltd");
    mwtest::addSupplier(env, "Delta Traders");
    mwtest::addOrder(env, alpha, {{"Orange Juice", 1, 1}});
    env.signInAs("owner");
    mw::PurchaseOrdersScreen screen;
    QVERIFY(mwtest::showOrdersPage(screen));

    // Orange Juice (Alpha), Phone Charger (Bravo), Cheddar (Closed Down, since removed),
    // Bread Loaf (never ordered).
    lowStockSetLevel(env, "Orange Juice", 10);
    lowStockSetLevel(env, "Phone Charger", 20);
    lowStockSetLevel(env, "Cheddar 200g", 24);
    lowStockSetLevel(env, "Bread Loaf", 50);
    mwtest::addOrder(env, bravo, {{"Phone Charger", 1, 1}});
    mwtest::addOrder(env, gone, {{"Cheddar 200g", 1, 1}});
    env.call("DELETE", "/suppliers/" + std::to_string(gone));
    const int before = static_cast<int>(env.call("GET", "/purchase-orders")["data"].size());
    const QString cheddar = QString::number(env.shop().variants.at("Cheddar 200g"));

    // Every row unticked: nothing is posted, the page loads again, nothing is said.
    const int loads = env.calls().count("GET", "/purchase-orders");
    bool removedOffered = true;
    auto unticked = mwtest::whenModal<QDialog>([&](QDialog* d) {
        auto* tick = d->findChild<QCheckBox*>("lowStockTick_" + cheddar);
        removedOffered = tick->isEnabled() || tick->isChecked();
        for (auto* box : d->findChildren<QCheckBox*>())
            box->setChecked(false);
        mwtest::click(d, "lowStock_ok");
    });
    mwtest::click(&screen, "lowStockButton");
    QTRY_VERIFY2(unticked.ran(), qPrintable(mwtest::snackText(&screen)));
    QVERIFY2(unticked.failure().isEmpty(), qPrintable(unticked.failure()));
    QVERIFY(!removedOffered);
    QTRY_COMPARE(env.calls().count("GET", "/purchase-orders"), loads + 1);
    QVERIFY(mwtest::pageSettled(screen));
    QCOMPARE(env.calls().count("POST", "/purchase-orders"), 0);
    QVERIFY(mwtest::snackText(&screen).isEmpty());
    QCOMPARE(mw::SnackBar::of(&screen).queued(), 0);

    // Three suppliers' orders (Alpha, Bravo, Delta as the default for the bread); the second
    // is refused: the first stays made, the third is not sent, the refusal shows alone.
    auto refused = mwtest::whenModal<QDialog>([&](QDialog* d) {
        auto* box = mwtest::child<QComboBox>(d, "lowStockSupplier");
        const int closed = box->findText("Closed Down Ltd");
        if (closed >= 0)
            throw std::runtime_error("a removed supplier is offered");
        box->setCurrentIndex(box->findText("Delta Traders"));
        emit box->activated(box->currentIndex());
        auto* charger = d->findChild<QLineEdit*>("lowStockQty_" +
                                                 QString::number(env.shop().variants.at("Phone Charger")));
        charger->setText("5000000000000");
        auto* bread =
            d->findChild<QLineEdit*>("lowStockQty_" + QString::number(env.shop().variants.at("Bread Loaf")));
        bread->setText("1");
        mwtest::click(d, "lowStock_ok");
    });
    mwtest::click(&screen, "lowStockButton");
    QTRY_VERIFY(refused.ran());
    QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
    QTRY_COMPARE(env.calls().count("POST", "/purchase-orders"), 2);
    QTRY_VERIFY(!mwtest::snackText(&screen).isEmpty());
    const QString message = mwtest::snackText(&screen);
    QVERIFY2(!message.contains("Created") && !message.startsWith("Failed"), qPrintable(message));
    QTest::qWait(50);
    QCOMPARE(env.calls().count("POST", "/purchase-orders"), 2);
    const Json orders = env.call("GET", "/purchase-orders")["data"];
    QCOMPARE(static_cast<int>(orders.size()), before + 1);
    QCOMPARE(orders[0]["supplier"]["name"].get<std::string>(), std::string("Alpha Foods"));
    QCOMPARE(orders[0]["lines"].size(), std::size_t(1));
    // The order that was made shows in the list.
    QTRY_VERIFY(static_cast<int>(screen.state().orders.size()) == before + 1);

    // Nothing at or below its level: a message and no dialog.
    for (const char* product : {"Orange Juice", "Phone Charger", "Cheddar 200g", "Bread Loaf", "Croissant"})
        lowStockSetLevel(env, product, 0);
    auto none = mwtest::rejectNextModal(500);
    mwtest::click(&screen, "lowStockButton");
    QVERIFY(mwtest::waitSnack(&screen, "Nothing is below its reorder level.", 9000));
    QTest::qWait(550);
    QVERIFY(!none.ran());
}

// What is on hand, the level and what is on order read in the shop's decimal mark and grouping.
void LowStockListTest::stockFiguresInTheShopsNumberFormat() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    Json row = lowStockRow(10, 1);
    row["on_hand"] = 1.5;
    row["reorder_level"] = 1234.25;
    row["on_order"] = 2;
    mw::LowStockDialog dialog(Json::array({row}), {lowStockSupplier(1, "A")});
    const QString shown = mwtest::child<QLabel>(&dialog, "lowStockDetail_10")->text();
    QCOMPARE(shown, env.commaDecimal() ? QString("On Hand: 1,5 / 1.234,25  ·  On order: 2  ·  S1")
                                       : QString("On Hand: 1.5 / 1,234.25  ·  On order: 2  ·  S1"));
}

MIRROWEN_QTEST_MAIN(LowStockListTest)
#include "tst_LowStockList.moc"
