// The built-in manual's pictures, taken from the real screens of a seeded shop: the sign-in
// screen, the quick-jump box, the dashboard, a sale with two items, the payment sheet, the
// sales history, products, suppliers, vendors, purchase orders, customers, reports, staff and
// roles, and the settings page with its features. Written only when MIRROWEN_MANUAL_PICTURES
// names the folder (the program's assets/manual), so an ordinary test run changes no file.
#include "screens/settings/SettingsTestSupport.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/SellScreenActions.h"
#include "support/QtTestRegistry.h"

#include "app/frame/CommandPalette.h"
#include "app/frame/NavigationFrame.h"
#include "app/start/SignInScreen.h"
#include "app/widgets/lists/SectionTabs.h"
#include "i18n/MoneyFormat.h"
#include "program/BackofficeScreens.h"
#include "program/CheckoutScreens.h"
#include "program/ReportsScreens.h"
#include "program/SettingsScreens.h"
#include "screens/backoffice/lists/InventoryPage.h"
#include "screens/checkout/payment/PaymentDialog.h"
#include "screens/checkout/sell/SellScreen.h"
#include "screens/settings/hub/SettingsScreen.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>

#include <tuple>

using mw::Json;

namespace {

constexpr QSize kWindow(1280, 800);

QString pictureFolder() {
    return qEnvironmentVariable("MIRROWEN_MANUAL_PICTURES");
}

// Lets the screen settle, then writes <folder>/<name>.png of the widget's window, with the
// dialog drawn over it where one is open.
bool writePicture(QWidget* widget, const QString& name, QWidget* dialog = nullptr) {
    QTest::qWait(150);
    QWidget* window = widget->window();
    QPixmap picture = window->grab();
    if (dialog) {
        QPainter painter(&picture);
        painter.drawPixmap(dialog->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)),
                           dialog->grab());
    }
    return picture.save(QDir(pictureFolder()).filePath(name + QStringLiteral(".png")));
}

// The tab of that index on the section's screen, where the screen has tabs.
void chooseTab(QWidget* screen, int index) {
    if (auto* tabs = screen ? screen->findChild<mw::SectionTabs*>() : nullptr)
        tabs->setCurrentIndex(index);
}

}  // namespace

class ManualPictures : public QObject {
    Q_OBJECT

  private slots:
    void pictures();
};

void ManualPictures::pictures() {
    if (pictureFolder().isEmpty())
        QSKIP("set MIRROWEN_MANUAL_PICTURES to the folder the manual's pictures go to");
    QVERIFY(QDir().mkpath(pictureFolder()));
    mwtest::ScreenTestEnv env({.commaDecimal = false, .modules = {"vendors", "reorder", "loyalty"}});
    env.call("POST", "/vendors", Json{{"name", "Acme Foods"}, {"country", "Pakistan"}});
    env.call("POST", "/vendors", Json{{"name", "Brightway"}});
    const Json supplier =
        env.call("POST", "/suppliers", Json{{"name", "City Wholesale"}, {"phone", "0300-7654321"}})["data"];
    // Two orders with the supplier, so the purchasing picture shows what a shop's list looks like.
    for (const auto& [product, quantity, cost] :
         {std::tuple{"Bread Loaf", 24, 1.6}, std::tuple{"Croissant", 30, 0.9}})
        env.call("POST", "/purchase-orders",
                 Json{{"supplier_id", supplier["id"]},
                      {"lines",
                       {Json{{"product_variant_id", env.shop().variants.at(product)},
                             {"quantity_ordered", quantity},
                             {"unit_cost", cost}}}}});
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
    mw::registerCheckoutScreens();
    mw::registerBackofficeScreens();
    mw::registerReportsScreens();
    mw::registerSettingsScreens();

    {
        mw::SignInScreen signIn([] {});
        signIn.resize(kWindow);
        signIn.show();
        QVERIFY(writePicture(&signIn, "login"));
    }

    env.signInAs("owner");
    env.state().till().setCurrentShift(env.openTill(100));
    // A few sales, so the dashboard, the sales history and the reports show figures.
    for (const auto& [product, quantity, method, amount] :
         {std::tuple{"Bread Loaf", 2, "cash", 5.0}, std::tuple{"Cheddar 200g", 1, "card", 4.9},
          std::tuple{"Cappuccino", 1, "mobile_wallet", 3.2}})
        env.call(
            "POST", "/sales",
            Json{{"lines",
                  {Json{{"product_variant_id", env.shop().variants.at(product)}, {"quantity", quantity}}}},
                 {"payments", {Json{{"method", method}, {"amount", amount}}}}},
            env.state().api().token().value_or(""));
    mw::NavigationFrame frame(env.state());
    frame.resize(kWindow);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    frame.openSection("Dashboard");
    QVERIFY(writePicture(&frame, "dashboard"));

    frame.openSection("Checkout");
    auto* sell = qobject_cast<mw::SellScreen*>(frame.currentScreen());
    QVERIFY(sell);
    QVERIFY(QTest::qWaitFor([&] { return sell->view() == mw::SellScreen::View::Selling; }, 5000));
    QVERIFY(mwtest::tapProduct(*sell, "Bread Loaf"));
    QVERIFY(mwtest::tapProduct(*sell, "Cheddar 200g"));
    QVERIFY(mwtest::waitForPreview(*sell));
    QVERIFY(writePicture(&frame, "till"));
    frame.openPalette();
    auto* palette = frame.window()->findChild<mw::CommandPalette*>();
    QVERIFY(palette);
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : palette, "re");
    QVERIFY(writePicture(&frame, "palette", palette));
    palette->reject();
    {
        mw::PaymentDialog payment(env.state().api(), mw::MoneyFormat::current().symbol, 7.40, 7.40, true);
        payment.show();
        mwtest::click(&payment, "pay_key_1");
        mwtest::click(&payment, "pay_key_0");
        QVERIFY(writePicture(&payment, "payment"));
    }
    chooseTab(sell, 1);
    QVERIFY(writePicture(&frame, "sales-history"));

    frame.openSection("Inventory");
    QVERIFY(writePicture(&frame, "inventory"));
    if (auto* inventory = qobject_cast<mw::InventoryPage*>(frame.currentScreen()))
        inventory->tabs()->setCurrentIndex(inventory->pages()->count() - 1);
    QVERIFY(writePicture(&frame, "vendors"));

    const struct {
        const char* section;
        const char* picture;
    } sections[] = {{"Suppliers", "suppliers"},
                    {"Purchasing", "purchasing"},
                    {"Customers", "customers"},
                    {"Reports", "reports"},
                    {"Users", "users"}};
    for (const auto& s : sections) {
        frame.openSection(s.section);
        QVERIFY2(writePicture(&frame, s.picture), s.picture);
    }
    chooseTab(frame.currentScreen(), 1);
    QVERIFY(writePicture(&frame, "roles"));

    frame.openSection("Settings");
    auto* settings = qobject_cast<mw::SettingsScreen*>(frame.currentScreen());
    QVERIFY(settings);
    QVERIFY(mwtest::pageLoaded(settings->page()));
    // The page makes one card per turn of the event loop: the picture is of the whole page.
    QTRY_VERIFY_WITH_TIMEOUT(settings->isComplete(), 10000);
    QVERIFY(writePicture(&frame, "settings"));
    QWidget* features = mwtest::child<QWidget>(settings, "settingsCardFeatures");
    QVERIFY(features);
    settings->scrollArea()->verticalScrollBar()->setValue(
        features->mapTo(settings->scrollArea()->widget(), QPoint(0, 0)).y() - 16);
    QVERIFY(writePicture(&frame, "settings-features"));
}

MIRROWEN_QTEST_MAIN(ManualPictures)
#include "tst_ManualPictures.moc"
