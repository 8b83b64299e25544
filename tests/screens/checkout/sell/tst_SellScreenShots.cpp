// Pictures of the sell screen for a person to look at: selling with a few lines in the cart,
// big buttons, the catalogue's load error, and the page without a till; light and dark,
// English and Urdu; and the whole window at each till screen size with a full cart, a customer
// and the tables row. Written under $MIRROWEN_SHOTS_DIR/sell.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "screens/support/SellScreenActions.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "program/CheckoutScreens.h"
#include "screens/checkout/customers/Customer.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QtTest>

using mw::SellScreen;

class SellScreenShots : public QObject {
    Q_OBJECT

  private slots:
    void sell_data() { mwtest::addLookRows(); }
    void sell();
    void tillSizes_data();
    void tillSizes();
    void cleanupTestCase() { mwtest::applyLook({}); }
};

void SellScreenShots::sell() {
    if (!mwtest::shotsWanted())
        QSKIP("no pictures in this run");
    const mwtest::Look look = mwtest::fetchLook();
    mwtest::ScreenTestEnv env;
    env.addProduct({"Chicken Biryani (family pack, serves four to five)", 18.5, "Kitchen", "", "BRY-4", 20});
    env.addProduct({QString::fromUtf8("چائے").toStdString(), 1.2, "Drinks", "", "", 60});
    env.signInAs("cashier");
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
    {
        env.calls().failing = {"GET /products"};
        SellScreen screen;
        screen.resize(1280, 760);
        screen.show();
        QVERIFY(QTest::qWaitFor([&] { return screen.view() == SellScreen::View::Error; }, 5000));
        QVERIFY(!mwtest::saveScreenshot(&screen, "sell", "load-error", look).isEmpty());
        env.calls().failing.clear();
        screen.state().reloadCatalog();
        QVERIFY(QTest::qWaitFor([&] { return screen.view() == SellScreen::View::OpenTill; }, 5000));
        QVERIFY(!mwtest::saveScreenshot(&screen, "sell", "no-till", look).isEmpty());
    }
    env.state().till().setCurrentShift(env.openTill(100));
    SellScreen screen;
    screen.resize(1280, 760);
    screen.show();
    QVERIFY(QTest::qWaitFor([&] { return screen.view() == SellScreen::View::Selling; }, 5000));
    for (const auto& p : screen.state().catalog) {
        if (p.name == "Bread Loaf" || p.name == "Cappuccino") {
            mw::CartLine line;
            line.variantId = p.variants.front().id;
            line.productId = p.id;
            line.name = p.name;
            line.unitPrice = p.variants.front().salePrice;
            line.quantity = p.name == "Bread Loaf" ? 2 : 1;
            screen.state().cart.push_back(line);
        }
    }
    screen.state().update();
    QVERIFY(!mwtest::saveScreenshot(&screen, "sell", "selling", look).isEmpty());
    screen.state().bigButtons = true;
    screen.state().update();
    QVERIFY(!mwtest::saveScreenshot(&screen, "sell", "big-buttons", look).isEmpty());
}

void SellScreenShots::tillSizes_data() {
    mwtest::addSizeAndLookRows(mwtest::tillScreenSizes());
}

void SellScreenShots::tillSizes() {
    if (!mwtest::shotsWanted())
        QSKIP("no pictures in this run");
    QFETCH(QSize, size);
    const mwtest::Look look = mwtest::fetchLook();
    mwtest::ScreenTestEnv env({.modules = {"tables", "gift_cards", "serials"}});
    env.addProduct({"Chicken Biryani (family pack, serves four to five)", 18.5, "Kitchen", "", "BRY-4", 20});
    // The fullest totals block a cash sale has: tax and the cash rounding above the amount due.
    env.db().execute("UPDATE tenants SET default_tax_rate = 16");
    env.setAppSettings(mw::Json{{"sales.cash_rounding", "0.05"}});
    mw::registerCheckoutScreens();
    env.signInAs("cashier");
    env.state().till().setCurrentShift(env.openTill(100));
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
    mw::NavigationFrame frame(env.state());
    mwtest::placeOnScreen(&frame, size);
    frame.show();
    frame.openSection("Checkout");
    auto* screen = qobject_cast<SellScreen*>(frame.currentScreen());
    QVERIFY(screen);
    QVERIFY(QTest::qWaitFor([&] { return screen->view() == SellScreen::View::Selling; }, 5000));
    // The customer first, so the price check the taps start is for this very cart and its
    // figures show in the picture.
    mw::Customer priya;
    priya.id = env.shop().customers.at("Ayesha Khan");
    priya.name = "Priya Gupta";
    screen->state().customer = priya;
    for (const char* name : {"Bread Loaf", "Cheddar 200g", "Croissant", "Orange Juice",
                             "Chicken Biryani (family pack, serves four to five)"})
        QVERIFY(mwtest::tapProduct(*screen, name));
    QVERIFY(mwtest::waitForPreview(*screen));
    QVERIFY(!mwtest::saveScreenshot(&frame, "sell", "till-" + mwtest::sizeTag(size), look).isEmpty());
    const QString clipped = mwtest::whyTextClipped(screen);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
}

MIRROWEN_QTEST_MAIN(SellScreenShots)
#include "tst_SellScreenShots.moc"
