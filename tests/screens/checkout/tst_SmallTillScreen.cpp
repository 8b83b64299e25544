// The till on a small touch screen (600 px high, as a 1024 x 600 till): the Total, Pay, the
// change due and every dialog's closing button are shown whole, and the cart keeps room for
// a few lines.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "screens/support/SellScreenActions.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "app/state/AppState.h"
#include "app/widgets/feedback/Pill.h"
#include "i18n/MoneyFormat.h"
#include "program/CheckoutScreens.h"
#include "screens/checkout/giftcards/GiftCardsScreen.h"
#include "screens/checkout/payment/PaymentDialog.h"
#include "screens/checkout/payment/SplitPaymentDialog.h"
#include "screens/checkout/sell/CartPanel.h"
#include "screens/checkout/sell/ProductTileDelegate.h"
#include "screens/checkout/sell/SellScreen.h"
#include "screens/checkout/tables/TablesScreen.h"
#include "screens/checkout/till/CloseTillDialog.h"
#include "screens/checkout/warranty/WarrantyCheckScreen.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using mw::Json;
using mw::SellScreen;

namespace {

// A cashier's sell screen with its cart, in what the window frame leaves a 1024 x 600 screen
// (the rail and the top bar); null when it did not get to selling.
std::unique_ptr<SellScreen> openSmallSellScreen(mwtest::ScreenTestEnv& env) {
    env.signInAs("cashier");
    env.state().till().setCurrentShift(env.openTill(100));
    auto screen = std::make_unique<SellScreen>();
    mwtest::placeOnScreen(screen.get(), QSize(1024, 600));
    screen->resize(1024 - 246, 600 - 64);
    screen->show();
    if (!QTest::qWaitFor([&] { return screen->view() == SellScreen::View::Selling; }, 5000))
        return nullptr;
    return screen;
}

// The whole program's window on the test screen of that size with a cashier at an open till,
// on the sell screen; null when it did not get to selling.
SellScreen* openTillWindow(mwtest::ScreenTestEnv& env, mw::NavigationFrame& frame, QSize size) {
    mwtest::placeOnScreen(&frame, size);
    frame.show();
    frame.openSection("Checkout");
    auto* screen = qobject_cast<SellScreen*>(frame.currentScreen());
    if (!screen || !QTest::qWaitFor([&] { return screen->view() == SellScreen::View::Selling; }, 5000))
        return nullptr;
    return screen;
}

// Empty when the dialog is a framed window of its own, centred on the main window (within a few
// pixels), inside the screen, with its buttons shown whole; else what is wrong.
QString whyMisplaced(QWidget* dialog, const QWidget* main, const std::vector<const char*>& buttons) {
    mwtest::settleLayouts();
    QStringList problems;
    if (!dialog->isWindow() || (dialog->windowFlags() & Qt::WindowType_Mask) != Qt::Dialog)
        problems << QStringLiteral("not a dialog window of its own");
    if (dialog->windowFlags() & Qt::FramelessWindowHint)
        problems << QStringLiteral("frameless");
    const QRect at = dialog->frameGeometry();
    const QPoint off = at.center() - main->frameGeometry().center();
    if (std::abs(off.x()) > 3 || std::abs(off.y()) > 3)
        problems << QStringLiteral("%1,%2 px off the window's centre").arg(off.x()).arg(off.y());
    const QRect screen = main->screen()->availableGeometry();
    if (!screen.contains(at))
        problems << QStringLiteral("%1x%2 at %3,%4 reaches past the screen %5x%6 at %7,%8")
                        .arg(at.width())
                        .arg(at.height())
                        .arg(at.x())
                        .arg(at.y())
                        .arg(screen.width())
                        .arg(screen.height())
                        .arg(screen.x())
                        .arg(screen.y());
    for (const char* name : buttons) {
        const QString why = mwtest::whyNotShownWhole(mwtest::child<QWidget>(dialog, name));
        if (!why.isEmpty())
            problems << QString::fromLatin1(name) + QStringLiteral(": ") + why;
    }
    return problems.join(QStringLiteral("; "));
}

}  // namespace

class SmallTillScreen : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void sellScreenKeepsTotalPayAndLines();
    void dialogsKeepTheirClosingButtons_data();
    void dialogsKeepTheirClosingButtons();
    void tappedCartLineStaysUnderTheFinger();
    void tilesFillTheirRowsAndBadgesFit_data();
    void tilesFillTheirRowsAndBadgesFit();
    void outOfStockBigTileIsDarkInTheDarkTheme();
    void theWholeWindowShowsTwoWholeCartLines_data() { tilesFillTheirRowsAndBadgesFit_data(); }
    void theWholeWindowShowsTwoWholeCartLines();
    void payKeepsItsHeightThroughFormsAndThemes();
    void dialogsOpenCentredAndFit_data();
    void dialogsOpenCentredAndFit();
    void cleanup() { mwtest::applyLook({}); }
};

void SmallTillScreen::initTestCase() {
    // The run has a test screen of the small till's size (support/till-screens.json).
    bool small = false;
    for (const QScreen* screen : QGuiApplication::screens())
        small = small || screen->availableGeometry().size() == QSize(1024, 600);
    QVERIFY(small);
}

void SmallTillScreen::sellScreenKeepsTotalPayAndLines() {
    mwtest::ScreenTestEnv env({.modules = {"tables", "gift_cards", "serials"}});
    const std::unique_ptr<SellScreen> opened = openSmallSellScreen(env);
    QVERIFY(opened);
    SellScreen& screen = *opened;
    for (const char* name : {"Bread Loaf", "Cheddar 200g", "Croissant", "Bread Loaf"})
        QVERIFY(mwtest::tapProduct(screen, name));
    QVERIFY(mwtest::tapProduct(screen, "Croissant"));
    QVERIFY(mwtest::waitForPreview(screen));

    for (const char* name : {"totalValue", "totalCaption", "payButton", "tablesButton", "holdButton",
                             "customerButton", "cartTitle"}) {
        const QString why = mwtest::whyNotShownWhole(mwtest::child<QWidget>(&screen, name));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // Nothing in the panel is squeezed below what its text needs.
        auto* w = mwtest::child<QWidget>(&screen, name);
        QVERIFY2(w->height() >= w->minimumSizeHint().height(), name);
    }
    auto* lines = mwtest::child<QAbstractScrollArea>(&screen, "cartLineRows");
    QVERIFY(lines);
    QVERIFY2(lines->viewport()->height() >= 150,
             qPrintable(QStringLiteral("the lines have %1 px").arg(lines->viewport()->height())));

    // The till's buttons keep their whole labels, on a second line where the row is narrow.
    auto* card = mwtest::child<QWidget>(&screen, "tillStatusCard");
    QVERIFY(card);
    const QList<QPushButton*> buttons = card->findChildren<QPushButton*>();
    QVERIFY(buttons.size() >= 4);
    for (QPushButton* b : buttons) {
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        const QString why = mwtest::whyNotShownWhole(b);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
}

void SmallTillScreen::dialogsKeepTheirClosingButtons_data() {
    // Every till size; the picture run also takes every look, for a person to look at.
    QTest::addColumn<QString>("look");
    QTest::addColumn<QSize>("size");
    const QList<mwtest::Look> looks =
        mwtest::shotsWanted() ? mwtest::screenshotLooks() : QList<mwtest::Look>{mwtest::Look{}};
    for (const QSize size : mwtest::tillScreenSizes()) {
        for (const mwtest::Look& look : looks)
            QTest::newRow(qPrintable(mwtest::sizeTag(size) + "-" + look.tag())) << look.tag() << size;
    }
}

void SmallTillScreen::dialogsKeepTheirClosingButtons() {
    QFETCH(QSize, size);
    const mwtest::Look look = mwtest::fetchLook();
    const QString tag = mwtest::sizeTag(size);
    const auto picture = [&](QWidget* dialog, const char* name) {
        if (mwtest::shotsWanted())
            QVERIFY(
                !mwtest::saveScreenshot(dialog, "till-dialogs", QString::fromLatin1(name) + "-" + tag, look)
                     .isEmpty());
    };
    mwtest::ScreenTestEnv env({.modules = {"tables", "gift_cards"}});
    for (int i = 1; i <= 16; ++i)
        env.call("POST", "/dining-tables", Json{{"name", "Table " + std::to_string(i)}, {"seats", 4}});
    env.signInAs("cashier");
    env.state().till().setCurrentShift(env.openTill(100));
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
    QWidget till;
    mwtest::placeOnScreen(&till, size);
    till.show();

    {
        mw::TablesScreen tables(&till);
        tables.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tables));
        QTRY_VERIFY(!tables.state().loading);
        QCOMPARE(tables.screen(), till.screen());
        const QString why = mwtest::whyNotShownWhole(mwtest::child<QWidget>(&tables, "tablesClose"));
        QVERIFY2(why.isEmpty(), qPrintable("Tables: " + why));
        picture(&tables, "tables");
    }

    QString giftWhy = QStringLiteral("the dialog did not open");
    auto gift = mwtest::whenModal([&](QWidget* dialog) {
        QCoreApplication::processEvents();
        giftWhy = mwtest::whyNotShownWhole(mwtest::child<QWidget>(dialog, "gift_done"));
        picture(dialog, "gift-cards");
        static_cast<QDialog*>(dialog)->reject();
    });
    mw::showGiftCardsDialog(&till);
    QVERIFY(gift.ran());
    QVERIFY2(giftWhy.isEmpty(), qPrintable("Gift cards: " + giftWhy));

    mw::PaymentDialog pay(env.state().api(), "$", 27.65, 27.65, true, &till);
    pay.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pay));
    // The keypad too: a cashier enters cash without scrolling.
    for (const char* name : {"pay_change_box", "pay_complete", "pay_close", "pay_amount_due", "pay_keypad"}) {
        const QString why = mwtest::whyNotShownWhole(mwtest::child<QWidget>(&pay, name));
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("Payment: ") + why));
    }
    picture(&pay, "payment");
    pay.close();

    // The split with the gift card's code and a refusal under it still shows Done whole.
    std::vector<Json> payments{Json{{"method", "cash"}, {"amount", 20}}};
    mw::SplitPaymentDialog split(env.state().api(), true, payments, 27.65, &till);
    split.show();
    QVERIFY(QTest::qWaitForWindowExposed(&split));
    auto* method = mwtest::child<QComboBox>(&split, "splitMethod");
    method->setCurrentIndex(method->findData(QStringLiteral("gift_card")));
    QTest::keyClicks(mwtest::child<QLineEdit>(&split, "splitGiftCode"), "NO-SUCH-CARD");
    mwtest::click(&split, "splitGiftCheck");
    QTRY_VERIFY(mwtest::child<QWidget>(&split, "splitGiftMessage")->isVisible());
    const QString splitWhy = mwtest::whyNotShownWhole(mwtest::child<QWidget>(&split, "splitDone"));
    QVERIFY2(splitWhy.isEmpty(), qPrintable("Split payment: " + splitWhy));
    picture(&split, "split-payment");
}

void SmallTillScreen::tappedCartLineStaysUnderTheFinger() {
    mwtest::ScreenTestEnv env;
    // A promotion: its row below the lines shows only while the backend's figures are current,
    // so a change hides it and the answer brings it back, changing the lines' height each time.
    for (int i = 1; i <= 8; ++i)
        env.addProduct({.name = "Roll " + std::to_string(i),
                        .price = 1.0 + i,
                        .category = "Rolls",
                        .sku = "ROLL-" + std::to_string(i),
                        .stock = 100});
    env.call("POST", "/promotions",
             Json{{"name", "Roll week"},
                  {"kind", "percent"},
                  {"value", 10},
                  {"scope", "category"},
                  {"category_id", env.shop().categories.at("Rolls")},
                  {"is_active", true}});
    const std::unique_ptr<SellScreen> opened = openSmallSellScreen(env);
    QVERIFY(opened);
    SellScreen& screen = *opened;
    for (int i = 1; i <= 8; ++i) {
        screen.searchField()->setText(QStringLiteral("roll-%1").arg(i));
        QTest::keyClick(screen.searchField(), Qt::Key_Return);
    }
    QCOMPARE(screen.state().cart.size(), std::size_t(8));
    QVERIFY(mwtest::waitForPreview(screen));
    QVERIFY(mwtest::child<QWidget>(&screen, "promotionsValue")->isVisible());

    // Scrolled to the end, as after scanning a long sale; the finger goes to + on the last line.
    auto* lines = mwtest::child<QAbstractScrollArea>(&screen, "cartLineRows");
    QVERIFY(lines->verticalScrollBar()->maximum() > 0);
    lines->verticalScrollBar()->setValue(lines->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    auto* lastMore = mwtest::child<QWidget>(&screen, "cartLine_7")->findChild<QWidget*>("cartLineMore");
    const QPoint finger = lastMore->mapTo(lines->viewport(), lastMore->rect().center());
    auto tapAtFinger = [&] {
        QWidget* under = lines->viewport()->childAt(finger);
        QVERIFY2(under, "nothing under the finger");
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(lines->viewport(), finger));
        QCoreApplication::processEvents();
    };
    tapAtFinger();
    QCOMPARE(screen.state().cart[7].quantity, 2.0);
    tapAtFinger();  // before the backend answers: the figures stale, their rows hidden
    QVERIFY(mwtest::waitForPreview(screen));
    tapAtFinger();  // after it answered: the rows are back
    QCoreApplication::processEvents();
    std::vector<double> quantities;
    for (const auto& line : screen.state().cart)
        quantities.push_back(line.quantity);
    QCOMPARE(quantities, (std::vector<double>{1, 1, 1, 1, 1, 1, 1, 4}));
}

void SmallTillScreen::tilesFillTheirRowsAndBadgesFit_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("language");
    for (const QSize size : mwtest::tillScreenSizes()) {
        for (const char* language : {"en", "ur"})
            QTest::newRow(qPrintable(mwtest::sizeTag(size) + "-" + language))
                << size << QString::fromUtf8(language);
    }
}

void SmallTillScreen::tilesFillTheirRowsAndBadgesFit() {
    QFETCH(QSize, size);
    QFETCH(QString, language);
    mwtest::ScreenTestEnv env;
    mw::registerCheckoutScreens();
    env.signInAs("cashier");
    env.state().till().setCurrentShift(env.openTill(100));
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, language);
    mw::NavigationFrame frame(env.state());
    SellScreen* screen = openTillWindow(env, frame, size);
    QVERIFY(screen);
    QCoreApplication::processEvents();

    // The first row holds as many tiles as its width has room for: no column is left empty.
    auto* grid = mwtest::child<QListView>(screen, "productGrid");
    QVERIFY(grid && grid->model()->rowCount() > 4);
    const QRect first = grid->visualRect(grid->model()->index(0, 0));
    int inRow = 0;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        inRow += grid->visualRect(grid->model()->index(row, 0)).top() == first.top() ? 1 : 0;
    QVERIFY2((inRow + 1) * first.width() > grid->viewport()->width(),
             qPrintable(QStringLiteral("%1 tiles of %2 px in a row of %3 px")
                            .arg(inRow)
                            .arg(first.width())
                            .arg(grid->viewport()->width())));

    // The seeded shop has one product low on stock and one out of it.
    auto* delegate = qobject_cast<mw::ProductTileDelegate*>(grid->itemDelegate());
    QVERIFY(delegate);
    int badges = 0;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QModelIndex index = grid->model()->index(row, 0);
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.rect = grid->visualRect(index);
        option.font = grid->font();
        option.widget = grid;
        const mw::ProductTileDelegate::Badge badge = delegate->badgeOf(option, index);
        if (badge.text.isEmpty())
            continue;
        ++badges;
        const int needed = mw::Pill::pillSize(badge.text, badge.font).width();
        QVERIFY2(needed <= badge.box.width() && option.rect.contains(badge.box),
                 qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3 px in a %4 px cell")
                                .arg(badge.text)
                                .arg(needed)
                                .arg(badge.box.width())
                                .arg(option.rect.width())));
    }
    QCOMPARE(badges, 2);
}

void SmallTillScreen::outOfStockBigTileIsDarkInTheDarkTheme() {
    mwtest::ScreenTestEnv env;
    mw::registerCheckoutScreens();
    env.signInAs("cashier");
    env.state().till().setCurrentShift(env.openTill(100));
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Dark, QStringLiteral("en"));
    mw::NavigationFrame frame(env.state());
    SellScreen* screen = openTillWindow(env, frame, QSize(1366, 768));
    QVERIFY(screen);
    screen->state().bigButtons = true;
    screen->state().update();
    QCoreApplication::processEvents();
    auto* grid = mwtest::child<QListView>(screen, "productGrid");
    QModelIndex juice;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QModelIndex index = grid->model()->index(row, 0);
        if (index.data(Qt::DisplayRole).toString() == QStringLiteral("Orange Juice"))
            juice = index;
    }
    QVERIFY(juice.isValid());
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.font = grid->font();
    option.widget = grid;
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.rect = QRect(QPoint(0, 0), grid->visualRect(juice).size());
    QImage picture(option.rect.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        grid->itemDelegate()->paint(&painter, option, juice);
    }
    // A spot of the tile clear of its text, at the trailing edge halfway down.
    const QColor fill = picture.pixelColor(option.rect.width() - mw::ProductTileDelegate::gap / 2 - 6,
                                           option.rect.height() / 2);
    QVERIFY2(fill.alpha() == 255 && fill.lightness() < 96, qPrintable(fill.name()));
}

void SmallTillScreen::theWholeWindowShowsTwoWholeCartLines() {
    QFETCH(QSize, size);
    QFETCH(QString, language);
    mwtest::ScreenTestEnv env({.modules = {"tables", "gift_cards"}});
    mw::registerCheckoutScreens();
    env.signInAs("cashier");
    env.state().till().setCurrentShift(env.openTill(100));
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, language);
    mw::NavigationFrame frame(env.state());
    SellScreen* screen = openTillWindow(env, frame, size);
    QVERIFY(screen);
    for (const char* name : {"Bread Loaf", "Cheddar 200g", "Croissant"})
        QVERIFY(mwtest::tapProduct(*screen, name));
    QVERIFY(mwtest::waitForPreview(*screen));
    // Under the rail, the top bar, the section tabs and the till's card, the cart still shows at
    // least two of its lines whole above Total and Pay.
    auto* rows = mwtest::child<QAbstractScrollArea>(screen, "cartLineRows");
    QVERIFY(rows);
    const QRect view(rows->viewport()->mapTo(&frame, QPoint(0, 0)), rows->viewport()->size());
    int whole = 0;
    for (const QWidget* line :
         rows->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^cartLine_\\d+$")))) {
        if (line->isVisible() && view.contains(QRect(line->mapTo(&frame, QPoint(0, 0)), line->size())))
            ++whole;
    }
    QVERIFY2(whole >= 2, qPrintable(QStringLiteral("%1 whole lines in %2 px").arg(whole).arg(view.height())));
    // The till's line over the catalogue keeps the drawer's amount whole, dropping lesser parts
    // for it.
    auto* status = mwtest::child<QLabel>(screen, "tillStatusText");
    QVERIFY(status);
    QVERIFY2(status->text().contains(mw::formatMoney(100)) && !status->text().endsWith(QChar(0x2026)),
             qPrintable(status->text()));
}

void SmallTillScreen::payKeepsItsHeightThroughFormsAndThemes() {
    // Opened in the full form, on a till of 1280 x 800.
    mwtest::ScreenTestEnv env({.modules = {"tables"}});
    env.signInAs("cashier");
    env.state().till().setCurrentShift(env.openTill(100));
    SellScreen screen;
    mwtest::placeOnScreen(&screen, QSize(1280, 800));
    screen.resize(1280 - 246, 800 - 64);
    screen.show();
    QVERIFY(QTest::qWaitFor([&] { return screen.view() == SellScreen::View::Selling; }, 5000));
    QVERIFY(mwtest::tapProduct(screen, "Bread Loaf"));
    auto* panel = screen.cartPanel();
    auto* pay = mwtest::child<QWidget>(&screen, "payButton");
    QVERIFY(!panel->compact());
    // Once the tapped line's layout has settled (a loaded machine can paint in between).
    QTRY_COMPARE(pay->height(), 60);
    // The sheets applied anew with the theme, then the compact form and back.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Dark, QStringLiteral("en"));
    QCoreApplication::processEvents();
    QTRY_COMPARE(pay->height(), 60);
    screen.resize(1024 - 246, 600 - 64);
    QTRY_VERIFY(panel->compact());
    QTRY_COMPARE(pay->height(), 48);
    screen.resize(1280 - 246, 800 - 64);
    QTRY_VERIFY(!panel->compact());
    QTRY_COMPARE(pay->height(), 60);
}

void SmallTillScreen::dialogsOpenCentredAndFit_data() {
    QTest::addColumn<QString>("language");
    for (const char* language : {"en", "ur"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

// Each dialog of the till opened over the whole window on a 1024 x 600 screen: a framed dialog
// centred on the window, inside the screen, its buttons shown; and the empty cart's hint fits
// its box.
void SmallTillScreen::dialogsOpenCentredAndFit() {
    QFETCH(QString, language);
    mwtest::ScreenTestEnv env({.modules = {"tables", "serials"}});
    for (int i = 1; i <= 16; ++i)
        env.call("POST", "/dining-tables", Json{{"name", "Table " + std::to_string(i)}, {"seats", 4}});
    mw::registerCheckoutScreens();
    // A manager, who may take a unit back: the warranty check shows its button too.
    env.signInAs("manager");
    env.state().till().setCurrentShift(env.openTill(100));
    // A unit sold under warranty and money moved, so the dialogs show all they can.
    const QString serial = QStringLiteral("IMEI-3544-0912-7781-20");
    const Json line{{"product_variant_id", env.shop().variants.at("Phone Charger")},
                    {"quantity", 1},
                    {"serials", Json::array({serial.toStdString()})}};
    env.call("POST", "/sales",
             Json{{"lines", Json::array({line})},
                  {"customer_id", env.shop().customers.at("Ayesha Khan")},
                  {"payments", Json::array({Json{{"method", "card"}, {"amount", 15}}})}},
             env.state().api().token().value_or(""));
    env.state().recordCashMovement("in", 10, "top-up");
    env.state().recordCashMovement("out", 5, "window cleaner");
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, language);
    mw::NavigationFrame frame(env.state());
    SellScreen* screen = openTillWindow(env, frame, QSize(1024, 600));
    QVERIFY(screen);
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QWidget& till = *screen;
    const QWidget* main = &frame;
    QStringList problems;

    auto* hint = mwtest::child<QLabel>(&till, "emptyCartText");
    QVERIFY(hint && hint->isVisible());
    if (hint->heightForWidth(hint->width()) > hint->height())
        problems << QStringLiteral("the empty cart's hint needs %1 px in a box of %2")
                        .arg(hint->heightForWidth(hint->width()))
                        .arg(hint->height());

    const auto check = [&](const char* what, const std::vector<const char*>& buttons) {
        return mwtest::whenModal([&problems, what, buttons, main](QWidget* d) {
            const QString why = whyMisplaced(d, main, buttons);
            if (!why.isEmpty())
                problems << QString::fromLatin1(what) + QStringLiteral(": ") + why;
            static_cast<QDialog*>(d)->done(QDialog::Rejected);
        });
    };
    {
        // With a unit found: its box and the take-back button below the field.
        auto seen = mwtest::whenModal([&](QWidget* d) {
            QTest::keyClicks(mwtest::child<QLineEdit>(d, "warranty_input"), serial);
            mwtest::click(d, "warranty_check");
            (void)QTest::qWaitFor([d] { return mwtest::child<QWidget>(d, "warranty_return") != nullptr; },
                                  3000);
            const QString why = whyMisplaced(d, main, {"warranty_check", "warranty_done"});
            if (!why.isEmpty())
                problems << QStringLiteral("warranty check: ") + why;
            static_cast<QDialog*>(d)->done(QDialog::Rejected);
        });
        mw::showWarrantyCheckDialog(&till);
        QVERIFY(seen.ran());
    }
    {
        auto seen = check("tables", {"tablesClose"});
        (void)mw::TablesScreen::pick(&till);
        QVERIFY(seen.ran());
    }
    std::optional<mwtest::ModalAction> report;
    auto close = mwtest::whenModal([&](QWidget* d) {
        const QString why = whyMisplaced(d, main, {"closeTillConfirm", "closeTill_cancel"});
        if (!why.isEmpty())
            problems << QStringLiteral("close till: ") + why;
        QTest::keyClicks(mwtest::child<QLineEdit>(d, "closeTillCountedEdit"), "104");
        report.emplace(check("Z report", {"tillReportDone"}));
        mwtest::click(d, "closeTillConfirm");
    });
    mw::showCloseTillDialog(&till, env.state(), QStringLiteral("$"));
    QVERIFY(close.ran());
    QVERIFY2(close.failure().isEmpty(), qPrintable(close.failure()));
    QTRY_VERIFY(report && report->ran());
    QVERIFY2(report->failure().isEmpty(), qPrintable(report->failure()));
    for (const QString& problem : problems)
        qInfo().noquote() << problem;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

MIRROWEN_QTEST_MAIN(SmallTillScreen)
#include "tst_SmallTillScreen.moc"
