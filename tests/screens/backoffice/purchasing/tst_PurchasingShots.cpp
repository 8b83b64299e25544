// Pictures of the purchasing section for a person to look at, in the program's frame on each
// test screen: the orders list with its three statuses, its empty and failed states, and the
// new-order, receive (with batches and an expiry date) and low stock dialogs; light and dark,
// English and Urdu. Each picture also checks that nothing in it is clipped or out of reach.
#include "screens/backoffice/purchasing/PurchasingTestSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "app/widgets/forms/DatePicker.h"
#include "program/BackofficeScreens.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreen.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using mw::Json;

namespace {

// Collects every problem into one text, where empty means none, so a failed picture reports all
// its faults in one go. It looks at clipped text, at the window's size against its screen, and at
// whether each named button is shown whole.
QString purchasingProblems(QWidget* root, const QStringList& buttons) {
    QString problems = mwtest::whyTextClipped(root);
    // The test platform puts a window 2 px below where it is asked to go, so its place on the
    // screen is not checked; its size is.
    const QWidget* window = root->window();
    const QSize room = window->screen()->availableGeometry().size();
    if (window->width() > room.width() || window->height() > room.height())
        problems += "the window is larger than its screen\n";
    for (const QString& name : buttons) {
        // A button that is not found is reported by name, as text, instead of being passed on as a
        // null pointer.
        auto* button = root->findChild<QPushButton*>(name);
        const QString why = button ? mwtest::whyNotShownWhole(button) : name + " is missing";
        // The complaint about reaching past the screen depends on where the window stands, so it
        // is dropped here for the same reason that the place is not checked above.
        if (!why.isEmpty() && !why.endsWith("reaches past its screen"))
            problems += name + ": " + why + "\n";
    }
    return problems;
}

}  // namespace

class PurchasingShots : public QObject {
    Q_OBJECT

  private slots:
    // The answers are set on the class and outlive the test, so they are cleared here. QtTest
    // calls cleanup after every row, also a failed one, and the next row starts with the picker as
    // usual.
    void cleanup() { mw::DatePicker::setAnswers({}, {}); }
    void purchasing_data();
    void purchasing();
};

void PurchasingShots::purchasing_data() {
    mwtest::addSizeAndLookRows(mwtest::tillScreenSizes());
}

// One walk through the section for each size and look. Each picture is saved before its checks, so
// a picture that fails them is still there to look at.
void PurchasingShots::purchasing() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    QFETCH(QSize, size);
    const mwtest::Look look = mwtest::fetchLook();
    const QString tag = mwtest::sizeTag(size);
    // The low stock button follows "reorder", and the batch and expiry fields in the receive
    // dialog need "batches_expiry".
    mwtest::ScreenTestEnv env({.modules = {"reorder", "batches_expiry"}});
    const std::int64_t farm = mwtest::addSupplier(env, "Fresh Farms Wholesale and Distribution");
    const std::int64_t bakers = mwtest::addSupplier(env, "Best Bakers");
    // Made oldest first, while the page lists newest first. This order comes in complete, the next
    // gets its 24 croissants but none of its cheddar, and the last stays open and ends up in row
    // 0.
    const Json full = mwtest::addOrder(env, bakers, {{"Bread Loaf", 20, 0.8}});
    const Json part = mwtest::addOrder(env, farm, {{"Croissant", 24, 0.45}, {"Cheddar 200g", 12, 2.75}});
    const Json open = mwtest::addOrder(
        env, farm, {{"Cheddar 200g", 36, 2.75}, {"Orange Juice", 48, 1.2}, {"Croissant", 12, 0.45}});
    env.call("POST", "/purchase-orders/" + std::to_string(full["id"].get<int>()) + "/receive",
             Json{{"lines", Json::array({Json{{"line_id", full["lines"][0]["id"]}, {"quantity", 20}}})}});
    env.call("POST", "/purchase-orders/" + std::to_string(part["id"].get<int>()) + "/receive",
             Json{{"lines", Json::array({Json{{"line_id", part["lines"][0]["id"]}, {"quantity", 24}}})}});
    // The first pair is written with its type so that the plain braces after it can be read as the
    // same type. The lookup by name uses at, which throws if the shop lacks the product.
    for (const auto& [product, level] : {std::pair<const char*, double>{"Orange Juice", 12},
                                         {"Cheddar 200g", 30},
                                         {"Phone Charger", 8},
                                         {"Bread Loaf", 64}})
        env.call("PUT", "/products/" + std::to_string(env.shop().products.at(product)) + "/settings",
                 Json{{"reorder_level", level}});
    env.signInAs("owner");
    // The look and language are in place before the frame is built, so everything in it is made
    // with them.
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);

    // The frame opens a section by its name, so the screens are registered before it is asked for
    // one.
    mw::registerBackofficeScreens();
    mw::NavigationFrame frame(env.state());
    mwtest::placeOnScreen(&frame, size);
    frame.show();
    frame.openSection("Purchasing");
    // Null if the section opened some other screen, which the next check catches before the
    // pointer is used.
    auto* screen = qobject_cast<mw::PurchaseOrdersScreen*>(frame.currentScreen());
    QVERIFY(screen);
    QVERIFY(mwtest::pageSettled(*screen));
    QVERIFY(!mwtest::saveScreenshot(&frame, "purchasing", "orders-" + tag, look).isEmpty());
    QString problems = purchasingProblems(screen, {"lowStockButton", "newOrderButton"});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    // The receive dialog of the open order, one line with its batch and expiry date.
    mw::DatePicker::setAnswers([](QDate, QDate, QDate) { return std::optional<QDate>(QDate(2027, 3, 5)); },
                               {});
    // Filled by the steps inside each dialog and checked after it closes. The failure text is
    // checked first, because steps that stopped early would leave the previous dialog's values in
    // shot and problems.
    QString shot;
    auto receive = mwtest::whenModal<QDialog>([&](QDialog* d) {
        // The fields are named after the line's id, so the id is taken from the order as the
        // backend returned it.
        const std::string line = std::to_string(open["lines"][0]["id"].get<std::int64_t>());
        d->findChild<QLineEdit*>(QString::fromStdString("receiveQty_" + line))->setText("30");
        d->findChild<QLineEdit*>(QString::fromStdString("receiveBatch_" + line))->setText("CH-2403-A");
        // The answer set above stands in for the calendar: this press gives 5 March 2027 at once,
        // and no picker has to be worked by the test.
        QTest::mouseClick(d->findChild<QPushButton*>(QString::fromStdString("receiveExpiry_" + line)),
                          Qt::LeftButton);
        shot = mwtest::saveScreenshot(d, "purchasing", "receive-" + tag, look);
        problems = purchasingProblems(d, {"receive_ok", "receive_cancel"});
        d->reject();
    });
    // Row 0 is the order made last, the one whose line id the steps use.
    QVERIFY(mwtest::clickReceive(*screen, 0));
    QTRY_VERIFY(receive.ran());
    QVERIFY2(receive.failure().isEmpty(), qPrintable(receive.failure()));
    QVERIFY(!shot.isEmpty());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    // The new order dialog with two lines.
    auto order = mwtest::whenModal<QDialog>([&](QDialog* d) {
        auto* products = d->findChild<QComboBox*>("poProduct");
        products->setCurrentIndex(products->findText("Cheddar 200g"));
        // setCurrentIndex does not emit activated, so the signal is sent by hand to make the
        // dialog treat this as a person's choice.
        emit products->activated(products->currentIndex());
        d->findChild<QLineEdit*>("poQty")->setText("12");
        mwtest::click(d, "poAddLine");
        products->setCurrentIndex(products->findText("Croissant"));
        emit products->activated(products->currentIndex());
        // Typed as the shop writes its decimals.
        d->findChild<QLineEdit*>("poQty")->setText(env.commaDecimal() ? "2,5" : "2.5");
        mwtest::click(d, "poAddLine");
        shot = mwtest::saveScreenshot(d, "purchasing", "new-order-" + tag, look);
        problems = purchasingProblems(d, {"newOrder_ok", "newOrder_cancel"});
        // Closed without creating the order, so the orders stay as they were for the pictures that
        // follow.
        d->reject();
    });
    mwtest::click(screen, "newOrderButton");
    QTRY_VERIFY(order.ran());
    QVERIFY2(order.failure().isEmpty(), qPrintable(order.failure()));
    QVERIFY(!shot.isEmpty());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    // The low stock list.
    auto low = mwtest::whenModal<QDialog>([&](QDialog* d) {
        // Taken as the dialog opens, with nothing typed or changed in it.
        shot = mwtest::saveScreenshot(d, "purchasing", "low-stock-" + tag, look);
        problems = purchasingProblems(d, {"lowStock_ok", "lowStock_cancel"});
        d->reject();
    });
    mwtest::click(screen, "lowStockButton");
    QTRY_VERIFY(low.ran());
    QVERIFY2(low.failure().isEmpty(), qPrintable(low.failure()));
    QVERIFY(!shot.isEmpty());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    // The empty and failed states.
    env.calls().rewrite = [](const std::string& key, Json& reply) {
        // Only the reply is emptied; the three orders stay in the backend. That lets the same open
        // screen show its empty state without a new environment.
        if (key == "GET /purchase-orders")
            reply["data"] = Json::array();
    };
    screen->reload();
    QVERIFY(mwtest::pageSettled(*screen));
    QVERIFY(!mwtest::saveScreenshot(&frame, "purchasing", "orders-empty-" + tag, look).isEmpty());
    problems = purchasingProblems(screen, {"emptyStateAction"});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // Taken away before the failure is set, so the last picture comes from the failed call alone.
    env.calls().rewrite = {};
    env.calls().failing = {"GET /purchase-orders"};
    // The screen has shown orders and then none by now, so this also shows that a later failure
    // replaces what was on the page.
    screen->reload();
    QVERIFY(mwtest::pageSettled(*screen));
    QVERIFY(!mwtest::saveScreenshot(&frame, "purchasing", "orders-error-" + tag, look).isEmpty());
    problems = purchasingProblems(screen, {"errorRetryButton"});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

MIRROWEN_QTEST_MAIN(PurchasingShots)
#include "tst_PurchasingShots.moc"
