// The purchase orders page through its widgets against the real backend: how orders and
// suppliers read (defaults and what fails a load), the page's three states with Retry, the
// cards' status and "Receive" button, and the low stock button following the feature switch.
#include "screens/backoffice/purchasing/PurchasingTestSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/kit/ListPage.h"
#include "app/theme/Tone.h"
#include "i18n/MoneyFormat.h"
#include "screens/backoffice/purchasing/PurchaseOrderCardDelegate.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreen.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <stdexcept>

using mw::Json;

namespace {

// Figures come both as text and as numbers, "4.000" ordered beside 1.5 received, so reading this
// order covers both forms. Its one line has 4 - 1.5 = 2.5 outstanding, the value most rows below
// expect.
Json sampleOrderJson() {
    return Json{
        {"id", 7},
        {"po_number", "PO-0007"},
        {"status", "ordered"},
        {"subtotal", "12.50"},
        {"supplier", Json{{"id", 1}, {"name", "Fresh Farms"}}},
        {"lines", Json::array({Json{{"id", 70},
                                    {"product_variant_id", 3},
                                    {"quantity_ordered", "4.000"},
                                    {"quantity_received", 1.5},
                                    {"unit_cost", "2.00"},
                                    {"product_variant", Json{{"product", Json{{"name", "Flour"}}}}}}})}};
}

}  // namespace

class PurchaseOrdersScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void ordersRead_data();
    void ordersRead();
    void supplierContactsMayBeEmpty();
    void threeStatesWithRetry();
    void cardsShowStatusAndReceive();
    void lowStockButtonFollowsTheFeature();
};

// Each row names one change to the sample order, which ordersRead looks up by that text. Rows that
// must not read leave the other columns blank, as the test returns before it uses them.
void PurchaseOrdersScreenTest::ordersRead_data() {
    QTest::addColumn<QString>("change");  // what is done to the sample order
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<QString>("product");
    QTest::addColumn<double>("outstanding");
    QTest::newRow("as sent") << "" << true << "Fresh Farms" << 12.5 << "Flour" << 2.5;
    QTest::newRow("no supplier") << "supplier null" << true << "Unknown supplier" << 12.5 << "Flour" << 2.5;
    // An amount that cannot be read becomes 0 and the order still loads, unlike a bad id or
    // status, which refuses the whole reply.
    QTest::newRow("subtotal not a number")
        << "subtotal text" << true << "Fresh Farms" << 0.0 << "Flour" << 2.5;
    // The text "1e999" has the form of a number but is too large for a double. It must read as 0,
    // not as infinity.
    QTest::newRow("subtotal infinite text")
        << "subtotal inf" << true << "Fresh Farms" << 0.0 << "Flour" << 2.5;
    QTest::newRow("no product") << "variant null" << true << "Fresh Farms" << 12.5 << "Unknown" << 2.5;
    // One quantity is missing and the other is "n/a". Both read as 0, so 0 - 0 leaves nothing
    // outstanding.
    QTest::newRow("no quantities") << "quantities gone" << true << "Fresh Farms" << 12.5 << "Flour" << 0.0;
    // An empty product name stands for an order without lines; ordersRead branches on it.
    QTest::newRow("no lines") << "lines gone" << true << "Fresh Farms" << 12.5 << "" << 0.0;
    // Ids are held to a stricter rule than amounts: "7" as text is refused, while "12.50" as text
    // is a good subtotal.
    QTest::newRow("id as text") << "id text" << false << "" << 0.0 << "" << 0.0;
    QTest::newRow("number missing") << "number gone" << false << "" << 0.0 << "" << 0.0;
    QTest::newRow("status a number") << "status number" << false << "" << 0.0 << "" << 0.0;
    // The product itself may be null and gets a default name, but a line without its variant id is
    // not accepted.
    QTest::newRow("line without variant id") << "variant id null" << false << "" << 0.0 << "" << 0.0;
}

void PurchaseOrdersScreenTest::ordersRead() {
    QFETCH(QString, change);
    QFETCH(bool, reads);
    Json order = sampleOrderJson();
    // Refers into order, so a change made through it is seen when order is copied into the reply
    // below. Once "lines gone" has erased the array the reference is dead; the branches exclude
    // one another, so it is not used after that.
    Json& line = order["lines"][0];
    if (change == "supplier null")
        order["supplier"] = nullptr;
    else if (change == "subtotal text")
        order["subtotal"] = "lots";
    else if (change == "subtotal inf")
        order["subtotal"] = "1e999";
    else if (change == "variant null")
        line["product_variant"] = nullptr;
    else if (change == "quantities gone")
        line.erase("quantity_ordered"), line["quantity_received"] = "n/a";
    else if (change == "lines gone")
        order.erase("lines");
    else if (change == "id text")
        order["id"] = "7";
    else if (change == "number gone")
        order.erase("po_number");
    else if (change == "status number")
        order["status"] = 2;
    else if (change == "variant id null")
        line["product_variant_id"] = nullptr;

    // The state is used on its own, with no window and no backend, so a failure here points at the
    // reading of the reply.
    mw::PurchaseOrdersScreenState state;
    if (!reads) {
        // The exception leaves take itself: one unreadable order refuses the reply instead of
        // being left out of the list.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, state.take(Json{{"data", Json::array({order})}}));
        return;
    }
    QVERIFY(state.take(Json{{"data", Json::array({order})}}));
    const mw::PurchaseOrderRow& row = state.orders.front();
    QCOMPARE(row.number, std::string("PO-0007"));
    QFETCH(QString, supplier);
    QCOMPARE(QString::fromStdString(row.supplierName), supplier);
    QTEST(row.subtotal, "subtotal");
    QFETCH(QString, product);
    // Tested before front() is called, because front() on an empty vector is undefined.
    if (product.isEmpty()) {
        QVERIFY(row.lines.empty());
    } else {
        QCOMPARE(QString::fromStdString(row.lines.front().productName), product);
        QTEST(row.lines.front().outstanding(), "outstanding");
    }
}

void PurchaseOrdersScreenTest::supplierContactsMayBeEmpty() {
    // Covers both ways a contact can be absent: email and phone are null, and address is not there
    // at all. All three read as empty strings.
    const mw::SupplierRow plain = mw::SupplierRow::fromJson(
        Json{{"id", 4}, {"name", "Fresh Farms"}, {"email", nullptr}, {"phone", nullptr}});
    QCOMPARE(plain.name, std::string("Fresh Farms"));
    QCOMPARE(plain.email, std::string());
    QCOMPARE(plain.phone, std::string());
    QCOMPARE(plain.address, std::string());
    // Null is forgiven but a wrong type is not: a number for the email throws, and so does an id
    // sent as text.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             mw::SupplierRow::fromJson(Json{{"id", 4}, {"name", "X"}, {"email", 12}}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             mw::SupplierRow::fromJson(Json{{"id", "4"}, {"name", "X"}}));

    // A supplier saved with nothing but its name reads through the real route as well.
    mwtest::ScreenTestEnv env;
    mwtest::addSupplier(env, "Fresh Farms");
    const auto suppliers = mw::SupplierRow::listFromJson(env.call("GET", "/suppliers")["data"]);
    QCOMPARE(suppliers.size(), std::size_t(1));
    QCOMPARE(suppliers.front().email, std::string());
}

void PurchaseOrdersScreenTest::threeStatesWithRetry() {
    mwtest::ScreenTestEnv env;
    // A user who may not create orders still gets the empty state's button.
    env.addRole("Receiver", Json::array({"purchasing.view"}));
    // This role may view purchasing and nothing more, which makes the button found below
    // independent of the right to create orders.
    env.addUser("receiver", "Receiver");
    env.signInAs("receiver");
    {
        // The block ends this screen before the language changes and before the calls are counted
        // further down.
        mw::PurchaseOrdersScreen screen;
        QVERIFY(mwtest::showOrdersPage(screen));
        QCOMPARE(screen.page()->body()->objectName(), QString("purchaseOrdersBody"));
        // Asks by class name through the meta-object, so the view's header is not needed here.
        QVERIFY(screen.page()->body()->inherits("mw::EmptyStateView"));
        QCOMPARE(mwtest::child<QLabel>(&screen, "emptyStateTitle")->text(),
                 QString("No purchase orders yet"));
        auto* action = mwtest::child<QPushButton>(&screen, "emptyStateAction");
        QVERIFY(action);
        QCOMPARE(action->text(), QString("New purchase order"));
    }
    // In Urdu the empty state is Urdu.
    if (!mwtest::commaShopRun()) {
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("ur"));
        // The texts are gathered while Urdu is on and compared only after English is back. A
        // failing QCOMPARE returns from the test at once, and would otherwise leave the tests
        // after it in Urdu.
        QStringList shown;
        {
            mw::PurchaseOrdersScreen screen;
            QVERIFY(mwtest::showOrdersPage(screen));
            for (const char* name : {"emptyStateTitle", "emptyStateMessage"})
                if (auto* label = screen.findChild<QLabel*>(QString::fromLatin1(name)))
                    shown << label->text();
            shown << mwtest::child<QPushButton>(&screen, "emptyStateAction")->text();
        }
        mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
        // Keeps just the texts with a Latin letter in them, so the expected list is empty and a
        // failure prints exactly what was left untranslated.
        QCOMPARE(shown.filter(QRegularExpression(QStringLiteral("[A-Za-z]"))), QStringList());
    }

    env.signInAs("owner");
    // The screens above have already loaded the list, so the count is taken here and later
    // compared as a difference.
    const int loads = env.calls().count("GET", "/purchase-orders");
    // Set before the screen is made, so its first load is the one that fails.
    env.calls().failing = {"GET /purchase-orders"};
    mw::PurchaseOrdersScreen screen;
    QVERIFY(mwtest::showOrdersPage(screen));
    QCOMPARE(screen.page()->status(), mw::ListPage::Status::Failed);
    // The second line of the message is the error of the failed call, passed on beneath the page's
    // own sentence.
    QCOMPARE(mwtest::child<QLabel>(&screen, "errorRetryMessage")->text(),
             QString("Could not load purchase orders.\nconnection lost"));

    // The fault is lifted and an order put in place before Retry is pressed, so the retry has
    // something to show and cannot end in the empty state.
    env.calls().failing.clear();
    const std::int64_t farm = mwtest::addSupplier(env, "Fresh Farms");
    mwtest::addOrder(env, farm, {{"Bread Loaf", 10, 0.8}});
    mwtest::click(&screen, "errorRetryButton");
    QTRY_COMPARE(screen.page()->status(), mw::ListPage::Status::Loaded);
    QVERIFY(mwtest::pageSettled(screen));
    QVERIFY(screen.list());
    QCOMPARE(screen.list()->model()->rowCount(), 1);
    QVERIFY(mwtest::child<QPushButton>(&screen, "newOrderButton"));
    // Two more than before: the load that failed and the one retry.
    QCOMPARE(env.calls().count("GET", "/purchase-orders"), loads + 2);
}

void PurchaseOrdersScreenTest::cardsShowStatusAndReceive() {
    mwtest::ScreenTestEnv env;
    const std::int64_t farm = mwtest::addSupplier(env, "Fresh Farms");
    // Three orders for three statuses: this one will come in complete, the next in part, and the
    // last not at all. The last is worth 3 x 1000.5 = 3001.5, the figure two subtitles are checked
    // against.
    const Json full = mwtest::addOrder(env, farm, {{"Bread Loaf", 2, 1.25}});
    const Json part = mwtest::addOrder(env, farm, {{"Croissant", 4, 0.5}, {"Cheddar 200g", 1, 3}});
    const Json open = mwtest::addOrder(env, farm, {{"Cheddar 200g", 3, 1000.5}});
    env.call("POST", "/purchase-orders/" + std::to_string(full["id"].get<int>()) + "/receive",
             Json{{"lines", Json::array({Json{{"line_id", full["lines"][0]["id"]}, {"quantity", 2}}})}});
    // Part of this one comes in.
    env.call("POST", "/purchase-orders/" + std::to_string(part["id"].get<int>()) + "/receive",
             Json{{"lines", Json::array({Json{{"line_id", part["lines"][0]["id"]}, {"quantity", 4}},
                                         Json{{"line_id", part["lines"][1]["id"]}, {"quantity", 0.5}}})}});
    // A fourth order, as another version of the backend could send it: no supplier, a status
    // of its own.
    env.calls().rewrite = [](const std::string& key, Json& reply) {
        if (key != "GET /purchase-orders")
            return;
        // Copied from the first order in the reply, the newest, so it carries the same 3001.5. It
        // goes to the end of the list and is seen by the screen only; the backend does not store
        // it.
        Json odd = reply["data"][0];
        odd["id"] = 999;
        odd["po_number"] = "PO-X";
        // A status the cards have no wording for. It is shown with the underscore as a space and
        // in the neutral colour.
        odd["status"] = "on_hold";
        odd["supplier"] = nullptr;
        reply["data"].push_back(odd);
    };
    env.signInAs("owner");
    mw::PurchaseOrdersScreen screen;
    QVERIFY(mwtest::showOrdersPage(screen));
    QVERIFY(screen.list());

    const auto& orders = screen.state().orders;
    // Checked before the loop, which reads rows 0 to 3 without looking at the size again.
    QCOMPARE(orders.size(), std::size_t(4));
    QStringList numbers, statuses, subtitles;
    QList<bool> receivable;
    QList<QColor> colours;
    // The same index serves the order in the state and its card in the list, which holds because
    // the two are in the same order.
    for (int i = 0; i < 4; ++i) {
        const mw::PurchaseOrderRow& o = orders[static_cast<std::size_t>(i)];
        numbers << QString::fromStdString(o.number);
        statuses << mw::PurchaseOrderCardDelegate::statusText(o);
        colours << mw::PurchaseOrderCardDelegate::statusColour(o);
        subtitles << mw::PurchaseOrderCardDelegate::subtitle(o);
        // An empty rectangle means that the card has no button.
        receivable << !screen.receiveButtonRect(i).isEmpty();
    }
    // Newest first.
    QCOMPARE(numbers.mid(0, 3), (QStringList{QString::fromStdString(open["po_number"].get<std::string>()),
                                             QString::fromStdString(part["po_number"].get<std::string>()),
                                             QString::fromStdString(full["po_number"].get<std::string>())}));
    QCOMPARE(statuses, (QStringList{"Ordered", "Partly received", "Received", "on hold"}));
    QCOMPARE(colours,
             (QList<QColor>{mw::toneTextColor(mw::Tone::neutral), mw::toneTextColor(mw::Tone::warning),
                            mw::toneTextColor(mw::Tone::success), mw::toneTextColor(mw::Tone::neutral)}));
    // Only the fully received order loses its button; the unknown status keeps it.
    QCOMPARE(receivable, (QList<bool>{true, true, false, true}));
    // The middle dot joins the supplier and the total, which is written as the shop formats
    // amounts.
    QCOMPARE(subtitles[0], "Fresh Farms · " + mw::formatAmount(3001.5));
    QCOMPARE(subtitles[3], "Unknown supplier · " + mw::formatAmount(3001.5));

    // The button opens the receive dialog of its own order; a click beside it opens nothing.
    QString title;
    // Ready before the press, and closes the dialog with reject so that nothing is received. The
    // title is copied out because the dialog is gone by the time it is compared.
    auto receive = mwtest::whenModal<QDialog>([&](QDialog* d) {
        title = d->windowTitle();
        d->reject();
    });
    QVERIFY(mwtest::clickReceive(screen, 1));
    QTRY_VERIFY(receive.ran());
    // Row 1 is the partly received order. The number in the title shows that the press reached
    // that card's order and not the first one.
    QCOMPARE(title, "Receive " + QString::fromStdString(part["po_number"].get<std::string>()));
    // The list has to accept presses again after the dialog. Without this the next click could be
    // lost, and the check that nothing opens would pass for the wrong reason.
    QVERIFY(mwtest::waitTakesPresses(screen.list()));
    auto none = mwtest::rejectNextModal(300);
    // Row 2 is the received order, which has no button, so the middle of its card cannot hit one.
    const QRect card = screen.list()->visualRect(screen.list()->model()->index(2, 0));
    QTest::mouseClick(screen.list()->viewport(), Qt::LeftButton, {}, card.center());
    // Longer than the 300 ms given to rejectNextModal, so a dialog that is slow to open is still
    // noticed.
    QTest::qWait(350);
    QVERIFY(!none.ran());
}

void PurchaseOrdersScreenTest::lowStockButtonFollowsTheFeature() {
    mwtest::ScreenTestEnv env;
    // With one order stored the page has a list to show, so the button's absence comes from the
    // feature switch and not from an empty page.
    mwtest::addOrder(env, mwtest::addSupplier(env, "Fresh Farms"), {{"Bread Loaf", 1, 1}});
    env.setModules({});
    env.signInAs("owner");
    mw::PurchaseOrdersScreen screen;
    QVERIFY(mwtest::showOrdersPage(screen));
    auto* button = mwtest::child<QPushButton>(&screen, "lowStockButton");
    // The button exists from the start and is only hidden, so the same pointer serves for the
    // whole test.
    QVERIFY(button && !button->isVisible());
    // Switched while the screen is open and without a reload from the test. The change may take a
    // moment to arrive, hence the QTRY checks after each switch.
    env.setModules({"reorder"});
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(button->text(), QString("Low stock list"));
    env.setModules({});
    QTRY_VERIFY(!button->isVisible());
}

MIRROWEN_QTEST_MAIN(PurchaseOrdersScreenTest)
#include "tst_PurchaseOrdersScreen.moc"
