// Building a cart on the sell screen through its widgets against the real backend: taps,
// search and scanned codes (plain and scale), options, serial numbers, stock refusals, the
// rows' quantity buttons, and the totals that switch to the backend's price check only while
// it matches the cart.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/SellScreenActions.h"
#include "support/QtTestRegistry.h"

#include "app/frame/ScreenRegistry.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "program/CheckoutScreens.h"
#include "screens/checkout/cart/CartController.h"
#include "screens/checkout/cart/CartLineTile.h"
#include "screens/checkout/cart/CartLinesView.h"
#include "screens/checkout/cart/QuantityDialog.h"
#include "screens/checkout/cart/SerialNumberDialog.h"
#include "screens/checkout/options/OptionPickerDialog.h"
#include "screens/checkout/preview/LivePreview.h"
#include "screens/checkout/sell/ProductGridModel.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <memory>

using mw::Json;
using mw::SellScreen;

namespace {

// A signed-in cashier with an open till in front of a loaded sell screen with the cart side.
struct CartTill {
    explicit CartTill(mwtest::ScreenShopOptions options = {}) : env(options) {
        env.signInAs("cashier");
        env.openTill(50);
    }
    void open() {
        screen = std::make_unique<SellScreen>();
        cart = &screen->cart();
        screen->resize(1280, 820);
        screen->show();
        QVERIFY(QTest::qWaitFor([&] { return screen->view() == SellScreen::View::Selling; }, 8000));
    }
    mw::SellScreenState& state() { return screen->state(); }

    void tap(const char* name) { QVERIFY2(mwtest::tapProduct(*screen, name), name); }
    void scan(const QString& code) {
        QLineEdit* field = screen->searchField();
        field->setText(code);
        QTest::keyClick(field, Qt::Key_Return);
    }
    mw::CartLineTile* row(int index) {
        return mwtest::child<mw::CartLineTile>(screen.get(),
                                               qPrintable(QStringLiteral("cartLine_%1").arg(index)));
    }
    void press(int index, const char* button) {
        auto* b = mwtest::child<QToolButton>(row(index), button);
        QVERIFY2(b && b->isVisible(), button);
        // As a cashier's press comes: after the rows last changed have been painted.
        QVERIFY(mwtest::waitTakesPresses(b));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A press and release at the button's centre, through the window as the window system
    // delivers them, pressAfterMs after the last one (a second press within the double-click
    // time is that window's double click).
    void pressThroughWindow(int index, const char* button, int pressAfterMs) {
        auto* b = mwtest::child<QToolButton>(row(index), button);
        QVERIFY2(b && b->isVisible(), button);
        QWindow* window = screen->windowHandle();
        QVERIFY(window);
        QTest::lastMouseTimestamp += pressAfterMs - QTest::mouseDoubleClickInterval - 1;
        QTest::mouseClick(window, Qt::LeftButton, {},
                          window->mapFromGlobal(b->mapToGlobal(b->rect().center())));
    }
    QString rowText(int index, const char* label) {
        auto* l = mwtest::child<QLabel>(row(index), label);
        return l && l->isVisible() ? l->text() : QString();
    }
    // The Pay button's text without the marks that keep the amount's direction.
    QString payLabel() {
        QString text = screen->cartPanel()->button(QStringLiteral("pay"))->text();
        text.remove(QChar(0x2066));
        text.remove(QChar(0x2069));
        return text;
    }
    std::vector<std::pair<std::string, double>> lines() {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& l : state().cart)
            out.emplace_back(l.name, l.quantity);
        return out;
    }
    // What the backend itself says of this cart, asked past the screen.
    Json backendPreview(std::optional<std::string> orderType = std::nullopt) {
        const Json body = mw::previewBody(state().cart, state().saleDiscount, std::nullopt, orderType);
        return env.state().api().post("/sales/preview", body)["data"];
    }

    mwtest::ScreenTestEnv env;
    std::unique_ptr<SellScreen> screen;
    mw::CartController* cart = nullptr;
};

using Lines = std::vector<std::pair<std::string, double>>;

}  // namespace

class SellCartTest : public QObject {
    Q_OBJECT

  private slots:
    void checkoutEntryCarriesTheCart();
    void tapsSearchAndScansAddTheRightLines();
    void scaleCodesSellTheirWeight();
    void optionsPriceTheLineAndKeepItApart();
    void serialTrackedItemsAskForTheirSerial();
    void stockRefusesAsMuchAsIsOnHand();
    void rowButtonsChangeTheLine();
    void aDoubleClickOnRemoveTakesOneLine();
    void aLongNameEndsInAnEllipsisOnItsTwoLines();
    void rowButtonsStandInOneColumn();
    void previewFiguresCountOnlyForTheirCart();
    void aThreeDecimalShopSeesOnlyTheBackendsFigures();
    void payingInsideTheWaitUsesTheBackendFigures();
    void totalsMatchTheBackendToTheCent();
    void sixtyLineCartStaysQuick();
};

void SellCartTest::checkoutEntryCarriesTheCart() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    mw::registerCheckoutScreens();
    std::unique_ptr<QWidget> made(mw::ScreenRegistry::make(QStringLiteral("Checkout"), {}));
    auto* screen = qobject_cast<SellScreen*>(made.get());
    QVERIFY(screen);
    QVERIFY(screen->findChild<mw::CartController*>());
}

void SellCartTest::tapsSearchAndScansAddTheRightLines() {
    CartTill till;
    till.open();
    till.tap("Bread Loaf");
    till.scan(QStringLiteral("4006381333931"));  // its barcode: the same line
    till.scan(QStringLiteral(" brd-01 "));       // its SKU, any case
    QCOMPARE(till.lines(), (Lines{{"Bread Loaf", 3}}));
    QVERIFY(till.screen->searchField()->text().isEmpty());
    QCOMPARE(till.screen->searchField(), QApplication::focusWidget());

    till.scan(QStringLiteral("ched"));  // one name holds it
    QCOMPARE(till.lines(), (Lines{{"Bread Loaf", 3}, {"Cheddar 200g", 1}}));

    // Two names hold "r": nothing added, the text stays for the grid.
    till.scan(QStringLiteral("r"));
    QCOMPARE(till.state().cart.size(), std::size_t(2));
    QCOMPARE(till.screen->searchField()->text(), QStringLiteral("r"));

    till.scan(QStringLiteral("Falafel"));
    QVERIFY(mwtest::waitSnack(till.screen.get(), QStringLiteral("No product found for \"falafel\".")));
    QCOMPARE(till.state().cart.size(), std::size_t(2));

    // The rows show what the lines hold.
    QCOMPARE(till.rowText(0, "cartLineName"), QStringLiteral("Bread Loaf"));
    QCOMPARE(till.rowText(0, "cartLinePrice"), mw::formatMoney(2.5) + QStringLiteral(" each"));
    QCOMPARE(mwtest::child<QToolButton>(till.row(0), "cartLineQuantity")->text(), QStringLiteral("3"));
    QCOMPARE(till.rowText(0, "cartLineTotal"), mw::formatMoney(7.5));
    QVERIFY(!mwtest::child<QToolButton>(till.row(0), "cartLineNote")->isVisible());
}

void SellCartTest::scaleCodesSellTheirWeight() {
    CartTill till;
    till.env.addProduct({.name = "Loose Dates", .price = 8, .barcode = "2012345", .stock = 10});
    till.env.addProduct({.name = "Mixed Nuts", .price = 12, .barcode = "54321", .stock = 10});
    till.open();
    till.scan(QStringLiteral("2012345015005"));  // long item code, 1.500
    till.scan(QStringLiteral("2054321002500"));  // short item code, 0.250
    QCOMPARE(till.lines(), (Lines{{"Loose Dates", 1.5}, {"Mixed Nuts", 0.25}}));
    QCOMPARE(mwtest::child<QToolButton>(till.row(0), "cartLineQuantity")->text(),
             "1" + mw::MoneyFormat::current().decimalSeparator + "5");
    QCOMPARE(till.rowText(0, "cartLineTotal"), mw::formatMoney(12));

    // A wrong check digit is plain text: no product has that name.
    till.scan(QStringLiteral("2012345015004"));
    QVERIFY(mwtest::waitSnack(till.screen.get(), QStringLiteral("No product found for \"2012345015004\".")));

    // More than is on hand, by weight.
    till.scan(QStringLiteral("2012345090002"));
    QVERIFY(mwtest::waitSnack(till.screen.get(), QStringLiteral("Only 10 of Loose Dates in stock."), 9000));
    QCOMPARE(till.state().cart.size(), std::size_t(2));

    // The backend prices the weight the line holds.
    QTRY_VERIFY(till.cart->isPreviewCurrent());
    QCOMPARE(till.cart->totals().subtotal, 1.5 * 8 + 0.25 * 12);
}

void SellCartTest::optionsPriceTheLineAndKeepItApart() {
    CartTill till;
    till.open();
    // Cancel adds nothing.
    auto cancel = mwtest::whenModal<mw::OptionPickerDialog>([](mw::OptionPickerDialog* d) {
        QTest::mouseClick(mwtest::child<QPushButton>(d, "option_cancel"), Qt::LeftButton);
    });
    till.tap("Cappuccino");
    QVERIFY(cancel.ran());
    QVERIFY(till.state().cart.empty());

    const auto& groups = till.env.shop().optionGroups;
    QVERIFY(groups.count("Milk") && groups.count("Extras"));
    auto choose = [&](std::vector<std::string> names) {
        return mwtest::whenModal<mw::OptionPickerDialog>([names](mw::OptionPickerDialog* d) {
            for (const auto& name : names) {
                for (QPushButton* chip : d->findChildren<QPushButton*>()) {
                    if (chip->property("optionChip").toBool() &&
                        chip->text().startsWith(QString::fromStdString(name)))
                        QTest::mouseClick(chip, Qt::LeftButton);
                }
            }
            QTest::mouseClick(mwtest::child<QPushButton>(d, "option_add"), Qt::LeftButton);
        });
    };
    auto oat = choose({"Oat", "Extra shot"});
    till.tap("Cappuccino");
    QVERIFY(oat.ran());
    QVERIFY2(oat.failure().isEmpty(), qPrintable(oat.failure()));
    auto plain = choose({});  // Whole milk, the group's first, is already chosen
    till.tap("Cappuccino");
    auto again = choose({"Extra shot", "Oat"});  // the same options, tapped the other way round
    till.tap("Cappuccino");
    QVERIFY(plain.ran() && again.ran());

    QCOMPARE(till.lines(), (Lines{{"Cappuccino", 2}, {"Cappuccino", 1}}));
    QCOMPARE(till.state().cart[0].unitPrice, 3.20 + 0.50 + 0.80);
    QCOMPARE(till.state().cart[1].unitPrice, 3.20);
    QCOMPARE(till.rowText(0, "cartLineOptions"), QStringLiteral("\u200E+ Oat  \u200E+ Extra shot"));
    QCOMPARE(till.rowText(1, "cartLineOptions"), QStringLiteral("\u200E+ Whole"));

    // The backend prices the options itself, to the same figures.
    QTRY_VERIFY(till.cart->isPreviewCurrent());
    QCOMPARE(mw::roundMoney(till.cart->totals().subtotal, 2), mw::roundMoney(4.5 * 2 + 3.2, 2));
}

void SellCartTest::serialTrackedItemsAskForTheirSerial() {
    CartTill till;
    till.open();
    auto serial = [](const char* text) {
        return mwtest::whenModal<mw::SerialNumberDialog>([text](mw::SerialNumberDialog* d) {
            QTest::keyClicks(mwtest::child<QLineEdit>(d, "serial_input"), QString::fromLatin1(text));
            QTest::mouseClick(mwtest::child<QPushButton>(d, "serial_ok"), Qt::LeftButton);
        });
    };
    auto first = serial("SN-1001");
    till.tap("Phone Charger");
    QVERIFY(first.ran());
    auto second = serial("SN-1002");
    till.tap("Phone Charger");
    QVERIFY(second.ran());
    auto repeated = serial("SN-1001");
    till.tap("Phone Charger");
    QVERIFY(repeated.ran());
    QVERIFY(mwtest::waitSnack(till.screen.get(),
                              QStringLiteral("That serial number is already in this sale."), 9000));
    auto cancelled = mwtest::rejectNextModal();
    till.tap("Phone Charger");
    QVERIFY(cancelled.ran());

    QCOMPARE(till.lines(), (Lines{{"Phone Charger", 1}, {"Phone Charger", 1}}));
    QCOMPARE(till.rowText(1, "cartLineSerials"), QStringLiteral("S/N SN-1002"));
    // Serials travel with the lines; the backend accepts them in its price check.
    QTRY_VERIFY(till.cart->isPreviewCurrent());
}

void SellCartTest::stockRefusesAsMuchAsIsOnHand() {
    CartTill till;
    till.open();
    till.tap("Orange Juice");
    QVERIFY(mwtest::waitSnack(till.screen.get(), QStringLiteral("Orange Juice is out of stock.")));
    for (int i = 0; i < 4; ++i)
        till.tap("Croissant");
    QVERIFY(mwtest::waitSnack(till.screen.get(), QStringLiteral("Only 3 of Croissant in stock."), 9000));
    QCOMPARE(till.lines(), (Lines{{"Croissant", 3}}));
}

void SellCartTest::rowButtonsChangeTheLine() {
    CartTill till;
    till.open();
    till.tap("Bread Loaf");
    till.press(0, "cartLineMore");
    QCOMPARE(till.lines(), (Lines{{"Bread Loaf", 2}}));

    // The quantity typed in the shop's own form; a fraction then steps by a quarter.
    auto typed = mwtest::whenModal<mw::QuantityDialog>([&](mw::QuantityDialog* d) {
        QCOMPARE(d->field()->text(), QStringLiteral("2"));
        d->field()->setText(till.env.commaDecimal() ? QStringLiteral("1,5") : QStringLiteral("1.5"));
        QTest::keyClick(d->field(), Qt::Key_Return);
    });
    till.press(0, "cartLineQuantity");
    QVERIFY(typed.ran());
    QCOMPARE(till.lines(), (Lines{{"Bread Loaf", 1.5}}));
    till.press(0, "cartLineMore");
    QCOMPARE(till.lines(), (Lines{{"Bread Loaf", 1.75}}));
    QCOMPARE(mwtest::child<QToolButton>(till.row(0), "cartLineQuantity")->text(),
             "1" + mw::MoneyFormat::current().decimalSeparator + "75");

    // Text that does not read is refused where it is typed (Enter leaves the dialog open) and,
    // given up, changes nothing; 0.0004 rounds to nothing and removes the line.
    bool junkRefused = false;
    auto junk = mwtest::whenModal<mw::QuantityDialog>([&](mw::QuantityDialog* d) {
        d->field()->setText(QStringLiteral("12..5"));
        QTest::keyClick(d->field(), Qt::Key_Return);
        junkRefused = d->isVisible();
        d->reject();
    });
    till.press(0, "cartLineQuantity");
    QVERIFY(junk.ran());
    QVERIFY(junkRefused);
    QCOMPARE(till.lines(), (Lines{{"Bread Loaf", 1.75}}));
    auto tiny = mwtest::whenModal<mw::QuantityDialog>([&](mw::QuantityDialog* d) {
        d->field()->setText(till.env.commaDecimal() ? QStringLiteral("0,0004") : QStringLiteral("0.0004"));
        QTest::keyClick(d->field(), Qt::Key_Return);
    });
    till.press(0, "cartLineQuantity");
    QVERIFY(tiny.ran());
    QVERIFY(till.state().cart.empty());
    QVERIFY(mwtest::child<QWidget>(till.screen.get(), "emptyCart")->isVisible());

    till.tap("Bread Loaf");
    till.tap("Cheddar 200g");
    till.press(0, "cartLineLess");  // Less on 1 removes it
    QCOMPARE(till.lines(), (Lines{{"Cheddar 200g", 1}}));
    // The sale's discount and split payments go with its last line: the next sale starts clean.
    till.state().saleDiscount = 1;
    till.state().splitPayments = {Json{{"method", "card"}, {"amount", 3.9}}};
    till.press(0, "cartLineRemove");
    QVERIFY(till.state().cart.empty());
    QCOMPARE(till.state().saleDiscount, 0.0);
    QVERIFY(till.state().splitPayments.empty());
    QCOMPARE(till.payLabel(), QStringLiteral("Pay"));
}

// The rows are refilled as soon as a line goes: the second click of a double click on the first
// line's Remove lands on the line that moved up under the pointer, and must not remove it.
void SellCartTest::aDoubleClickOnRemoveTakesOneLine() {
    if (mwtest::commaShopRun())
        QSKIP("Presses, not numbers: the dot shop's run covers them.");
    CartTill till;
    till.open();
    for (const char* name : {"Bread Loaf", "Cheddar 200g", "Croissant"})
        till.tap(name);
    QCOMPARE(till.lines().size(), std::size_t(3));
    QVERIFY(mwtest::waitTakesPresses(till.row(0)));  // painted

    till.pressThroughWindow(0, "cartLineRemove", QTest::mouseDoubleClickInterval + 1);
    QCOMPARE(till.lines(), (Lines{{"Cheddar 200g", 1}, {"Croissant", 1}}));
    // The rows refilled are painted: only the double click's time refuses the second press.
    QVERIFY(mwtest::waitTakesPresses(till.row(0)));
    till.pressThroughWindow(0, "cartLineRemove", 120);
    QCOMPARE(till.lines(), (Lines{{"Cheddar 200g", 1}, {"Croissant", 1}}));

    // Past the double-click time a press removes again.
    till.pressThroughWindow(0, "cartLineRemove", QTest::mouseDoubleClickInterval + 1);
    QCOMPARE(till.lines(), (Lines{{"Croissant", 1}}));
}

void SellCartTest::aLongNameEndsInAnEllipsisOnItsTwoLines() {
    CartTill till;
    const std::string name =
        "Chicken Biryani family pack with raita, salad and two naan, serves four to five";
    till.env.addProduct({name, 18.5, "Kitchen", "", "BRY-4", 20});
    till.open();
    till.tap(name.c_str());
    auto* label = mwtest::child<mw::ElidedLabel>(till.row(0), "cartLineName");
    QVERIFY(label);
    QTRY_VERIFY(label->width() > 0);
    // The whole name stays the label's text; what is drawn is two lines ending in "…", never a
    // third line cut in half by the row's height.
    QCOMPARE(label->text(), QString::fromStdString(name));
    const QStringList shown = label->shownText().split(QLatin1Char('\n'));
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown.last().endsWith(QChar(0x2026)), qPrintable(shown.last()));
    mwtest::waitPastPreviewDelay();
    QTRY_VERIFY2(mwtest::whyTextClipped(till.screen.get()).isEmpty(),
                 qPrintable(mwtest::whyTextClipped(till.screen.get())));
}

// Less, the quantity, More and the total stand at the same place on every row, whatever the
// width of a row's figures: a cashier's thumb finds More where it was on the row above.
void SellCartTest::rowButtonsStandInOneColumn() {
    CartTill till;
    till.env.addProduct({"Pressure Cooker", 16254.5, "Kitchen", "", "PC-7", 20});
    till.open();
    till.tap("Pressure Cooker");
    till.tap("Bread Loaf");
    for (int i = 0; i < 3; ++i)
        till.tap("Bread Loaf");  // 4 x 2.50: a quantity and a total of other widths
    QTRY_VERIFY(till.row(1) != nullptr);
    mwtest::settleLayouts();
    QWidget* top = till.row(0);
    QWidget* next = till.row(1);
    for (const char* name : {"cartLineLess", "cartLineQuantity", "cartLineMore", "cartLineTotal"}) {
        auto* above = mwtest::child<QWidget>(top, name);
        auto* below = mwtest::child<QWidget>(next, name);
        QVERIFY(above && below);
        const QRect a(above->mapTo(top, QPoint(0, 0)), above->size());
        const QRect b(below->mapTo(next, QPoint(0, 0)), below->size());
        QVERIFY2(a.left() == b.left() && a.right() == b.right(),
                 qPrintable(QStringLiteral("%1: %2..%3 above, %4..%5 below")
                                .arg(name)
                                .arg(a.left())
                                .arg(a.right())
                                .arg(b.left())
                                .arg(b.right())));
    }
}

void SellCartTest::previewFiguresCountOnlyForTheirCart() {
    CartTill till;
    // Figures only the backend works out: a tax rate and cash rounding.
    till.env.db().execute("UPDATE tenants SET default_tax_rate = 16");
    till.env.call("PUT", "/app-settings", Json{{"values", Json{{"sales.cash_rounding", "0.05"}}}});
    till.open();
    till.tap("Bread Loaf");
    till.tap("Croissant");
    // Before the check answers: no figures yet.
    QVERIFY(!till.cart->isPreviewCurrent());
    QVERIFY(!till.cart->totals().known);
    QCOMPARE(till.payLabel(), QStringLiteral("Pay"));

    QTRY_VERIFY(till.cart->isPreviewCurrent());
    const Json backend = till.backendPreview();
    const mw::SaleTotals priced = till.cart->totals();
    QVERIFY(priced.priced);
    QCOMPARE(priced.total, mw::toDouble(backend["total"]));
    QCOMPARE(till.payLabel(), QStringLiteral("Pay ") + mw::formatMoney(priced.due));

    // A quantity changed: the last figures stand, marked as not this cart's, until the next reply;
    // their cash rounding, which was the last cart's, goes with its line.
    till.press(0, "cartLineMore");
    QVERIFY(!till.cart->isPreviewCurrent());
    QCOMPARE(till.payLabel(), QStringLiteral("Pay ") + mw::formatMoney(priced.total));
    QVERIFY(!till.cart->totals().priced);
    // Back to the previewed cart: current again without asking.
    till.press(0, "cartLineLess");
    QVERIFY(till.cart->isPreviewCurrent());

    // A failing check keeps the last figures and shows nothing.
    till.env.calls().failing = {"POST /sales/preview"};
    till.press(1, "cartLineMore");
    mwtest::waitPastPreviewDelay();
    QVERIFY(!till.cart->isPreviewCurrent());
    QVERIFY(mwtest::snackText(till.screen.get()).isEmpty());
    till.env.calls().failing.clear();

    // An empty cart drops the preview.
    till.press(1, "cartLineRemove");
    till.press(0, "cartLineRemove");
    QVERIFY(till.state().preview.is_null());
}

// With three money places the till's own 2-decimal sums would be wrong: the panel waits for the
// backend and then shows its figures, and keeps the last ones while a change is being checked.
void SellCartTest::aThreeDecimalShopSeesOnlyTheBackendsFigures() {
    CartTill till;
    till.env.setMoneyDecimals(3);
    till.env.db().execute("UPDATE tenants SET default_tax_rate = 16");
    till.env.addProduct({"Saffron Pinch", 1.333, "Bakery", "", "SAF-03", 20});
    till.open();
    auto shown = [&](const char* name) {
        auto* label = mwtest::child<QLabel>(till.screen->cartPanel(), name);
        return label ? label->text() : QStringLiteral("(none)");
    };
    const QString pending(QChar(0x2026));

    till.tap("Saffron Pinch");
    QVERIFY(!till.cart->isPreviewCurrent());
    QCOMPARE(shown("subtotalValue"), pending);
    QCOMPARE(shown("totalValue"), pending);
    QCOMPARE(till.payLabel(), QStringLiteral("Pay"));

    QTRY_VERIFY(till.cart->isPreviewCurrent());
    const Json one = till.backendPreview();
    QCOMPARE(mw::toDouble(one["tax"]), 0.213);
    QCOMPARE(shown("taxValue"), mw::formatMoney(0.213));
    QCOMPARE(shown("totalValue"), mw::formatMoney(mw::toDouble(one["total"])));

    // Two of them: 0.427 of tax, where the line's own sum would say 0.43.
    till.press(0, "cartLineMore");
    QVERIFY(!till.cart->isPreviewCurrent());
    QCOMPARE(shown("totalValue"), mw::formatMoney(mw::toDouble(one["total"])));
    QTRY_VERIFY(till.cart->isPreviewCurrent());
    QCOMPARE(shown("taxValue"), mw::formatMoney(0.427));
    QCOMPARE(shown("totalValue"), mw::formatMoney(mw::toDouble(till.backendPreview()["total"])));
    QCOMPARE(till.payLabel(), QStringLiteral("Pay ") + shown("totalValue"));
}

void SellCartTest::payingInsideTheWaitUsesTheBackendFigures() {
    CartTill till;
    till.env.call("PUT", "/app-settings", Json{{"values", Json{{"sales.cash_rounding", "0.05"}}}});
    till.open();
    auto asked = [&] { return till.env.calls().count("POST", "/sales/preview"); };
    till.scan(QStringLiteral("4006381333931"));
    // Pay pressed at once: the check runs now, not 180 ms later, and only once.
    QVERIFY(till.state().previewTimer->isActive());
    QVERIFY(till.cart->ensureCurrentPreview());
    QCOMPARE(asked(), 1);
    const double due = till.cart->totals().due;
    QCOMPARE(due, mw::toDouble(till.backendPreview()["due"]));
    QVERIFY(!till.state().previewTimer->isActive());
    mwtest::waitPastPreviewDelay();
    QCOMPARE(asked(), 2);  // the one above past the screen, no late one of the screen
}

// Promotions, two tax classes, a dine-in service charge and cash rounding: the panel shows the
// backend's own figures once the check has answered.
void SellCartTest::totalsMatchTheBackendToTheCent() {
    CartTill till;
    const Json reduced =
        till.env.call("POST", "/tax-classes", Json{{"name", "Reduced"}, {"rate", 5}})["data"];
    till.env.db().execute("UPDATE products SET tax_class = ? WHERE id = ?",
                          Json::array({reduced["code"], till.env.shop().products.at("Cheddar 200g")}));
    till.env.db().execute("UPDATE tenants SET default_tax_rate = 16");
    till.env.call("POST", "/promotions",
                  Json{{"name", "Bakery week"},
                       {"kind", "percent"},
                       {"value", 10},
                       {"scope", "category"},
                       {"category_id", till.env.shop().categories.at("Bakery")},
                       {"is_active", true}});
    till.env.call("PUT", "/app-settings",
                  Json{{"values", Json{{"sales.service_percent", "7.5"}, {"sales.cash_rounding", "0.05"}}}});
    till.open();
    till.state().openTab = Json{{"label", "Table 4"}, {"order_type", "dine_in"}};
    till.tap("Bread Loaf");
    till.tap("Croissant");
    till.tap("Cheddar 200g");
    till.press(2, "cartLineMore");
    QTRY_VERIFY(till.cart->isPreviewCurrent());

    const Json backend = till.backendPreview("dine_in");
    const mw::SaleTotals shown = till.cart->totals();
    QVERIFY(mw::toDouble(backend["promotions"]) > 0);
    QVERIFY(mw::toDouble(backend["service_charge"]) > 0);
    QVERIFY(mw::toDouble(backend["rounding"]) != 0);
    const std::pair<const char*, double> figures[] = {
        {"subtotal", shown.subtotal},
        {"tax", shown.tax},
        {"promotions", shown.promotions},
        {"service_charge", shown.serviceCharge},
        {"rounding", shown.rounding},
        {"total", shown.total},
        {"due", shown.due},
    };
    for (const auto& [key, value] : figures)
        QVERIFY2(mw::roundMoney(value, 2) == mw::roundMoney(mw::toDouble(backend[key]), 2), key);
    // The figures in reading order (top to bottom, two to a row on a short screen), ending in
    // what a customer paying cash is asked for after the rounding's own line, which the total
    // before it leaves out.
    QVERIFY(shown.due != shown.total);
    const std::pair<const char*, double> rows[] = {
        {"promotionsValue", -shown.promotions},
        {"taxValue", shown.tax},
        {"serviceChargeValue", shown.serviceCharge},
        {"roundingValue", shown.rounding},
        {"totalValue", shown.due},
    };
    // Where the rows stand once the layouts have taken in the rows the answer showed.
    mwtest::settleLayouts();
    QRect before;
    for (const auto& [name, value] : rows) {
        auto* label = mwtest::child<QLabel>(till.screen.get(), name);
        QVERIFY2(label && label->isVisible(), name);
        QCOMPARE(label->text(), mw::formatMoney(value));
        const QRect at(label->mapTo(till.screen.get(), QPoint(0, 0)), label->size());
        const bool sameRow = before.isValid() && at.top() < before.bottom() && before.top() < at.bottom();
        QVERIFY2(before.isNull() || (sameRow ? at.left() > before.right() : at.top() > before.top()), name);
        before = at;
    }
    QCOMPARE(till.payLabel(), QStringLiteral("Pay ") + mw::formatMoney(shown.due));

    // Stale again: the rows only the backend can work out go away, and the total stands without
    // the rounding it no longer shows.
    till.press(0, "cartLineMore");
    QVERIFY(!mwtest::child<QLabel>(till.screen.get(), "roundingValue")->isVisible());
    QVERIFY(!mwtest::child<QLabel>(till.screen.get(), "serviceChargeValue")->isVisible());
    QCOMPARE(mwtest::child<QLabel>(till.screen.get(), "totalValue")->text(), mw::formatMoney(shown.total));
}

void SellCartTest::sixtyLineCartStaysQuick() {
    CartTill till;
    for (int i = 0; i < 60; ++i)
        till.env.addProduct({.name = "Item " + std::to_string(i),
                             .price = 1.0 + i,
                             .sku = "IT-" + std::to_string(i),
                             .stock = 100});
    till.open();
    for (int i = 0; i < 60; ++i)
        till.scan(QStringLiteral("it-%1").arg(i));
    QCOMPARE(till.state().cart.size(), std::size_t(60));
    QTRY_VERIFY(till.cart->isPreviewCurrent());

    // One change: the rows and totals shown, then the check answered and shown.
    const double change = mwtest::fastestMs(5, [&] {
        till.press(30, "cartLineMore");
        till.state().previewTimer->stop();
        till.cart->preview().previewSale(mw::cartSignature(till.state().cart, 0, std::nullopt, std::nullopt));
        QCoreApplication::processEvents();
    });
    // One scan into the long cart, with its check when the wait runs out.
    const double scan = mwtest::fastestMs(5, [&] {
        till.scan(QStringLiteral("it-59"));
        till.state().previewTimer->stop();
        till.cart->preview().previewSale(mw::cartSignature(till.state().cart, 0, std::nullopt, std::nullopt));
        QCoreApplication::processEvents();
    });
    const Json body = mw::previewBody(till.state().cart, 0, std::nullopt, std::nullopt);
    const double route = mwtest::fastestMs(5, [&] { till.env.state().api().post("/sales/preview", body); });
    QVERIFY(till.cart->isPreviewCurrent());
    qInfo(
        "60-line cart: one change to the preview shown %.2f ms, one scan %.2f ms; POST /sales/preview alone "
        "%.2f ms "
        "(%.1fx)",
        change, scan, route, change / route);
    // Far inside the 300 ms between two scans, even on a loaded machine.
    QVERIFY2(change < 150 && scan < 150, "a change of a long cart must stay quick");
}

MIRROWEN_QTEST_MAIN(SellCartTest)
#include "tst_SellCart.moc"
