// The sell screen through its widgets against the real backend: loading and its failure with
// Retry, the till's views, the category chips and the search filter, the cart panel's title and
// the enabled states of its buttons, the tile mode, the keys and the scan field's focus after
// every dialog.
#include "screens/support/DrawnTexts.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/SellScreenActions.h"
#include "support/Contrast.h"
#include "support/QtTestRegistry.h"

#include "app/frame/NavigationFrame.h"
#include "app/widgets/pictures/EntityAvatar.h"
#include "i18n/MoneyFormat.h"
#include "program/CheckoutScreens.h"
#include "screens/checkout/cart/CartController.h"
#include "screens/checkout/cart/CartLineTile.h"
#include "screens/checkout/openbill/OpenBillController.h"
#include "screens/checkout/preview/LivePreview.h"
#include "screens/checkout/sell/BuiltCatalog.h"
#include "screens/checkout/sell/CartPanel.h"
#include "screens/checkout/sell/CategoryChips.h"
#include "screens/checkout/sell/ProductGridModel.h"
#include "screens/checkout/sell/ProductTileDelegate.h"
#include "screens/checkout/sell/SellScreen.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <map>
#include <set>
#include <string>

using mw::SellScreen;

namespace {

// Spins the event loop while it waits, so replies and timers still reach the window. It answers
// false once ms have gone by without the view, which is why callers wrap it in QVERIFY instead of
// relying on it to fail the test.
bool waitView(SellScreen& screen, SellScreen::View view, int ms = 5000) {
    return QTest::qWaitFor([&] { return screen.view() == view; }, ms);
}

// Shows the screen at the size given and answers whether it came to its selling view.
bool showSelling(SellScreen& screen, QSize size = {1200, 800}) {
    // The size is set before the window is shown, so the first layout, and with it the number of
    // grid columns, is already the one the test measures.
    screen.resize(size);
    screen.show();
    return waitView(screen, SellScreen::View::Selling);
}

// Read from the model row by row, not from what is painted, so the list follows the filter and its
// order and also holds products scrolled out of view.
QStringList gridNames(SellScreen& screen) {
    QStringList names;
    for (int i = 0; i < screen.gridModel()->rowCount(); ++i)
        names << QString::fromStdString(screen.gridModel()->productAt(i)->name);
    return names;
}

// A line put straight into the cart, past the product tiles. With sent set it counts as already
// gone to the kitchen: a bill that holds nothing but such lines leaves Send to kitchen disabled.
mw::CartLine line(const char* name, double price, double quantity, bool sent = false) {
    mw::CartLine l = mwtest::cartLine(name, price, quantity);
    l.sent = sent;
    return l;
}

// The price checks the screen has asked the backend for.
int previewsAsked(mwtest::ScreenTestEnv& env) {
    // A running total since the environment was made. Tests take it once before a change and
    // compare the difference, as in previewsAsked(env) - previews being 1.
    return env.calls().count("POST", "/sales/preview");
}

// The object name of the dialog that running this opens within ms (left with Escape), or "none".
QString dialogOpenedBy(const std::function<void()>& run, int ms = 5000) {
    // Shared with the handler by value, so the string is still there if the handler runs after
    // this function has returned.
    auto name = std::make_shared<QString>(QStringLiteral("none"));
    // The handler is armed before run() is called, because a modal dialog can keep run() from
    // returning until somebody closes it.
    auto seen = mwtest::whenModal(
        [name](QWidget* d) {
            *name = d->objectName();
            QTest::keyClick(d, Qt::Key_Escape);
        },
        ms);
    run();
    // First wait until the handler has run or has given up, with a second more than its own limit,
    // then until no modal window is left. A dialog that Escape does not close gives "still open";
    // when none came up the name keeps its first value, "none".
    if (!QTest::qWaitFor([&] { return seen.ran() || !seen.failure().isEmpty(); }, ms + 1000) ||
        !QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 2000))
        return QStringLiteral("still open");
    return *name;
}

// Names in cart order, duplicates included, so a test can compare both what is in the sale and
// where it stands.
QStringList cartNames(SellScreen& screen) {
    QStringList names;
    for (const mw::CartLine& l : screen.state().cart)
        names << QString::fromStdString(l.name);
    return names;
}

// Counts the paints of the widgets it watches and of their children.
class PaintCount : public QObject {
  public:
    // The filter sits on the application because a paint event goes to the widget being painted: a
    // filter on a root would not see its children's paints. The roots are kept as plain pointers
    // and must outlive the counter's last paint event.
    explicit PaintCount(std::vector<QWidget*> roots) : roots_(std::move(roots)) {
        qApp->installEventFilter(this);
    }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    // Public and writable: a test sets it to 0 before a change and reads it afterwards.
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A widget that lies under two of the roots is counted once for each of them, so give it
        // roots that do not contain one another when the exact number matters.
        if (event->type() == QEvent::Paint && widget)
            for (QWidget* root : roots_)
                if (widget == root || root->isAncestorOf(widget))
                    ++paints;
        // False lets the event go on to its widget. True would swallow it, and the widgets would
        // no longer be painted.
        return false;
    }

  private:
    std::vector<QWidget*> roots_;
};

// Waits until the screen has painted nothing for 100 ms: whatever showing it (or the last test's
// change of look) set off is done.
bool paintsSettled(QWidget* screen) {
    // Compares the count before and after each 100 ms wait. After 50 rounds, about five seconds,
    // it gives up and answers false, as a screen with a running animation or a blinking cursor
    // would make it.
    PaintCount all({screen});
    for (int round = 0; round < 50; ++round) {
        const int before = all.paints;
        QTest::qWait(100);
        if (all.paints == before)
            return true;
    }
    return false;
}

// The owner's window with a till open: the frame, its till once loaded, and another section
// to go to.
struct FrameTill {
    // The order matters: the checkout screens are registered and the owner's till is open before
    // the frame is made, so the first checkout() finds a till to sell at. The environment is held
    // by reference and has to outlive this object.
    explicit FrameTill(mwtest::ScreenTestEnv& env) : env(env) {
        mw::registerCheckoutScreens();
        env.signInAs("owner");
        env.openTill(50);
        remake();
    }
    // Tests that change user reset the frame themselves before the next sign-in. Called with a
    // frame still in place, this would build the new window while the old one is alive, since the
    // assignment destroys the old one last.
    void remake() {
        frame = std::make_unique<mw::NavigationFrame>(env.state());
        frame->resize(1280, 800);
        frame->show();
    }
    // Opens the section and waits for loading to end. Null means that another kind of screen came
    // up or that it was still loading after 8 seconds. The view may also be the error or the till
    // page, so a caller that needs Selling checks it. The pointer is good until leave() or until
    // the frame goes.
    SellScreen* checkout() {
        frame->openSection("Checkout");
        auto* screen = qobject_cast<SellScreen*>(frame->currentScreen());
        return screen && QTest::qWaitFor([&] { return screen->view() != SellScreen::View::Loading; }, 8000)
                   ? screen
                   : nullptr;
    }
    // Inventory, once the till's screen is gone.
    bool leave() {
        // A QPointer turns null when its widget is destroyed. Waiting for that ensures that the
        // next checkout() gets a newly made screen and not the one just left.
        QPointer<QWidget> till = frame->currentScreen();
        frame->openSection("Inventory");
        return QTest::qWaitFor([&] { return !till; }, 5000);
    }

    mwtest::ScreenTestEnv& env;
    // Owned here so that a test can destroy the window at a chosen moment with reset(), for
    // instance between one user's sign-out and the next one's sign-in.
    std::unique_ptr<mw::NavigationFrame> frame;
};

}  // namespace

// Each test builds its own ScreenTestEnv, so no till, catalogue or held sale passes from one to
// the next. A slot ending in _data supplies the rows, and Qt Test runs the slot of the same name
// once for every row.
class SellScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void failedLoadShowsErrorThenRetryLoads();
    void opensTillPageWithoutTillAndSellsWithOne();
    void readsTheSymbolOfTheTill();
    void theCatalogueReadInHalvesIsTheWholeOne();
    void aProductThatDoesNotReadFailsTheLoadWithRetry();
    void theCatalogueIsAskedForOffTheWindowsThread();
    void extrasFillWhatTheyCanAndNeverFailTheLoad_data();
    void extrasFillWhatTheyCanAndNeverFailTheLoad();
    void chipsAndSearchFilterTheGrid_data();
    void chipsAndSearchFilterTheGrid();
    void cartTitleAndButtonStates();
    void keysWorkFromAnywhereInTheScreen();
    void attachesACustomerThroughThePicker();
    void everyDialogGivesTheScanFieldBack();
    void tileModeStartsFromTheModuleAndSurvivesReload();
    void checkoutEntryOfTheFrameOpensTheTill();
    void theSaleInProgressOutlivesTheScreen();
    void aRecalledSaleLeftAtTheTillIsHeldOnceAtSignOut_data();
    void aRecalledSaleLeftAtTheTillIsHeldOnceAtSignOut();
    void closingTheWindowHoldsTheSaleOnce_data();
    void closingTheWindowHoldsTheSaleOnce();
    void aLongWordOnATileIsNeverBrokenInTwo_data();
    void aLongWordOnATileIsNeverBrokenInTwo();
    void aTileShowsItsPriceWholeOnOneLine_data();
    void aTileShowsItsPriceWholeOnOneLine();
    void stockBadgesReadOnADarkTile();
    void aDishMadeFromARecipeShowsNoStockBadgeOfItsOwn();
    void eachChangeRedrawsOnlyTheViewThatShowsIt();
};

// Runs the whole path once per request: Loading, Error, a click on Retry, Selling. The one line
// put into the cart beforehand has to be there at both ends.
void SellScreenTest::failedLoadShowsErrorThenRetryLoads() {
    // Each of the three first requests fails the whole load; the cart is left alone.
    for (const char* failing : {"GET /products", "GET /pos/config", "GET /shifts/current"}) {
        mwtest::ScreenTestEnv env;
        env.signInAs("cashier");
        env.openTill(50);
        // Set before the screen exists, so that its first load already meets the failure.
        env.calls().failing = {failing};
        SellScreen screen;
        screen.state().cart.push_back(line("Kept", 1, 1));
        screen.resize(1200, 800);
        screen.show();
        // Checked straight after show(), before the event loop has been given a turn by the test:
        // the screen starts out loading and does not hold show() up until the answers are in.
        QCOMPARE(screen.view(), SellScreen::View::Loading);
        QVERIFY2(waitView(screen, SellScreen::View::Error), failing);
        auto* message = screen.findChild<QLabel*>("errorRetryMessage");
        QVERIFY(message && message->isVisible());
        QCOMPARE(message->text(), QString("Could not load the catalog.\nconnection lost"));
        QCOMPARE(screen.state().cart.size(), std::size_t(1));

        // Cleared before the click, since Retry sends the requests again and would otherwise end
        // in the same error.
        env.calls().failing.clear();
        QTest::mouseClick(screen.findChild<QAbstractButton*>("errorRetryButton"), Qt::LeftButton);
        QVERIFY(waitView(screen, SellScreen::View::Selling));
        QCOMPARE(screen.gridModel()->rowCount(), 6);
        QCOMPARE(screen.state().cart.size(), std::size_t(1));
        // The message has to be gone from the widget tree, not merely hidden: findChild would
        // still find a hidden one.
        QVERIFY(!screen.findChild<QLabel*>("errorRetryMessage"));
    }
}

// One screen goes through the full round: the till page, selling once a till is opened, and the
// till page again after it is closed.
void SellScreenTest::opensTillPageWithoutTillAndSellsWithOne() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    SellScreen screen;
    screen.resize(1200, 800);
    screen.show();
    QVERIFY(waitView(screen, SellScreen::View::OpenTill));
    // Tells "asked, and no till is open" from "not asked yet". Without it the page could be
    // showing only because the shift had not been read.
    QVERIFY(env.state().till().shiftLoaded());
    QVERIFY(!screen.findChild<QWidget*>("sellingView")->isVisible());

    // The page opens the till; the selling view comes back with the cart as it was.
    screen.state().cart.push_back(line("Kept", 2, 1));
    auto* floatEdit = screen.findChild<QLineEdit*>("openTillFloatEdit");
    QVERIFY(floatEdit && floatEdit->isVisible());
    // Any amount already in the field would otherwise be typed onto. moneyInputText writes the 20
    // in the form the field reads, so the test holds with a decimal comma too.
    floatEdit->clear();
    QTest::keyClicks(floatEdit, mw::moneyInputText(20));
    QTest::mouseClick(screen.findChild<QAbstractButton*>("openTillButton"), Qt::LeftButton);
    QVERIFY(waitView(screen, SellScreen::View::Selling));
    QVERIFY(screen.findChild<QWidget*>("tillStatusCard"));
    QCOMPARE(env.state().till().currentShift()["opening_float"].get<double>(), 20.0);
    QCOMPARE(screen.state().cart.size(), std::size_t(1));
    QCOMPARE(screen.state().currencySymbol, env.commaDecimal() ? QString("€") : QString("$"));
    // Retried instead of compared once, because the focus may move to the scan field a few events
    // after the view has changed.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(screen.searchField()));

    // Closing the till from its card: the counted cash, the Z report, then the page again.
    std::optional<mwtest::ModalAction> report;
    // The report's watcher and name are declared outside the closing dialog's handler because they
    // are still read after it has ended.
    QString reportName;
    auto close = mwtest::whenModal([&](QWidget* dialog) {
        // Two dialogs follow one another, so the watcher for the report is armed inside the
        // handler of the first, before the confirm click that leads to it. Armed together with the
        // first, it would be waiting while the closing dialog was still the one open.
        report = mwtest::whenModal<QDialog>([&](QDialog* d) {
            reportName = d->objectName();
            d->reject();
        });
        // The counted cash equals the opening float of 20, as nothing was sold in between.
        auto* counted = dialog->findChild<QLineEdit*>("closeTillCountedEdit");
        counted->clear();
        QTest::keyClicks(counted, mw::moneyInputText(20));
        QTest::mouseClick(dialog->findChild<QAbstractButton*>("closeTillConfirm"), Qt::LeftButton);
    });
    QTest::mouseClick(screen.findChild<QAbstractButton*>("tillCloseTill"), Qt::LeftButton);
    QTRY_VERIFY(close.ran());
    QVERIFY2(close.failure().isEmpty(), qPrintable(close.failure()));
    QVERIFY(waitView(screen, SellScreen::View::OpenTill));
    // The optional is tested first: it stays empty if the closing dialog's handler did not get as
    // far as arming the second watcher.
    QTRY_VERIFY(report && report->ran());
    QCOMPARE(reportName, QString("tillReportDialog"));
    QVERIFY(env.state().till().currentShift().is_null());
}

// Two stored symbols, each in a fresh shop: "Rs" is taken over, while an empty one leaves the
// screen at "$".
void SellScreenTest::readsTheSymbolOfTheTill() {
    // An empty symbol (which the settings form would refuse) keeps the one the screen had.
    const struct {
        const char* symbol;
        const char* wantedSymbol;
    } cases[] = {{"Rs", "Rs"}, {"", "$"}};
    for (const auto& c : cases) {
        mwtest::ScreenTestEnv env;
        // Written straight into the table, past the form's checks, and before the sign-in, so the
        // configuration the screen reads already carries it.
        env.db().execute("UPDATE tenants SET currency_symbol = ?", mw::Json::array({c.symbol}));
        env.signInAs("cashier");
        env.openTill();
        SellScreen screen;
        screen.show();
        QVERIFY(waitView(screen, SellScreen::View::Selling));
        QCOMPARE(screen.state().currencySymbol, QString(c.wantedSymbol));
    }
}

namespace {

// Every figure a tile or the filter reads of one product, as text.
QString figuresOf(const mw::CatalogProduct& p, const mw::ProductGridModel::Keys& k) {
    // An absent number is written as -1 and an absent text as "-", so a product without a stock
    // level does not compare equal to one with a stock of 0.
    QString out = QString("%1|%2|%3|%4|%5|").arg(p.id).arg(QString::fromStdString(p.name));
    out = out.arg(p.categoryName ? QString::fromStdString(*p.categoryName) : "-")
              .arg(p.stockOnHand.value_or(-1))
              .arg(p.reorderLevel.value_or(-1));
    // The variants follow in their own order, so a list with the right variants in another order
    // would differ as well.
    for (const mw::CatalogVariant& v : p.variants)
        out += QString("%1:%2:%3:%4;")
                   .arg(v.id)
                   .arg(v.salePrice)
                   .arg(v.barcode.value_or("-").c_str())
                   .arg(v.sku.value_or("-").c_str());
    // The closing + or - tells a product with no category from one whose category key is merely
    // empty.
    return out + k.name + "|" + k.barcode + "|" + k.sku + "|" + k.category + (k.hasCategory ? "+" : "-");
}

}  // namespace

// The expected values come from one pass over the same rows through listFromJson and keysOf. They
// are compared with what BuiltCatalog makes, first for good lists of growing length and then for
// lists that cannot be read.
void SellScreenTest::theCatalogueReadInHalvesIsTheWholeOne() {
    // The till reads its catalogue in two halves at once: every length of list, odd or even,
    // gives what one pass over it gives, in its order.
    mwtest::ScreenTestEnv env;
    // Its category differs from "Bakery" in case alone. It shows that the two stay separate and
    // that "bakery" sorts behind "Drinks" by character code.
    env.addProduct({"bread roll", 0.40, "bakery", "", "", 10});
    env.signInAs("cashier");
    env.openTill();
    const mw::Json all = env.state().api().get("/products").at("data");
    // Six products of the seeded shop and the one just added. The length also fixes the loop below
    // at 0 to 7 rows.
    QCOMPARE(all.size(), std::size_t(7));
    // Length 0 gives two empty halves and length 1 leaves one half empty. Lengths such as 3 and 4
    // show that a middle row is neither lost nor read twice.
    for (std::size_t n = 0; n <= all.size(); ++n) {
        // Round brackets on purpose: with braces the array could be taken for the single element
        // of a new list and end up nested one level deeper.
        const mw::Json list(mw::Json::array_t(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)));
        const std::vector<mw::CatalogProduct> whole = mw::CatalogProduct::listFromJson(list);
        const auto keys = mw::ProductGridModel::keysOf(whole);
        std::set<std::string> categories;  // by bytes: the order of character codes
        for (const auto& p : whole)
            if (p.categoryName)
                categories.insert(*p.categoryName);
        // The set has already removed repeated names and put the rest in byte order, so this is
        // the list of categories the built catalogue has to give.
        QStringList sorted;
        for (const std::string& name : categories)
            sorted << QString::fromStdString(name);

        const mw::BuiltCatalog built = mw::BuiltCatalog::fromList(list);
        QCOMPARE(built.products.size(), n);
        QCOMPARE(built.gridKeys.size(), n);
        for (std::size_t i = 0; i < n; ++i)
            QCOMPARE(figuresOf(built.products[i], built.gridKeys[i]), figuresOf(whole[i], keys[i]));
        QCOMPARE(built.categories, sorted);
    }

    // A row that does not read fails the whole list with the first such row's error, in
    // whichever half it stands.
    const mw::Json noName{{"id", 1}};
    const mw::Json noId{{"name", "A"}};
    const mw::Json good = all.at(0);
    for (const mw::Json& list :
         {mw::Json::array({noName, good, good, noId}), mw::Json::array({good, good, noId}),
          mw::Json::array({noId, good, noName}), mw::Json::array({good, noName}), mw::Json::object()}) {
        // Both start empty and are filled only by an invalid_argument. An exception of another
        // type is not caught here and would end the test.
        QString wanted, got;
        try {
            (void)mw::CatalogProduct::listFromJson(list);
        } catch (const std::invalid_argument& e) {
            wanted = e.what();
        }
        try {
            (void)mw::BuiltCatalog::fromList(list);
        } catch (const std::invalid_argument& e) {
            got = e.what();
        }
        // Without this check two readers that both accepted a bad list would leave two empty
        // texts, and the comparison below would pass.
        QVERIFY(!wanted.isEmpty());
        QCOMPARE(got, wanted);
    }
}

// The request is held back inside the hook while the test watches the window: its timer has to
// fire although the products have not arrived, and the screen stays at Loading until the hook is
// released.
void SellScreenTest::theCatalogueIsAskedForOffTheWindowsThread() {
    // The products' request runs on a worker with a connection of its own, so the window
    // answers while it runs: its timers come round before the reply is in.
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    env.openTill();
    QThread* window = QThread::currentThread();
    // Atomic because the hook writes and reads them on the thread that makes the request while the
    // test uses them on the window's thread.
    std::atomic<bool> askedOnWindow = false, asked = false, release = false;
    env.calls().before = [&](const std::string& key) {
        if (key != "GET /products")
            return;
        // Once true it stays true, so a single request for the products from the window's thread
        // is enough to fail the test, even if another comes from a worker.
        askedOnWindow = askedOnWindow || QThread::currentThread() == window;
        asked = true;
        // Waits for release in steps of 10 ms, 300 at most, so about three seconds. The limit
        // keeps a failed check from blocking the worker for good.
        for (int i = 0; i < 300 && !release; ++i)
            QThread::msleep(10);
    };
    SellScreen screen;
    screen.resize(1200, 800);
    screen.show();
    QVERIFY(QTest::qWaitFor([&] { return bool(asked); }, 3000));
    int turns = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++turns; });
    // A timer of 5 ms needs to fire five times within a second. If the window's thread were the
    // one sleeping in the hook, it would not fire at all meanwhile.
    tick.start(5);
    QVERIFY(QTest::qWaitFor([&] { return turns >= 5; }, 1000));
    // Still loading after those turns, so the timer really ran during the request and not after
    // the reply.
    QCOMPARE(screen.view(), SellScreen::View::Loading);
    release = true;
    QVERIFY(waitView(screen, SellScreen::View::Selling));
    // The hook refers to local variables of this test, so it is taken off before they go out of
    // scope.
    env.calls().before = nullptr;
    QVERIFY(!askedOnWindow);
    QVERIFY(!screen.state().catalog.empty());
    // The barcode index has to belong to the very catalogue now in the state. An index built from
    // another list would lead scans to the wrong products.
    QVERIFY(screen.state().barcodes.serves(screen.state().catalog));
}

void SellScreenTest::aProductThatDoesNotReadFailsTheLoadWithRetry() {
    // The rows are read in on workers: a bad row in either half of the list still ends the
    // load in its error with Retry, never in a spinner that stays or a grid with gaps.
    for (const bool lastRow : {false, true}) {
        mwtest::ScreenTestEnv env;
        env.signInAs("cashier");
        env.openTill();
        // Rewrites the reply on its way to the screen and leaves the database alone. The name is
        // taken from row 0, or from row size - 1, which lies in the second half.
        env.calls().rewrite = [lastRow](const std::string& key, mw::Json& reply) {
            if (key == "GET /products") {
                mw::Json& rows = reply.at("data");
                rows.at(lastRow ? rows.size() - 1 : 0).erase("name");
            }
        };
        SellScreen screen;
        screen.resize(1200, 800);
        screen.show();
        QVERIFY(waitView(screen, SellScreen::View::Error));
        auto* message = screen.findChild<QLabel*>("errorRetryMessage");
        QVERIFY(message && message->isVisible());
        QVERIFY2(message->text().startsWith("Could not load the catalog.\n"), qPrintable(message->text()));
        // The text after the first line comes from the reader and has to name the field that was
        // not there, so that the cause can be found.
        QVERIFY2(message->text().contains("name"), qPrintable(message->text()));
        // The rows that could be read are not kept either: the catalogue is taken over whole or
        // not at all.
        QVERIFY(screen.state().catalog.empty());

        env.calls().rewrite = nullptr;
        QTest::mouseClick(screen.findChild<QAbstractButton*>("errorRetryButton"), Qt::LeftButton);
        QVERIFY(waitView(screen, SellScreen::View::Selling));
        QCOMPARE(screen.gridModel()->rowCount(), 6);
    }
}

void SellScreenTest::extrasFillWhatTheyCanAndNeverFailTheLoad_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("options");  // option groups, their links and units filled
    QTest::addColumn<bool>("serials");
    QTest::addColumn<bool>("recipes");
    QTest::newRow("all answer") << "" << true << true << true;
    // Failure of either the option groups or the units leaves all three columns empty, serials and
    // recipes included. The extras and the recipes, in the two rows after these, cost only their
    // own part.
    QTest::newRow("option groups fail") << "GET /modifier-groups" << false << false << false;
    QTest::newRow("units fail") << "GET /uom-meta" << false << false << false;
    QTest::newRow("extras fail alone") << "GET /product-extras" << true << false << true;
    QTest::newRow("recipes fail alone") << "GET /recipes" << true << true << false;
}

void SellScreenTest::extrasFillWhatTheyCanAndNeverFailTheLoad() {
    QFETCH(QString, failing);
    QFETCH(bool, options);
    QFETCH(bool, serials);
    QFETCH(bool, recipes);
    mwtest::ScreenTestEnv env;
    const auto bread = env.shop().products.at("Bread Loaf");
    // Gives Bread Loaf a recipe, so the recipes column has something to find when everything
    // answers. Without it an empty set would be right in all the rows.
    env.call("PUT", "/recipes/" + std::to_string(bread),
             mw::Json{{"ingredients",
                       mw::Json::array({mw::Json{{"variant_id", env.shop().variants.at("Cheddar 200g")},
                                                 {"quantity", 0.1}}})}});
    // A weighed unit, as a business preset would give the shop.
    const auto kg = env.db().insert("uoms", mw::Json{{"tenant_id", 1}, {"name", "Kilogram"}});
    env.db().insert("uom_meta", mw::Json{{"uom_id", kg},
                                         {"abbreviation", "kg"},
                                         {"unit_group", "weight"},
                                         {"base_uom_id", nullptr},
                                         {"factor", 1}});
    env.signInAs("cashier");
    env.openTill();
    if (!failing.isEmpty())
        env.calls().failing = {failing.toStdString()};
    SellScreen screen;
    screen.show();
    QVERIFY(waitView(screen, SellScreen::View::Selling));
    const mw::SellScreenState& s = screen.state();
    // The products themselves have to be there in every row of the table: a failed extra does not
    // keep the till from selling.
    QCOMPARE(s.catalog.size(), std::size_t(6));
    QCOMPARE(s.optionGroups.size(), options ? std::size_t(2) : std::size_t(0));
    // count() == 1 is compared with the flag, so the unit must be present in the rows that expect
    // it and absent in the others.
    QCOMPARE(s.unitMeta.count(kg) == 1, options);
    if (options)
        QCOMPARE(s.unitMeta.at(kg).abbreviation + "/" + s.unitMeta.at(kg).group, QString("kg/weight"));
    // Looked up with find because in some rows there is no entry for the product, and at() would
    // throw there.
    const auto links = s.productOptionGroups.find(env.shop().products.at("Cappuccino"));
    QCOMPARE(links != s.productOptionGroups.end(), options);
    if (options)
        QCOMPARE(links->second, (std::vector<std::int64_t>{env.shop().optionGroups.at("Milk"),
                                                           env.shop().optionGroups.at("Extras")}));
    // Phone Charger is the product of the seeded shop that is sold by serial number.
    QCOMPARE(s.serialProducts.count(env.shop().products.at("Phone Charger")) == 1, serials);
    QCOMPARE(s.recipeProducts.count(bread) == 1, recipes);
}

void SellScreenTest::chipsAndSearchFilterTheGrid_data() {
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // In the order of "/products": by name, as the database compares texts.
    const QStringList all{"Bread Loaf",   "Cappuccino",    "Cheddar 200g", "Croissant",
                          "Orange Juice", "Phone Charger", "bread roll"};
    QTest::newRow("everything") << "All"
                                << "" << all;
    QTest::newRow("one category") << "Drinks"
                                  << "" << QStringList{"Cappuccino", "Orange Juice"};
    QTest::newRow("lower-case category is its own") << "bakery"
                                                    << "" << QStringList{"bread roll"};
    // Blanks at both ends and the upper case are ignored: "  CROIS " is searched as "crois", which
    // "Croissant" contains.
    QTest::newRow("name, any case, trimmed") << "All"
                                             << "  CROIS " << QStringList{"Croissant"};
    QTest::newRow("SKU of the first variant") << "All"
                                              << "brd-0" << QStringList{"Bread Loaf"};
    QTest::newRow("barcode of the first variant") << "All"
                                                  << "4006381" << QStringList{"Bread Loaf"};
    QTest::newRow("barcode on a second variant only") << "All"
                                                      << "9990001112" << QStringList{};
    // Chip and text must both match. The one juice stands under Drinks, so with Bakery chosen
    // nothing is left and the empty message is shown.
    QTest::newRow("category and text together") << "Bakery"
                                                << "juice" << QStringList{};
}

// Each row picks a chip, then types the text, and checks the grid's rows, the empty message and
// the separate rule in matchesCatalogFilter against the same expected list.
void SellScreenTest::chipsAndSearchFilterTheGrid() {
    QFETCH(QString, chip);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    mwtest::ScreenTestEnv env;
    env.addProduct({"bread roll", 0.40, "bakery", "", "", 10});
    // A second variant's barcode is not searched: only the first variant is sold here.
    env.db().insert("product_variants", mw::Json{{"product_id", env.shop().products.at("Cheddar 200g")},
                                                 {"barcode", "9990001112"},
                                                 {"cost_price", 0},
                                                 {"sale_price", 9}});
    env.signInAs("cashier");
    env.openTill();
    SellScreen screen;
    QVERIFY(showSelling(screen));

    auto* chips = screen.findChild<mw::CategoryChips*>("categoryChips");
    // Character-code order: upper case first.
    QCOMPARE(chips->categories(), QStringList({"Bakery", "Dairy", "Drinks", "bakery"}));
    QTest::mouseClick(chips->chip(chip), Qt::LeftButton);
    QCOMPARE(chips->chip(chip)->isSelected(), true);
    // Typed key by key as at the till, so the filter runs on every partial text as well and has to
    // end up right after the last one.
    QTest::keyClicks(screen.searchField(), typed);
    QCOMPARE(gridNames(screen), expected);
    auto* noMatch = screen.findChild<QLabel*>("noProductsMatch");
    // The message and the grid take each other's place: with no row left the label is visible and
    // the grid is not.
    QCOMPARE(noMatch->isVisible(), expected.isEmpty());
    QCOMPARE(screen.grid()->isVisible(), !expected.isEmpty());

    // The model's fast filter and the plain rule agree.
    QStringList byRule;
    // "All" is a chip and not a category, so it is passed on as no category. Passed as a text it
    // would be looked for as a name.
    const std::optional<QString> category = chip == "All" ? std::nullopt : std::optional<QString>(chip);
    for (const auto& p : screen.state().catalog)
        if (mw::matchesCatalogFilter(p, category, typed))
            byRule << QString::fromStdString(p.name);
    QCOMPARE(byRule, expected);

    // Clearing the text brings the category's products back.
    screen.searchField()->clear();
    QCOMPARE(gridNames(screen).isEmpty(), false);
}

// Takes one panel through an empty cart, lines, an open bill, the tables module and a customer.
// The state is set directly, so update() has to follow before the widgets are read.
void SellScreenTest::cartTitleAndButtonStates() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    env.openTill();
    SellScreen screen;
    QVERIFY(showSelling(screen));
    mw::CartPanel* panel = screen.cartPanel();
    auto enabled = [panel](const char* key) { return panel->button(key)->isEnabled(); };
    // The label is looked up at each call, so the answer does not depend on it being the same
    // widget after an update.
    auto title = [&] { return screen.findChild<QLabel*>("cartTitle")->text(); };

    QCOMPARE(title(), QString("Current sale"));
    QVERIFY(screen.findChild<QWidget*>("emptyCart")->isVisible());
    // Held sales can be opened with an empty cart, as recalling one needs no line in hand. The
    // other buttons below act on the cart and stay off.
    QVERIFY(enabled("held"));
    for (const char* key : {"hold", "discount", "split", "quote", "pay"})
        QVERIFY2(!enabled(key), key);
    QCOMPARE(panel->button("pay")->text(), QString("Pay"));
    QVERIFY(!panel->button("tables")->isVisible());

    // One line of three: the title counts lines, not pieces.
    screen.state().cart.push_back(line("Bread Loaf", 2.5, 3));
    screen.state().update();
    QCOMPARE(title(), QString("Current sale · 1 item"));
    for (const char* key : {"hold", "held", "discount", "split", "quote", "pay"})
        QVERIFY2(enabled(key), key);
    // The amount is the backend's: none until its price check answers.
    QCOMPARE(panel->button("pay")->text(), QString("Pay"));
    // Runs the price check now instead of waiting for the scheduled one, so the amount can be read
    // on the next line: 3 x 2.5 = 7.5.
    QVERIFY(screen.cart().ensureCurrentPreview());
    // The two marks around the amount isolate it as left-to-right text, so its symbol and digits
    // keep their order within a right-to-left label.
    QCOMPARE(panel->button("pay")->text(), "Pay \u2066" + mw::formatMoney(7.5) + "\u2069");
    QCOMPARE(screen.findChild<QLabel*>("totalValue")->text(), mw::formatMoney(7.5));
    // This line is marked as sent. It is the one left over further down, when the kitchen button
    // has to switch off.
    screen.state().cart.push_back(line("Croissant", 1.75, 1, true));
    screen.state().update();
    QCOMPARE(title(), QString("Current sale · 2 items"));
    QCOMPARE(dialogOpenedBy([&] { QTest::mouseClick(panel->button("pay"), Qt::LeftButton); }),
             QString("paymentDialog"));
    QCOMPARE(dialogOpenedBy([&] { QTest::mouseClick(panel->button("discount"), Qt::LeftButton); }),
             QString("saleDiscountDialog"));

    // An open bill: no Hold, its name in the title, the tables row with Send to kitchen.
    screen.state().openTab = mw::Json{{"id", 4}, {"table_name", "Table 4"}, {"label", "Window"}};
    screen.state().update();
    // The table's name is preferred to the label "Window", and the number counts the lines, here
    // two.
    QCOMPARE(title(), QString("Table 4 · 2"));
    QVERIFY(!enabled("hold"));
    QVERIFY(panel->button("tables")->isVisible() && enabled("tables"));
    QVERIFY(panel->button("kitchen")->isVisible() && enabled("kitchen"));
    QVERIFY(panel->button("leaveBill")->isVisible());
    // While one order is on its way the button is off, although an unsent line is there: a second
    // press would send the same lines twice.
    screen.state().sendingToKitchen = true;
    screen.state().update();
    QVERIFY(!enabled("kitchen"));
    screen.state().sendingToKitchen = false;
    screen.state().cart.erase(screen.state().cart.begin());  // only the sent line is left
    screen.state().update();
    QVERIFY(!enabled("kitchen"));
    // With neither a table name nor a label the title falls back to a general one, and with an
    // empty cart it carries no count.
    screen.state().openTab = mw::Json{{"id", 5}, {"table_name", nullptr}, {"label", ""}};
    screen.state().cart.clear();
    screen.state().update();
    QCOMPARE(title(), QString("Open bill"));

    // The tables module shows the row without a bill, but not Send to kitchen.
    screen.state().openTab = nullptr;
    env.setModules({"tables"});
    QTRY_VERIFY(panel->button("tables")->isVisible());
    QVERIFY(!panel->button("kitchen")->isVisible());

    // A customer: its name on the button, and the small button that takes it off again.
    screen.state().cart.push_back(line("Bread Loaf", 2.5, 1));
    // Taken before the customer is set, so the single price check counted below covers both steps:
    // setting the customer directly and taking it off with the button.
    const int previews = previewsAsked(env);
    screen.state().customer =
        mw::Customer::fromJson(mw::Json{{"id", 7}, {"name", "Ayesha Khan"}, {"phone", nullptr}});
    screen.state().update();
    QVERIFY(panel->button("customer")->text().startsWith("Ayesha"));
    QVERIFY(panel->button("removeCustomer")->isVisible());
    QTest::mouseClick(panel->button("removeCustomer"), Qt::LeftButton);
    QVERIFY(!screen.state().customer);
    QTRY_COMPARE(previewsAsked(env) - previews, 1);
    QCOMPARE(panel->button("customer")->text(), QString("Customer"));
    QVERIFY(!panel->button("removeCustomer")->isVisible());
}

void SellScreenTest::keysWorkFromAnywhereInTheScreen() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    env.openTill();
    SellScreen screen;
    screen.resize(1200, 800);
    screen.show();
    // focusWidget() gives nothing while no window of the application is active, so the focus
    // checks below need this wait.
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QVERIFY(waitView(screen, SellScreen::View::Selling));

    screen.grid()->setFocus();
    QTest::keyClick(screen.grid(), Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(screen.searchField()));

    // An empty cart: F4 and F8 do nothing.
    QCOMPARE(dialogOpenedBy(
                 [&] {
                     // Nothing is expected to open, so the limit is a short 300 ms: in the good
                     // case this wait runs to its end.
                     QTest::keyClick(screen.grid(), Qt::Key_F4);
                     QTest::keyClick(screen.grid(), Qt::Key_F8);
                 },
                 300),
             QString("none"));
    QVERIFY(env.state().till().heldSales().empty());

    // With an open bill, F8 holds although the Hold button is off.
    screen.state().cart.push_back(line("Bread Loaf", 2.5, 1));
    // The bill has the id 1, which is the address the save is counted at below. No such bill was
    // created on the server.
    screen.state().openTab = mw::Json{{"id", 1}, {"label", "Bar"}};
    screen.state().update();
    // Shows that the key does not go through the button: a click on a disabled button would do
    // nothing, yet F8 still saves the bill.
    QVERIFY(!screen.cartPanel()->button("hold")->isEnabled());
    // Holding a bill saves it to its table (here a bill the server does not know).
    QTest::keyClick(screen.cartPanel(), Qt::Key_F8);
    QCOMPARE(env.calls().count("PUT", "/tabs/1"), 1);
    QVERIFY(mwtest::snackText(&screen).startsWith("The bill could not be saved"));
    // The failed save has to leave the sale in hand, otherwise F4 would find an empty cart and
    // open nothing.
    QCOMPARE(dialogOpenedBy([&] { QTest::keyClick(screen.searchField(), Qt::Key_F4); }),
             QString("paymentDialog"));

    // A feature that throws shows its message; nothing reaches Qt.
    env.calls().failing = {"PUT /tabs/1"};
    QTest::mouseClick(screen.cartPanel()->button("kitchen"), Qt::LeftButton);
    // It follows the message of the failed save.
    QVERIFY(mwtest::waitSnack(&screen, "connection lost", 9000));
}

void SellScreenTest::attachesACustomerThroughThePicker() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    env.openTill();
    SellScreen screen;
    QVERIFY(showSelling(screen));
    screen.state().cart.push_back(line("Bread Loaf", 2.5, 1));
    screen.state().update();
    // Counted after the line was added and before the picker is used. The cancelled visit must not
    // schedule a price check and the successful one must lead to one.
    const int previews = previewsAsked(env);
    QAbstractButton* button = screen.cartPanel()->button("customer");

    // Cancel changes nothing.
    auto cancel = mwtest::rejectNextModal();
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(cancel.ran());
    QVERIFY(!screen.state().customer);
    // Looks for a check that is still scheduled, which the count of requests sent would not show
    // yet.
    QVERIFY(!screen.cart().preview().waiting());

    // Runs inside the open dialog. A check that fails here leaves only this handler, so its
    // outcome is looked at again through pick.failure() once the dialog is gone.
    auto pick = mwtest::whenModal([](QWidget* dialog) {
        auto* search = dialog->findChild<QLineEdit*>("customerSearchEdit");
        QVERIFY(search->text().isEmpty());
        QTest::keyClicks(search, "ayesha");
        QTest::keyClick(search, Qt::Key_Return);
        auto* list = dialog->findChild<QListView*>("customerPickerList");
        QTRY_COMPARE(list->model()->rowCount(), 1);
        // Item views take mouse events on their viewport, and visualRect is given in the
        // viewport's coordinates, so the click goes there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 0)).center());
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(pick.ran());
    QVERIFY2(pick.failure().isEmpty(), qPrintable(pick.failure()));
    QTRY_VERIFY(screen.state().customer.has_value());
    QCOMPARE(screen.state().customer->id, env.shop().customers.at("Ayesha Khan"));
    // The tooltip holds the name in full, while the text on the button is checked by its beginning
    // alone.
    QCOMPARE(button->toolTip(), QString("Ayesha Khan"));
    QVERIFY(screen.cartPanel()->button("removeCustomer")->isVisible());
    QTRY_COMPARE(previewsAsked(env) - previews, 1);
}

// After every dialog a scan is typed at whatever has the focus. It adds a loaf only if that is the
// scan field, so the cart shows that the focus really came back.
void SellScreenTest::everyDialogGivesTheScanFieldBack() {
    mwtest::ScreenTestEnv env({.modules = {"tables", "gift_cards", "serials"}});
    env.signInAs("cashier");
    env.openTill();
    SellScreen screen;
    screen.resize(1280, 820);
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QVERIFY(waitView(screen, SellScreen::View::Selling));
    // One sale is put aside beforehand, so the dialog behind the Held button has an entry to show.
    env.state().addHeldSale(
        mw::HeldSale{"h1", {line("Croissant", 1.75, 1)}, QDateTime::currentDateTime(), {}, {}});

    // A scanner types into whatever has the focus and ends with Return.
    double scanned = 0;
    // Adds up the loaves over all the lines and compares them with a count raised on each call:
    // the third scan has to leave 3. With no widget in focus it answers false and does not raise
    // the count.
    auto scan = [&](const char* code) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return false;
        QTest::keyClicks(target, code);
        QTest::keyClick(target, Qt::Key_Return);
        double breads = 0;
        for (const mw::CartLine& l : screen.state().cart)
            breads += l.name == "Bread Loaf" ? l.quantity : 0;
        return breads == ++scanned;
    };
    QVERIFY(scan("4006381333931"));

    // An unknown code is selected, so the next scan replaces it.
    QTest::keyClicks(screen.searchField(), "999000111");
    // The code matches no product, so Return leaves it in the field, selected. The next scan types
    // over it; appended to it, the text would be no known barcode.
    QTest::keyClick(screen.searchField(), Qt::Key_Return);
    QCOMPARE(screen.searchField()->selectedText(), QString("999000111"));
    QVERIFY(scan("4006381333931"));

    const std::pair<const char*, std::function<void()>> opens[] = {
        {"customer", [&] { QTest::mouseClick(screen.cartPanel()->button("customer"), Qt::LeftButton); }},
        {"discount", [&] { QTest::mouseClick(screen.cartPanel()->button("discount"), Qt::LeftButton); }},
        {"split", [&] { QTest::mouseClick(screen.cartPanel()->button("split"), Qt::LeftButton); }},
        {"pay", [&] { QTest::mouseClick(screen.cartPanel()->button("pay"), Qt::LeftButton); }},
        {"tables", [&] { QTest::mouseClick(screen.cartPanel()->button("tables"), Qt::LeftButton); }},
        {"tillCashInOut", [&] { mwtest::click(&screen, "tillCashInOut"); }},
        {"tillXReport", [&] { mwtest::click(&screen, "tillXReport"); }},
        {"tillGiftCards", [&] { mwtest::click(&screen, "tillGiftCards"); }},
        {"tillWarranty", [&] { mwtest::click(&screen, "tillWarranty"); }},
        {"tillCloseTill", [&] { mwtest::click(&screen, "tillCloseTill"); }},
        {"held", [&] { QTest::mouseClick(screen.cartPanel()->button("held"), Qt::LeftButton); }},
    };
    // Escape, as a cashier leaves a dialog without a choice.
    auto leaveEach = [&](const auto& list) {
        // The list comes in as auto so that arrays of different lengths can be passed. The name of
        // each entry becomes the failure message, which tells the dialog that kept the focus.
        for (const auto& [name, open] : list) {
            // A new watcher for each dialog, armed before it is opened. If nothing opens, the
            // handler does not run and the check below fails with the entry's name.
            auto escape = mwtest::whenModal([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
            open();
            QTRY_VERIFY2(escape.ran(), name);
            QTRY_VERIFY2(!QApplication::activeModalWidget(), name);
            QTRY_VERIFY2(QApplication::focusWidget() == screen.searchField(), name);
            QVERIFY2(scan("4006381333931"), name);
        }
    };
    leaveEach(opens);

    // The dialogs of a cart line: its quantity, the serial number asked as such a product is
    // added and, on a table's bill, the line's note for the kitchen.
    auto lineButton = [&](const char* name) {
        // Row and button are looked up at each click, since the rows may have been made anew after
        // the last scan. If either is not found, nothing is clicked and the watcher reports it.
        auto* row = mwtest::child<QWidget>(&screen, "cartLine_0");
        auto* button = row ? mwtest::child<QAbstractButton>(row, name) : nullptr;
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
    };
    const std::pair<const char*, std::function<void()>> lineOpens[] = {
        {"cartLineQuantity", [&] { lineButton("cartLineQuantity"); }},
        {"serial", [&] { mwtest::tapProduct(screen, "Phone Charger"); }},
    };
    leaveEach(lineOpens);
    const std::int64_t table = env.call("POST", "/dining-tables", mw::Json{{"name", "T9"}, {"seats", 2}})
                                   .at("data")
                                   .at("id")
                                   .get<std::int64_t>();
    // Loading the bill replaces the cart, so the loaves scanned so far are no longer in it.
    screen.openBill().loadTabIntoSale(env.call("POST", "/tabs", mw::Json{{"table_id", table}}).at("data"));
    // The count starts again with the bill's empty cart: the next scan must give 1. Left as it
    // was, scan() would expect all the earlier loaves too.
    scanned = 0;
    QVERIFY(scan("4006381333931"));
    const std::pair<const char*, std::function<void()>> billLineOpens[] = {
        {"cartLineNote", [&] { lineButton("cartLineNote"); }},
    };
    leaveEach(billLineOpens);
}

void SellScreenTest::tileModeStartsFromTheModuleAndSurvivesReload() {
    // The quick_tiles module is what starts the screen with big buttons. The other two settings
    // keep the usual shop and number format while the modules are given.
    mwtest::ScreenTestEnv env(
        {.commaDecimal = mwtest::commaShopRun(), .modules = {"quick_tiles"}, .seedCatalog = true});
    env.signInAs("cashier");
    env.openTill();
    SellScreen screen;
    QVERIFY(showSelling(screen));
    QVERIFY(screen.state().bigButtons);
    // The cell is the tile and the 12 px between tiles: 104 + 12 = 116 high with big buttons, 112
    // + 12 = 124 without.
    QCOMPARE(screen.grid()->gridSize().height(), 104 + 12);

    QTest::mouseClick(screen.findChild<QAbstractButton*>("bigButtonsToggle"), Qt::LeftButton);
    QVERIFY(!screen.state().bigButtons);
    QCOMPARE(screen.grid()->gridSize().height(), 112 + 12);
    // What a completed sale does: a fresh catalogue, the user's choice kept.
    screen.state().reloadCatalog();
    // The view changes at once on the call, so waiting for Selling below waits for the new load
    // and is not satisfied by the old view.
    QCOMPARE(screen.view(), SellScreen::View::Loading);
    QVERIFY(waitView(screen, SellScreen::View::Selling));
    QVERIFY(!screen.state().bigButtons);

    // Tiles of at most 200 px share the width evenly.
    const int width = screen.grid()->viewport()->width() -
                      screen.grid()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                          screen.grid()->verticalScrollBar());
    // The columns are as few as keep a tile within 200 px. With 700 px to share, 700 / 212 rounds
    // up to 4 columns of 175 px, which leaves tiles of 163 px.
    const int cell = screen.grid()->gridSize().width();
    QVERIFY(cell - 12 <= 200);
    QCOMPARE(width / cell, static_cast<int>(std::ceil(width / 212.0)));
    // The last tile of a row ends within the grid: a full row of columns is shown.
    const QRect last = screen.grid()->visualRect(screen.gridModel()->index(width / cell - 1));
    QCOMPARE(last.top(), screen.grid()->visualRect(screen.gridModel()->index(0)).top());
}

// No till is opened for this cashier, so a correctly registered section shows the till page and
// not the selling view.
void SellScreenTest::checkoutEntryOfTheFrameOpensTheTill() {
    mwtest::ScreenTestEnv env;
    mw::registerCheckoutScreens();
    env.signInAs("cashier");
    mw::NavigationFrame frame(env.state());
    frame.resize(1280, 800);
    frame.show();
    frame.openSection("Checkout");
    auto* screen = qobject_cast<SellScreen*>(frame.currentScreen());
    QVERIFY(screen);
    QVERIFY(waitView(*screen, SellScreen::View::OpenTill));
    // The rail carries the shop's name from the till configuration, also right after it changed
    // (the old header lingers until it is deleted; the new one must get the name).
    auto shownName = [&frame] {
        for (QLabel* label : frame.findChildren<QLabel*>("brandShopName"))
            if (label->isVisible())
                return label->text();
        return QString();
    };
    QTRY_COMPARE(shownName(), QString("Corner Shop"));
    // The name is changed at the backend alone. The frame learns of it through
    // reloadShopProfile(), and the label has to follow that.
    env.call("PUT", "/settings",
             mw::Json{{"name", "Lahore Corner Store"},
                      {"currency_symbol", "$"},
                      {"currency_code", "USD"},
                      {"default_tax_rate", 0}});
    env.state().reloadShopProfile();
    QTRY_COMPARE(shownName(), QString("Lahore Corner Store"));
}

// Builds a sale with a customer, a discount and split payments, leaves until the screen has been
// destroyed, and compares what a newly made screen shows on return.
void SellScreenTest::theSaleInProgressOutlivesTheScreen() {
    mwtest::ScreenTestEnv env;
    FrameTill till(env);
    SellScreen* screen = till.checkout();
    QVERIFY(screen);
    for (const char* name : {"Bread Loaf", "Croissant", "Cheddar 200g"})
        QVERIFY2(mwtest::tapProduct(*screen, name), name);
    auto& s = screen->state();
    const std::int64_t ayesha = env.shop().customers.at("Ayesha Khan");
    s.customer = mw::Customer::fromJson(
        mw::Json{{"id", ayesha}, {"name", "Ayesha Khan"}, {"phone", "0300-1234567"}, {"credit_limit", 500}});
    s.saleDiscount = 1;
    const std::vector<mw::Json> splits = {mw::Json{{"method", "cash"}, {"amount", 3}},
                                          mw::Json{{"method", "card"}, {"amount", 2}, {"reference", "4417"}}};
    s.splitPayments = splits;
    s.update();
    // The customer and the discount were set directly on the state, which changes what the preview
    // was made for. A new check is asked for so the total saved below is the one for this sale.
    screen->cart().schedulePreview();
    QTRY_VERIFY(screen->cart().isPreviewCurrent());
    const double total = screen->cart().totals().total;

    QVERIFY(till.leave());
    // Counted after leaving, so a later rise can come only from the new screen.
    const int previews = previewsAsked(env);
    screen = till.checkout();
    QVERIFY(screen);
    QCOMPARE(screen->view(), SellScreen::View::Selling);
    // The state of the first screen went with it. From here on nothing may use s, and everything
    // is read through this new reference.
    const auto& back = screen->state();
    QCOMPARE(cartNames(*screen), (QStringList{"Bread Loaf", "Croissant", "Cheddar 200g"}));
    QVERIFY(back.customer);
    QCOMPARE(back.customer->id, ayesha);
    QCOMPARE(back.customer->name, std::string("Ayesha Khan"));
    QCOMPARE(back.customer->phone.value_or(""), std::string("0300-1234567"));
    QCOMPARE(back.customer->creditLimit, 500.0);
    QCOMPARE(back.saleDiscount, 1.0);
    QCOMPARE(back.splitPayments, splits);
    // Shown as it was, and priced again to the same figures.
    auto* lastRow = mwtest::child<mw::CartLineTile>(screen, "cartLine_2");
    QVERIFY(lastRow && lastRow->isVisible());
    QVERIFY(screen->cartPanel()->button("customer")->text().startsWith("Ayesha"));
    QTRY_VERIFY(screen->cart().isPreviewCurrent());
    // The new screen has to ask again instead of showing the old figures. With the same cart,
    // discount and customer the total must come out equal.
    QVERIFY(previewsAsked(env) > previews);
    QCOMPARE(screen->cart().totals().total, total);
    // The sale went from one screen to the next as the sale in progress. A held copy as well would
    // let it be sold twice.
    QVERIFY(env.state().till().heldSales().empty());
}

void SellScreenTest::aRecalledSaleLeftAtTheTillIsHeldOnceAtSignOut_data() {
    QTest::addColumn<bool>("atTheTill");
    QTest::newRow("signed out at the till") << true;
    QTest::newRow("signed out elsewhere") << false;
}

// Follows one held sale: recalled, carried over a change of section, then put back by the
// sign-out. At the end it has to be held exactly once, for its own user.
void SellScreenTest::aRecalledSaleLeftAtTheTillIsHeldOnceAtSignOut() {
    QFETCH(bool, atTheTill);
    mwtest::ScreenTestEnv env;
    env.addUser("cashier2", "Cashier");
    FrameTill till(env);
    const std::int64_t ayesha = env.shop().customers.at("Ayesha Khan");
    std::vector<mw::CartLine> lines;
    for (const char* name : {"Bread Loaf", "Cheddar 200g"}) {
        mw::CartLine l = mwtest::cartLine(name, 2.5, 2);
        // The ids tie the lines to goods of the seeded shop rather than to names alone.
        l.variantId = env.shop().variants.at(name);
        l.productId = env.shop().products.at(name);
        lines.push_back(l);
    }
    mw::HeldSale aside;
    aside.id = "h1";
    aside.lines = lines;
    aside.heldAt = QDateTime::currentDateTime();
    aside.customerId = ayesha;
    aside.customerName = "Ayesha Khan";
    env.state().addHeldSale(aside);

    SellScreen* screen = till.checkout();
    QVERIFY(screen);
    // Picks the first entry, which is the one sale put aside above.
    auto pick = mwtest::whenModal([](QWidget* d) {
        auto* list = mwtest::child<QListView>(d, "heldSalesList");
        const QRect row = list->visualRect(list->model()->index(0, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    });
    QTest::mouseClick(screen->cartPanel()->button("held"), Qt::LeftButton);
    QVERIFY(pick.ran());
    QVERIFY2(pick.failure().isEmpty(), qPrintable(pick.failure()));
    QCOMPARE(cartNames(*screen), (QStringList{"Bread Loaf", "Cheddar 200g"}));
    // Recalling takes the sale off the held list. If it stayed there, the sign-out would add a
    // second copy of it.
    QVERIFY(env.state().till().heldSales().empty());

    // Left and back, the recalled sale is still the sale in hand.
    QVERIFY(till.leave());
    screen = till.checkout();
    QVERIFY(screen);
    QCOMPARE(cartNames(*screen), (QStringList{"Bread Loaf", "Cheddar 200g"}));
    QVERIFY(screen->state().customer && screen->state().customer->id == ayesha);
    // In one row the sell screen is alive at sign-out and in the other it has already been
    // destroyed. The sale must be held in both, by whichever of them still has it.
    if (!atTheTill)
        QVERIFY(till.leave());

    env.state().signOut();
    // The window goes after the sign-out, so tearing the screen down gets a chance to hold the
    // sale again. The count of 1 below shows that it does not.
    till.frame.reset();
    // Another user on this PC finds neither the sale nor its held copy.
    env.signInAs("cashier2");
    till.remake();
    screen = till.checkout();
    QVERIFY(screen);
    // Neither the cart nor the customer may carry over to the next user, and the held list belongs
    // to the user who held the sale.
    QVERIFY(screen->state().cart.empty() && !screen->state().customer);
    QVERIFY(env.state().till().heldSales().empty());
    env.state().signOut();
    till.frame.reset();

    env.signInAs("owner");
    const auto& held = env.state().till().heldSales();
    // Read straight after the sign-in and before any window exists, so these are the sales kept
    // for the owner and nothing a screen has added.
    QCOMPARE(held.size(), std::size_t(1));
    QCOMPARE(held[0].lines.size(), std::size_t(2));
    QCOMPARE(held[0].lines[1].name, std::string("Cheddar 200g"));
    QCOMPARE(held[0].customerId.value_or(0), ayesha);
    till.remake();
    screen = till.checkout();
    QVERIFY(screen);
    QVERIFY(screen->state().cart.empty());
    // Opening the till does not recall the held sale by itself or store another copy: the cart is
    // empty and the list still has one.
    QCOMPARE(env.state().till().heldSales().size(), std::size_t(1));
}

void SellScreenTest::closingTheWindowHoldsTheSaleOnce_data() {
    QTest::addColumn<bool>("atTheTill");
    QTest::newRow("closed at the till") << true;
    QTest::newRow("closed elsewhere") << false;
}

// Checks that the sale moves to the held list once, whether the sell screen is open or has already
// been left when the closing is announced.
void SellScreenTest::closingTheWindowHoldsTheSaleOnce() {
    QFETCH(bool, atTheTill);
    mwtest::ScreenTestEnv env;
    FrameTill till(env);
    SellScreen* screen = till.checkout();
    QVERIFY(screen);
    for (const char* name : {"Bread Loaf", "Croissant"})
        QVERIFY2(mwtest::tapProduct(*screen, name), name);
    if (!atTheTill)
        QVERIFY(till.leave());
    // The exit of the backups page announces it, then the window's close does again.
    env.state().announceClosing();
    // The second announcement finds nothing left to hold, since the first has emptied the sale in
    // progress.
    env.state().announceClosing();
    const auto& held = env.state().till().heldSales();
    QCOMPARE(held.size(), std::size_t(1));
    QCOMPARE(held[0].lines.size(), std::size_t(2));
    screen = till.checkout();
    QVERIFY(screen);
    QVERIFY(screen->state().cart.empty());
    // Destroying the window is the last step at which the sale could be held again, so the count
    // is taken once more after it.
    till.frame.reset();
    QCOMPARE(env.state().till().heldSales().size(), std::size_t(1));
}

void SellScreenTest::aLongWordOnATileIsNeverBrokenInTwo_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("big");
    for (const char* language : {"en", "ur"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1-tiles").arg(language)))
            << QString::fromLatin1(language) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1-big").arg(language)))
            << QString::fromLatin1(language) << true;
    }
}

// Reads back the text actually drawn on each tile. A word may be shown whole or cut short with an
// ellipsis, but its end may not go on to the next line.
void SellScreenTest::aLongWordOnATileIsNeverBrokenInTwo() {
    QFETCH(QString, language);
    QFETCH(bool, big);
    // Words wider than a tile on a small till, alone and among shorter ones.
    const QStringList names{QStringLiteral("Cappuccino"), QStringLiteral("Multivitamintabletten"),
                            QStringLiteral("Fresh Pasteurisedbuttermilk Jug")};
    mwtest::ScreenTestEnv env;
    // The first name is left out because the seeded shop already sells it. Added again, it would
    // give two rows where one is checked for.
    for (const QString& name : names.mid(1))
        env.addProduct({name.toStdString(), 4.25, "Pantry", "", "", 20});
    env.signInAs("cashier");
    env.openTill();
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, language);
    SellScreen screen;
    // 778 x 536, which makes the tiles narrow enough for the long names to be too wide.
    QVERIFY(showSelling(screen, {1024 - 246, 600 - 64}));
    screen.state().bigButtons = big;
    screen.state().update();
    QCoreApplication::processEvents();
    for (const QString& name : names) {
        // The full name as the search text leaves a single row, so index 0 is the tile to be
        // measured.
        screen.searchField()->setText(name);
        QCoreApplication::processEvents();
        QCOMPARE(screen.gridModel()->rowCount(), 1);
        const QRect tile = screen.grid()->visualRect(screen.gridModel()->index(0, 0));
        const QStringList words = name.split(QLatin1Char(' '));
        // The avatar's letters are drawn on the tile too and could be part of a word. They are
        // passed over below so that they do not count as a broken piece.
        const QString initials = mw::EntityAvatar::initialsOf(name);
        const QStringList lines = mwtest::drawnLines(screen.grid()->viewport(), tile);
        // Every drawn piece of a word is the whole word, or its start before an ellipsis.
        int pieces = 0;
        for (const QString& line : lines) {
            for (QString token : line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                // Where the font has no ellipsis the line ends in three dots.
                const bool elided = token.endsWith(QChar(0x2026)) || token.endsWith(QLatin1String("..."));
                if (elided)
                    token.chop(token.endsWith(QChar(0x2026)) ? 1 : 3);
                const auto holds = [&](const QString& w) { return w.contains(token); };
                // Price and stock texts occur in no word of the name and are skipped. A piece such
                // as "tabletten" does occur in "Multivitamintabletten", so it is looked at and
                // fails, being neither the whole word nor its start.
                if (token.isEmpty() || token == initials || std::none_of(words.begin(), words.end(), holds))
                    continue;
                ++pieces;
                const bool whole = words.contains(token);
                // "Multivita" followed by an ellipsis passes as the start of its word. The same
                // letters without one would mean that the rest was moved to another line.
                const bool start = elided && std::any_of(words.begin(), words.end(), [&](const QString& w) {
                                       return w.startsWith(token);
                                   });
                QVERIFY2(whole || start,
                         qPrintable(name + " drawn as: " + lines.join(QStringLiteral(" / "))));
            }
        }
        // With nothing recognised the checks above would not have run at all, so a tile that drew
        // no part of its name has to fail here.
        QVERIFY2(pieces > 0, qPrintable(name + " not drawn in: " + lines.join(QStringLiteral(" / "))));
    }
}

void SellScreenTest::aTileShowsItsPriceWholeOnOneLine_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("ur") << QStringLiteral("ur");
}

// The amount must stand complete within one drawn line, and no drawn run that starts on the tile
// may reach past its right edge.
void SellScreenTest::aTileShowsItsPriceWholeOnOneLine() {
    QFETCH(QString, language);
    const std::vector<std::pair<std::string, double>> products{{"Basmati Rice 5kg", 1850},
                                                               {"Cooking Oil Tin", 12499.99}};
    mwtest::ScreenTestEnv env;
    // One price without and one with decimals, the second the longer: it is the one that puts the
    // width of a narrow tile to the test.
    for (const auto& [name, price] : products)
        env.addProduct({name, price, "Pantry", "", "", 20});
    env.call("PUT", "/settings",
             mw::Json{{"name", "Corner Shop"},
                      {"currency_symbol", "Rs"},
                      {"currency_code", "PKR"},
                      {"default_tax_rate", 0}});
    env.signInAs("cashier");
    env.openTill();
    // The settings were changed through the backend, so the application reads them again before
    // the screen formats its first price.
    env.state().reloadShopProfile();
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, language);
    SellScreen screen;
    // The sell screen as the frame holds it on a 1024x600 till: beside the rail, under the top bar.
    QVERIFY(showSelling(screen, {1024 - 246, 600 - 64}));
    for (const auto& [name, price] : products) {
        screen.searchField()->setText(QString::fromStdString(name));
        QCoreApplication::processEvents();
        QCOMPARE(screen.gridModel()->rowCount(), 1);
        const QRect tile = screen.grid()->visualRect(screen.gridModel()->index(0, 0));
        // Without the direction marks an Urdu amount carries; the painter draws none of them.
        const QString shown = mwtest::withoutBlanks(mw::formatMoney(price))
                                  .remove(QRegularExpression(QStringLiteral("\\p{Cf}")));
        const QStringList lines = mwtest::drawnLines(screen.grid()->viewport(), tile);
        // Both sides are compared without blanks, so the kind of space between symbol and digits
        // does not matter, while an amount split over two lines is not found in either.
        bool whole = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return mwtest::withoutBlanks(line).contains(shown);
        });
        // The text can be complete and still be cut off at the edge. QRect::right() is the last
        // column inside the tile, so right() + 1 is the edge itself.
        for (const mwtest::DrawnRun& run : mwtest::drawnRuns(screen.grid()->viewport()))
            if (tile.contains(run.at.toPoint()) && run.at.x() + run.width > tile.right() + 1)
                whole = false;
        QVERIFY2(whole,
                 qPrintable(QString::fromStdString(name) + " drawn as: " +
                            mwtest::drawnLines(screen.grid()->viewport(), tile).join(QStringLiteral(" / "))));
    }
}

// Sold out and low stock read on a dark tile: the badge's words stand at least 4.5 : 1 against
// the badge's own fill.
void SellScreenTest::stockBadgesReadOnADarkTile() {
    // The run with a decimal comma would measure the very same colours a second time.
    if (mwtest::commaShopRun())
        QSKIP("colours, not numbers");
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    env.openTill();
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Dark, "en");
    QStringList faint, badges;
    {
        // In a block of its own, so the screen is destroyed before the look is changed back.
        SellScreen screen;
        QVERIFY(showSelling(screen, {1280, 800}));  // every tile of the seeded shop in view
        // The layouts have to be at rest before the picture is taken, because positions of the
        // drawn text are then used to pick pixels from it.
        mwtest::settleLayouts();
        QWidget* viewport = screen.grid()->viewport();
        const QImage image = viewport->grab().toImage();
        for (const mwtest::DrawnRun& run : mwtest::drawnRuns(viewport)) {
            // Badges are recognised by their wording. Names, prices and all other text on the
            // tiles are passed over.
            if (!run.text.contains(QStringLiteral("Sold out")) &&
                !run.text.contains(QStringLiteral("Out of stock")) &&
                !run.text.contains(QStringLiteral(" left")))
                continue;
            badges << run.text;
            const QRect ink = run.ink.toAlignedRect();
            // The fill in the badge's padding, before the first letter.
            const QColor fill = image.pixelColor(ink.left() - 4, ink.center().y());
            const double contrast = mwtest::strongestContrast(image, ink, fill);
            if (contrast < 4.5)
                faint << QStringLiteral("%1: %2 : 1").arg(run.text).arg(contrast);
        }
    }
    // The light look is restored before the checks: a failed QVERIFY2 leaves the function at once,
    // and the tests after it would run in the dark look.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, "en");
    // Guards the check below, which an empty list would pass: at least two badges must have been
    // found and measured.
    QVERIFY2(badges.size() >= 2, qPrintable(badges.join(" / ")));
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(" / ")));
}

// A dish has no stock of its own: however low its own level, its tile shows no badge, while an
// item sold as it is keeps its own.
void SellScreenTest::aDishMadeFromARecipeShowsNoStockBadgeOfItsOwn() {
    mwtest::ScreenTestEnv env;
    // One recipe serves both dishes: 0.1 of a Cheddar each.
    const mw::Json cheese = mw::Json::array(
        {mw::Json{{"variant_id", env.shop().variants.at("Cheddar 200g")}, {"quantity", 0.1}}});
    // Croissant: 3 on hand at a reorder level of 5; Orange Juice: none on hand.
    for (const char* dish : {"Croissant", "Orange Juice"})
        env.call("PUT", "/recipes/" + std::to_string(env.shop().products.at(dish)),
                 mw::Json{{"ingredients", cheese}});
    // The counter-example: an article without a recipe, 2 on hand against a reorder level of 5, so
    // its badge must read "Low · 2 left". It shows that badges are still given at all.
    const auto butter = env.addProduct({"Butter 250g", 2.40, "Dairy", "", "BTR-250", 2, 1.50});
    env.call("PUT", "/products/" + std::to_string(butter) + "/settings", mw::Json{{"reorder_level", 5}});
    env.signInAs("cashier");
    env.openTill();
    SellScreen screen;
    QVERIFY(showSelling(screen, {1280, 800}));
    // The badge's text is asked of the grid's own delegate, so the test does not depend on how or
    // where the badge is painted.
    auto* delegate = qobject_cast<mw::ProductTileDelegate*>(screen.grid()->itemDelegate());
    QVERIFY(delegate);
    std::map<std::string, QString> badges;
    for (int row = 0; row < screen.gridModel()->rowCount(); ++row) {
        const QModelIndex index = screen.gridModel()->index(row, 0);
        // Filled with the rectangle, font and widget of the real grid, since the delegate is asked
        // here without the view that would normally prepare the option.
        QStyleOptionViewItem option;
        option.initFrom(screen.grid());
        option.rect = screen.grid()->visualRect(index);
        option.font = screen.grid()->font();
        option.widget = screen.grid();
        badges[screen.gridModel()->productAt(row)->name] = delegate->badgeOf(option, index).text;
    }
    QCOMPARE(badges.at("Croissant"), QString());
    QCOMPARE(badges.at("Orange Juice"), QString());
    QCOMPARE(badges.at("Butter 250g"), QStringLiteral("Low · 2 left"));
    QCOMPARE(badges.at("Cheddar 200g"), QString());
}

// Two counters watch the two halves of the screen. Each change has to reach the half that shows it
// and leave the other at exactly 0 paints.
void SellScreenTest::eachChangeRedrawsOnlyTheViewThatShowsIt() {
    mwtest::ScreenTestEnv env;
    env.signInAs("cashier");
    env.openTill();
    SellScreen screen;
    QVERIFY(showSelling(screen));
    mw::CartPanel* panel = screen.cartPanel();
    // The grid's side: its tiles, the category chips and the tile-mode button (not the search
    // field, whose cursor blinks).
    PaintCount gridSide({screen.grid(), screen.findChild<QWidget*>("categoryChips"),
                         screen.findChild<QWidget*>("bigButtonsToggle")});
    PaintCount cartSide({panel});
    int gridResets = 0;
    // The three signals by which the model can make the view draw again are counted together, so a
    // reset is noticed even if it led to no paint.
    connect(screen.gridModel(), &QAbstractItemModel::modelReset, this, [&] { ++gridResets; });
    connect(screen.gridModel(), &QAbstractItemModel::layoutChanged, this, [&] { ++gridResets; });
    connect(screen.gridModel(), &QAbstractItemModel::dataChanged, this, [&] { ++gridResets; });
    // The counters start from a quiet screen. Paints left over from showing it would otherwise be
    // put down to the first change.
    QVERIFY(paintsSettled(&screen));

    // A line into the cart, and its price check: the cart shows them, the grid stays as it was.
    gridSide.paints = 0;
    cartSide.paints = 0;
    screen.cart().addToCart(screen.state().catalog.front());
    QTRY_VERIFY(screen.findChild<mw::CartLineTile*>("cartLine_0"));
    // The button reads just "Pay" until the price check has answered, so this waits for both the
    // new line and its amount to be shown.
    QTRY_VERIFY(panel->button("pay")->text() != "Pay");
    QTRY_VERIFY(cartSide.paints > 0);
    // Delivers paints that are still queued. Without it a grid about to be painted would pass as
    // untouched.
    QCoreApplication::processEvents();
    QCOMPARE(gridSide.paints, 0);
    QCOMPARE(gridResets, 0);

    // The stock after a sale and another category: the grid shows them, the cart stays as it was.
    cartSide.paints = 0;
    screen.state().refreshStock({screen.state().catalog.front().variants.front().id});
    QTRY_VERIFY(gridSide.paints > 0);
    QTest::mouseClick(screen.findChild<mw::CategoryChips*>("categoryChips")->chip("Drinks"), Qt::LeftButton);
    QTRY_COMPARE(gridNames(screen), QStringList({"Cappuccino", "Orange Juice"}));
    // The count was not set back after the stock refresh, which brought it to at least 1, so
    // choosing the category has to add to it.
    QTRY_VERIFY(gridSide.paints > 1);
    QCoreApplication::processEvents();
    QCOMPARE(cartSide.paints, 0);
    // The cart has to be unpainted because it did not change, not because it was emptied: its one
    // line is still there.
    QCOMPARE(cartNames(screen).size(), 1);
}

// The generated .moc file is included below because the Q_OBJECT class is declared in this source
// file and not in a header. Without it the class would have no meta-object and its slots could not
// be found.
MIRROWEN_QTEST_MAIN(SellScreenTest)
#include "tst_SellScreen.moc"
