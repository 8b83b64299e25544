// The new purchase order dialog against the real backend: nothing to order from, the first
// supplier and product with their cost, lines added with typed quantities and costs in either
// decimal mark, one order for a double click, and a refusal kept in the dialog with its lines.
#include "screens/backoffice/purchasing/PurchasingTestSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreen.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreenState.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QtTest>

using mw::Json;

namespace {

// Read from the format in force on each call, so the text typed into fields and the labels
// expected later carry the same mark, whether the run uses a point or a comma.
QString poDecimalMark() {
    return mw::MoneyFormat::current().decimalSeparator;
}

// Chooses a product as a person would. QComboBox emits activated only for a user's choice, so
// setCurrentIndex alone would not reach code listening for it, and the signal is emitted by hand.
// A name that is not in the box records a failure and returns from this helper only; the caller
// carries on.
void poPickProduct(QComboBox* box, const QString& name) {
    const int index = box->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Empties the field first, since keyClicks adds to what is there: typing 3 over a default of 1
// would otherwise leave both figures. The text arrives key by key, through the field's own input
// handling, rather than by setText.
void poTypeInto(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Whether the field's text box, as the field clips its text, holds `text` whole.
bool poFieldHolds(const QLineEdit* edit, const QString& text) {
    // The style works out the contents box from this option, so it is filled from the real field
    // and given the frame width. With the frame left out, the box would come out wider than the
    // one the text is drawn in.
    QStyleOptionFrame panel;
    panel.initFrom(edit);
    panel.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit);
    const QRect box = edit->style()
                          ->subElementRect(QStyle::SE_LineEditContents, &panel, edit)
                          .marginsRemoved(edit->textMargins());
    // Two pixels come off each side before the comparison, so a box 100 wide holds a text of at
    // most 96. A text exactly as wide as the room left counts as held.
    return box.width() - 2 * 2 >= edit->fontMetrics().horizontalAdvance(text);
}

// Gives every title first and then every cost, not title and cost in pairs. One line in the dialog
// makes two entries, and three lines make six, with the costs at 3 to 5. The expected lists below
// are written in that order.
QStringList poLineTexts(QWidget* dialog) {
    QStringList out;
    for (auto* title : dialog->findChildren<QLabel*>("poLineTitle"))
        out << title->text();
    for (auto* cost : dialog->findChildren<QLabel*>("poLineCost"))
        out << cost->text();
    return out;
}

}  // namespace

// QtTest runs the private slots as tests and pairs linesRead with linesRead_data by name. Each
// test builds its own ScreenTestEnv, so suppliers, orders and call counts start afresh and the
// tests do not lean on one another.
class NewPurchaseOrderTest : public QObject {
    Q_OBJECT

  private slots:
    void linesRead_data();
    void linesRead();
    void nothingToOrderFrom();
    void orderMadeOnce();
    void refusalKeepsTheLines();
    void dearCostsReadWhole();
};

// The first two columns hold what is typed, the last two the numbers the order line must carry to
// the backend.
void NewPurchaseOrderTest::linesRead_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<double>("sentQuantity");
    QTest::addColumn<double>("sentCost");
    QTest::newRow("plain") << "3"
                           << "2.5" << 3.0 << 2.5;
    // A comma reads as the decimal mark in both runs, so 2,5 becomes 2.5 even where the shop
    // writes a point.
    QTest::newRow("decimal comma") << "2,5"
                                   << "1,25" << 2.5 << 1.25;
    QTest::newRow("blanks") << " 4 "
                            << " 3 " << 4.0 << 3.0;
    // Text that cannot be read falls back to a quantity of 1 and a cost of 0. The dialog keeps
    // such a quantity from being added at all, so this fallback is tested on orderLine directly.
    QTest::newRow("not a number") << "some"
                                  << "free" << 1.0 << 0.0;
    QTest::newRow("empty") << ""
                           << "" << 1.0 << 0.0;
    // Four hundred nines are well formed digits but lie beyond the largest double, about 1.8e308.
    // They take the same fallback as words do, so no infinity reaches the request.
    QTest::newRow("past a double") << QString(400, QChar('9')) << QString(400, QChar('9')) << 1.0 << 0.0;
    // Quantities are cut to three decimals, so 0.12345 is sent as 0.123.
    QTest::newRow("three decimals") << "0.12345"
                                    << "0.5" << 0.123 << 0.5;
    // Zero and negative figures are readable numbers, so they go out as typed instead of being
    // replaced by the fallback. Refusing them is left to the backend, which refusalKeepsTheLines
    // relies on.
    QTest::newRow("zero goes to the route") << "0"
                                            << "-1" << 0.0 << -1.0;
}

void NewPurchaseOrderTest::linesRead() {
    QFETCH(QString, quantity);
    QFETCH(QString, cost);
    mwtest::ScreenTestEnv env;  // the comma run reads with the shop's decimal comma
    env.signInAs("owner");
    mw::CatalogProduct product;
    product.name = "Flour";
    // A product without variants has no variant id to order by, so no line is made whatever was
    // typed, and its cost text is a plain 0.
    const std::optional<Json> none = mw::PurchaseOrdersScreenState::orderLine(product, quantity, cost);
    QVERIFY(!none);
    QCOMPARE(mw::PurchaseOrdersScreenState::unitCostText(product), QString("0"));
    // The variant's own prices, 2 and 1, match no expected cost in the rows. A line that took its
    // cost from the variant rather than from the typed text would therefore fail, also where
    // unreadable text must give 0.
    product.variants.push_back(
        mw::CatalogVariant::fromJson(Json{{"id", 5}, {"sale_price", 2}, {"cost_price", 1}}));
    const std::optional<Json> line = mw::PurchaseOrdersScreenState::orderLine(product, quantity, cost);
    QVERIFY(line);
    QCOMPARE((*line)["product_variant_id"].get<int>(), 5);
    // QTEST compares with the row's column of that name. For doubles the comparison is
    // approximate, so a rounded 0.123 need not match to the last bit.
    QTEST((*line)["quantity_ordered"].get<double>(), "sentQuantity");
    QTEST((*line)["unit_cost"].get<double>(), "sentCost");
}

void NewPurchaseOrderTest::nothingToOrderFrom() {
    mwtest::ScreenTestEnv env;  // products, no supplier
    env.signInAs("owner");
    mw::PurchaseOrdersScreen screen;
    QVERIFY(mwtest::showOrdersPage(screen));
    // Set up before the click, so a dialog opened by it would be caught and closed instead of
    // holding up the test.
    auto none = mwtest::rejectNextModal(500);
    mwtest::click(&screen, "emptyStateAction");
    QVERIFY(mwtest::waitSnack(&screen, "Add at least one supplier and product first."));
    // Waits past the 500 ms given to rejectNextModal, so a dialog that opens late still counts
    // against the test.
    QTest::qWait(550);
    QVERIFY(!none.ran());

    // Lists that fail to load open nothing and say nothing.
    mwtest::addSupplier(env, "Fresh Farms");
    // With a supplier in place, the failing product list is the only thing left that can keep the
    // dialog shut.
    env.calls().failing = {"GET /products"};
    auto still = mwtest::rejectNextModal(500);
    mwtest::click(&screen, "emptyStateAction");
    // One request for each of the two clicks. The count is taken again after the wait, which shows
    // that the failed load is not quietly repeated.
    QTRY_COMPARE(env.calls().count("GET", "/products"), 2);
    QTest::qWait(550);
    QVERIFY(!still.ran());
    QCOMPARE(env.calls().count("GET", "/products"), 2);
}

void NewPurchaseOrderTest::orderMadeOnce() {
    mwtest::ScreenTestEnv env;
    // The last figure is the cost, 1.75 here and 4 for the next product. The cost field must show
    // it when that product is chosen.
    env.addProduct({"Almond Milk", 3, "Drinks", "", "", 0, 1.75});
    env.addProduct({"Apple Cider", 5, "Drinks", "", "", 0, 4});
    mwtest::addSupplier(env, "Fresh Farms");
    // Added after Fresh Farms yet expected as the dialog's first choice, so the preselected
    // supplier cannot simply be the one added first. Its id is kept to check who the stored order
    // went to.
    const std::int64_t bakers = mwtest::addSupplier(env, "Best Bakers");
    env.signInAs("owner");
    mw::PurchaseOrdersScreen screen;
    QVERIFY(mwtest::showOrdersPage(screen));

    // Filled while the dialog is open and compared once it has closed. A failing QVERIFY inside
    // the lambda would leave only the lambda, so the steps there throw instead, and the text is
    // read back from order.failure().
    QString supplier, product, quantity, cost;
    bool createdDisabled = false;
    QStringList lines;
    auto order = mwtest::whenModal<QDialog>([&](QDialog* d) {
        auto* suppliers = mwtest::child<QComboBox>(d, "poSupplier");
        auto* products = mwtest::child<QComboBox>(d, "poProduct");
        auto* qty = mwtest::child<QLineEdit>(d, "poQty");
        auto* unitCost = mwtest::child<QLineEdit>(d, "poUnitCost");
        auto* create = mwtest::child<QPushButton>(d, "newOrder_ok");
        supplier = suppliers->currentText();
        product = products->currentText();
        quantity = qty->text();
        cost = unitCost->text();
        createdDisabled = !create->isEnabled();
        QTest::mouseClick(create, Qt::LeftButton);  // nothing yet: no line

        // The quantity is typed before the product is chosen, to show that a choice replaces the
        // cost with the product's own, here 4, and leaves the typed 2.5 alone.
        poTypeInto(qty, "2" + poDecimalMark() + "5");
        poPickProduct(products, "Apple Cider");
        if (qty->text() != "2" + poDecimalMark() + "5" || unitCost->text() != mw::moneyInputText(4))
            throw std::runtime_error("choosing a product changed the wrong field");
        // Typed over the product's cost of 4, so the first line must read 3.75 and not the
        // catalogue figure.
        poTypeInto(unitCost, "3" + poDecimalMark() + "75");
        mwtest::click(d, "poAddLine");
        // A quantity that is not one number adds no line until it reads.
        poTypeInto(qty, "abc");
        if (mwtest::child<QWidget>(d, "poAddLine")->isEnabled())
            throw std::runtime_error("a quantity that is not a number could be added");
        poTypeInto(qty, "1");
        // Choosing again puts the product's cost back, from the typed 3.75 to 1.75, which both
        // later lines are expected to carry.
        poPickProduct(products, "Almond Milk");
        mwtest::click(d, "poAddLine");
        mwtest::click(d, "poAddLine");  // the same product again: a line of its own
        lines = poLineTexts(d);
        // The newest line is in view: the form grows, or scrolls once the screen is full.
        const QString hidden = mwtest::whyNotShownWholeSoon(d->findChild<QWidget*>("poLine_3"));
        if (!hidden.isEmpty())
            throw std::runtime_error(hidden.toStdString());
        // A double click and one more press on the same button. The count of POST requests further
        // down must still be 1, and so must the number of stored orders.
        QTest::mouseDClick(create, Qt::LeftButton);
        QTest::mouseClick(create, Qt::LeftButton);
    });
    // A double click on the button loads the lists once and opens one dialog.
    auto* start = mwtest::child<QPushButton>(&screen, "emptyStateAction");
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY(order.ran());
    QVERIFY2(order.failure().isEmpty(), qPrintable(order.failure()));
    QCOMPARE(supplier, QString("Best Bakers"));
    QCOMPARE(product, QString("Almond Milk"));
    QCOMPARE(quantity, QString("1"));
    QCOMPARE(cost, mw::moneyInputText(1.75));
    QVERIFY(createdDisabled);
    QCOMPARE(lines, (QStringList{"Apple Cider x2" + poDecimalMark() + "5", "Almond Milk x1", "Almond Milk x1",
                                 "@ " + mw::formatMoney(3.75), "@ " + mw::formatMoney(1.75),
                                 "@ " + mw::formatMoney(1.75)}));
    // The dialog may be gone altogether or only hidden; either counts as closed.
    QTRY_VERIFY(mwtest::child<QDialog>(&screen, "newOrderDialog") == nullptr ||
                !mwtest::child<QDialog>(&screen, "newOrderDialog")->isVisible());
    QCOMPARE(env.calls().count("POST", "/purchase-orders"), 1);
    QCOMPARE(env.calls().count("GET", "/suppliers"), 1);

    // Read back through the backend rather than from the screen, so this checks what was saved and
    // not what was shown.
    const Json stored = env.call("GET", "/purchase-orders")["data"];
    QCOMPARE(stored.size(), std::size_t(1));
    QCOMPARE(stored[0]["supplier_id"].get<std::int64_t>(), bakers);
    QCOMPARE(stored[0]["lines"].size(), std::size_t(3));
    // replyNumber gives no value for a figure it cannot read, and the -1 then fails the comparison
    // instead of passing for a quantity.
    QCOMPARE(mw::replyNumber(stored[0]["lines"][0]["quantity_ordered"]).value_or(-1), 2.5);
    // The page loads again and shows the new order.
    QTRY_VERIFY(screen.list() && screen.list()->model()->rowCount() == 1);
}

void NewPurchaseOrderTest::refusalKeepsTheLines() {
    mwtest::ScreenTestEnv env;
    mwtest::addSupplier(env, "Fresh Farms");
    env.signInAs("owner");
    mw::PurchaseOrdersScreen screen;
    QVERIFY(mwtest::showOrdersPage(screen));
    QString message;
    QStringList lines;
    bool open = false;
    auto refused = mwtest::whenModal<QDialog>([&](QDialog* d) {
        // Zero is a number, so the dialog lets the line in and the refusal has to come from the
        // backend.
        poTypeInto(mwtest::child<QLineEdit>(d, "poQty"), "0");
        mwtest::click(d, "poAddLine");
        auto* create = mwtest::child<QPushButton>(d, "newOrder_ok");
        auto* error = mwtest::child<QLabel>(d, "newOrderError");
        QTest::mouseClick(create, Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return create->isEnabled() && error->isVisible(); }, 5000);
        // The wait before this does not stop the steps when it runs out: the dialog must still be
        // closed by reject at the end. What is copied here shows afterwards whether the message
        // ever came.
        message = error->text();
        lines = poLineTexts(d);
        // Taken before reject, so it tells whether the refusal itself left the dialog open.
        open = d->isVisible();
        d->reject();
    });
    mwtest::click(&screen, "emptyStateAction");
    QTRY_VERIFY(refused.ran());
    QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
    QVERIFY(open);
    QVERIFY2(message.startsWith("Failed: ") && message.contains("quantity"), qPrintable(message));
    // One title and one cost, which is a single line still in place after the refusal.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.front().endsWith(" x0"));
    QCOMPARE(env.call("GET", "/purchase-orders")["data"].size(), std::size_t(0));
}

MIRROWEN_QTEST_MAIN(NewPurchaseOrderTest)
// A bolt of cloth at twelve thousand: the cost field shows the figure whole, and the line names
// the whole product with its quantity and its cost as the shop writes money.
void NewPurchaseOrderTest::dearCostsReadWhole() {
    mwtest::ScreenTestEnv env;
    env.addProduct({"Chenab Lawn Three Piece Embroidered Original", 18000, "Cloth", "", "", 0, 12000});
    mwtest::addSupplier(env, "Chenab Textile Mills");
    env.signInAs("owner");
    // The shop's own look: its fields' padding and type decide what a figure needs.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
    mw::PurchaseOrdersScreen screen;
    QVERIFY(mwtest::showOrdersPage(screen));
    QStringList cut;
    QStringList lines;
    auto order = mwtest::whenModal<QDialog>([&](QDialog* d) {
        auto* unitCost = mwtest::child<QLineEdit>(d, "poUnitCost");
        poPickProduct(mwtest::child<QComboBox>(d, "poProduct"),
                      "Chenab Lawn Three Piece Embroidered Original");
        // Tries the text now in the field, the same cost as the shop writes it, and a longer
        // figure, 99999.99. Misfits are gathered in cut rather than ending the test, so one run
        // names them all.
        for (const QString& text : {unitCost->text(), mw::formatAmount(12000), mw::formatAmount(99999.99)})
            if (!poFieldHolds(unitCost, text))
                cut << "unit cost " + text;
        poTypeInto(mwtest::child<QLineEdit>(d, "poQty"), "20");
        mwtest::click(d, "poAddLine");
        lines = poLineTexts(d);
        // The added line changes the form, so the layouts are settled before the search for
        // clipped text; otherwise it could measure old sizes.
        mwtest::settleLayouts();
        const QString clipped = mwtest::whyTextClipped(d);
        if (!clipped.isEmpty())
            cut << clipped;
        d->reject();
    });
    mwtest::click(&screen, "emptyStateAction");
    QTRY_VERIFY(order.ran());
    QVERIFY2(order.failure().isEmpty(), qPrintable(order.failure()));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    // The cost on the line is for one unit, 12000, and not the 240000 that twenty would come to.
    QCOMPARE(lines, (QStringList{"Chenab Lawn Three Piece Embroidered Original x20",
                                 "@ " + mw::formatMoney(12000)}));
}

#include "tst_NewPurchaseOrder.moc"
