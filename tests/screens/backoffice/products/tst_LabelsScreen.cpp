// The barcode labels screen against the real backend: which products are offered and under
// which code, the search, the copies and the print button's count, a failed load with Retry,
// and a sheet of 30 labels printed through the share dialog whose barcodes scan back in order,
// an EAN-13 with a wrong check digit among them as Code 128.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/PdfTools.h"
#include "support/QtTestRegistry.h"
#include "support/TestSupport.h"

#include "app/kit/ListPage.h"
#include "documents/PdfShareDialog.h"
#include "screens/backoffice/products/ProductsScreen.h"
#include "screens/backoffice/products/labels/LabelPickList.h"
#include "screens/backoffice/products/labels/LabelsScreen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using mw::Json;
using mw::LabelsScreenState;

namespace {

// Waits up to five seconds for the Loaded status together with a visible body, since the tests
// click buttons inside that body next. A timeout gives false instead of failing the test, so the
// caller must check the result, with QVERIFY in a test or a throw inside a dialog callback.
bool labelsLoaded(const mw::LabelsScreen& screen) {
    return QTest::qWaitFor(
        [&screen] {
            return screen.page()->status() == mw::ListPage::Status::Loaded &&
                   screen.page()->body()->isVisible();
        },
        5000);
}

// Presses the plus (or minus) of the product with that code, scrolling it into view first.
void press(mw::LabelsScreen& screen, const QString& code, bool plus = true, int times = 1) {
    // Scrolling goes by the position in picks, not in the shown rows. A code that no pick has
    // scrolls nowhere, and the button check below then reports it.
    const auto& picks = screen.state().picks;
    for (std::size_t i = 0; i < picks.size(); ++i)
        if (picks[i].code == code)
            screen.list()->scrollToPick(static_cast<int>(i));
    const QString name = (plus ? QStringLiteral("label_plus_") : QStringLiteral("label_minus_")) + code;
    for (int i = 0; i < times; ++i) {
        // The button is looked up again for each click, so a row that was rebuilt by the last
        // click does no harm. A failed check here leaves press alone: the test is marked as failed
        // but the calling function runs on.
        auto* button = screen.findChild<QToolButton*>(name);
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// Joins name, code and price so that one comparison covers all three and their order.
// QString::number writes at most six significant digits and no trailing zeros, so 2.50 reads
// "2.5".
QStringList pickTexts(const LabelsScreenState& state) {
    QStringList out;
    for (const mw::LabelPick& p : state.picks)
        out << p.name + "|" + p.code + "|" + QString::number(p.price);
    return out;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and search_data supplies the rows
// for search. The tests that need a backend each build their own ScreenTestEnv, so none depends on
// what another left behind.
class LabelsScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void whichProductsAreOffered();
    void search_data();
    void search();
    void copiesAndThePrintButton();
    void aFailedLoadOffersRetry();
    void typingFindsBeyondTheFirstProducts();
    void thirtyLabelsScanBack();
};

void LabelsScreenTest::whichProductsAreOffered() {
    // The reply mixes the awkward cases: a barcode of spaces gives way to the SKU, a product
    // without variants has no code, and a numeric barcode becomes text. "gamma" is judged by its
    // first variant, which has neither code, so the 999 on its second does not bring it in.
    const Json reply{
        {"data", Json::array({
                     Json{{"name", "beta"},
                          {"variants",
                           Json::array({Json{{"barcode", "   "}, {"sku", "A-1"}, {"sale_price", "2.50"}}})}},
                     Json{{"name", "Alpha"}, {"variants", Json::array()}},
                     Json{{"name", "gamma"},
                          {"variants", Json::array({Json{{"barcode", nullptr}, {"sku", nullptr}},
                                                    Json{{"barcode", "999"}}})}},
                     Json{{"name", "Abc"},
                          {"variants", Json::array({Json{{"barcode", "123"}, {"sale_price", "x"}}})}},
                     Json{{"name", "Delta"},
                          {"variants", Json::array({Json{{"barcode", 4006381333931LL}, {"sale_price", 7}}})}},
                 })}};
    LabelsScreenState state;
    state.picks = LabelsScreenState::picksFrom(reply);
    // The order ignores case, or "Delta" would stand before "beta". The price "x" cannot be read
    // and counts as 0 without dropping the product.
    QCOMPARE(pickTexts(state), (QStringList{"Abc|123|0", "beta|A-1|2.5", "Delta|4006381333931|7"}));
    // A reply without "data" throws, so it cannot pass for a shop that has no products.
    QVERIFY_THROWS_EXCEPTION(std::exception, LabelsScreenState::picksFrom(Json{{"message", "x"}}));
}

void LabelsScreenTest::search_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("everything") << "" << QStringList{"Abc", "Tea", "Tea 2"};
    // "ab" finds Abc by its name and Tea by its code "xab1". Tea 2 has the code "XAB1", which
    // differs in case, so it stays out.
    QTest::newRow("name in any case, code exactly") << "ab" << QStringList{"Abc", "Tea"};
    QTest::newRow("code in its own case") << "XAB" << QStringList{"Tea 2"};
}

void LabelsScreenTest::search() {
    QFETCH(QString, search);
    LabelsScreenState state;
    // The picks are numbered 1 to 3, and listed refers to them by those numbers, not by their
    // positions 0 to 2.
    state.picks = {{1, "Abc", "1", 0, 0}, {2, "Tea", "xab1", 0, 0}, {3, "Tea 2", "XAB1", 0, 0}};
    state.listed = {1, 2, 3};
    state.search = search;
    QStringList found;
    // shownIndexes gives positions in picks, so the names come out in the order in which the rows
    // would be drawn.
    for (int i : state.shownIndexes())
        found << state.picks[static_cast<std::size_t>(i)].name;
    QTEST(found, "found");
}

void LabelsScreenTest::copiesAndThePrintButton() {
    mwtest::ScreenTestEnv env;
    // The role may view the catalogue and sell but not manage products, which is what the two
    // button checks below depend on.
    env.addRole("Viewer", Json::array({"catalog.view", "pos.sell"}));
    env.addUser("viewer", "Viewer");
    env.signInAs("viewer");
    // Taken after the setup, so the comparison at the end counts the writes made by the screens
    // alone.
    const int writesBefore = env.calls().countMethod("POST") + env.calls().countMethod("PUT");
    // Every user may print labels; making sizes and colours needs the feature and the right.
    {
        mw::ProductsScreen products;
        products.resize(1200, 700);
        products.show();
        QTRY_VERIFY(products.findChild<QPushButton*>("labels_button"));
        // Checked after the labels button has appeared, so the absence is not just a screen that
        // is still being built.
        QVERIFY(!products.findChild<QPushButton*>("variants_button"));
        // The callback is prepared before the click because the dialog is modal: the code after
        // the click can go on only once something has closed it, and the callback does that with
        // reject.
        auto opened = mwtest::whenModal<mw::LabelsScreen>([](mw::LabelsScreen* d) {
            if (!labelsLoaded(*d))
                throw std::runtime_error("the labels did not load");
            d->reject();
        });
        mwtest::click(&products, "labels_button");
        QVERIFY2(opened.ran() && opened.failure().isEmpty(), qPrintable(opened.failure()));
    }

    mw::LabelsScreen screen;
    screen.show();
    QVERIFY(labelsLoaded(screen));
    // The seeded shop: Bread Loaf and Orange Juice carry barcodes, the others only SKUs.
    QStringList codes;
    for (const mw::LabelPick& p : screen.state().picks)
        codes << p.name + "|" + p.code;
    // The codes show the same rule as the picks test, barcode first and SKU otherwise, and the
    // rows come by name.
    QCOMPARE(codes, (QStringList{"Bread Loaf|4006381333931", "Cappuccino|CAP-01", "Cheddar 200g|CHD-200",
                                 "Croissant|CRS-02", "Orange Juice|5000112637922", "Phone Charger|CHG-USB"}));
    auto* print = mwtest::child<QPushButton>(&screen, "labels_print");
    QVERIFY(!print->isEnabled());
    // At zero copies there is nothing to take away, so minus starts disabled, as does the print
    // button.
    QVERIFY(!screen.findChild<QToolButton*>("label_minus_CRS-02")->isEnabled());

    // Three Bread Loaf, three Croissant and one Croissant taken back make the five on the button.
    press(screen, "4006381333931", true, 3);
    press(screen, "CRS-02", true, 3);
    press(screen, "CRS-02", false);
    QCOMPARE(print->text(), QString("Print 5 labels"));
    QVERIFY(print->isEnabled());
    QCOMPARE(screen.findChild<QLabel*>("label_copies_CRS-02")->text(), QString("2"));

    // Copies stay with a product the search hides, and count in the total.
    QTest::keyClicks(mwtest::child<QLineEdit>(&screen, "labelsSearch"), "crois");
    QCOMPARE(screen.state().shownIndexes().size(), std::size_t(1));
    QVERIFY(!screen.findChild<QToolButton*>("label_plus_4006381333931"));
    press(screen, "CRS-02");
    // Three hidden Bread Loaf copies and three Croissant copies: the sixth label was added while
    // the search was on.
    QCOMPARE(print->text(), QString("Print 6 labels"));
    // Items holds the picks that have copies, two of the six here, and the hidden Bread Loaf is
    // among them.
    std::vector<mw::LabelItem> items = screen.state().items();
    QCOMPARE(items.size(), std::size_t(2));
    QCOMPARE(items[0].name + items[1].name, QString("Bread LoafCroissant"));
    // Packs both counts into one number: 3 * 10 + 3 is three copies of each.
    QCOMPARE(items[0].copies * 10 + items[1].copies, 33);
    // Counting copies and searching are local or read from the server; neither may write anything.
    QCOMPARE(env.calls().countMethod("POST") + env.calls().countMethod("PUT"), writesBefore);
}

void LabelsScreenTest::aFailedLoadOffersRetry() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    // Set before the screen exists, so its very first load runs into the failure.
    env.calls().failing = {"GET /products"};
    mw::LabelsScreen screen;
    screen.show();
    QTRY_COMPARE(screen.page()->status(), mw::ListPage::Status::Failed);
    // A label as the body is how the empty shop's message is shown further down. A failed load
    // must not look like that.
    QVERIFY(!qobject_cast<QLabel*>(screen.page()->body()));
    // Cleared before Retry is pressed, or the second load would fail like the first.
    env.calls().failing.clear();
    QTRY_VERIFY(screen.findChild<QPushButton*>("errorRetryButton"));
    mwtest::click(&screen, "errorRetryButton");
    QVERIFY(labelsLoaded(screen));
    QCOMPARE(screen.state().picks.size(), std::size_t(6));

    // A shop without a product that has a code says what labels need.
    mwtest::ScreenTestEnv bare({.seedCatalog = false});
    bare.signInAs("owner");
    bare.addProduct({.name = "Loose tea"});
    mw::LabelsScreen none;
    none.show();
    // Any end of loading will do here; the message checked next tells whether it was the right
    // one.
    QTRY_VERIFY(none.page()->status() != mw::ListPage::Status::Loading);
    auto* message = qobject_cast<QLabel*>(none.page()->body());
    QVERIFY(message);
    QCOMPARE(message->text(), QString("Products need a barcode or SKU to get a label."));
}

// A shop with more products than the dialog lists at first: it never reads them all, and typing
// finds the others by name, SKU or barcode, keeping every copy already counted.
void LabelsScreenTest::typingFindsBeyondTheFirstProducts() {
    mwtest::ScreenTestEnv env;
    // With the six seeded products and Zucchini this makes 62 products with a code. By name, the
    // six and Tin 100 to Tin 143 fill the first 50 places, which leaves Tin 154 and Zucchini to be
    // found by typing.
    for (int i = 0; i < 55; ++i)
        env.addProduct(
            {.name = "Tin " + std::to_string(100 + i), .price = 1, .sku = "TIN-" + std::to_string(100 + i)});
    env.addProduct({.name = "Zucchini", .price = 1, .barcode = "2900000000017"});
    env.signInAs("owner");
    mw::LabelsScreen screen;
    screen.show();
    QVERIFY(labelsLoaded(screen));
    QCOMPARE(screen.state().shownIndexes().size(), std::size_t(50));
    // These two copies belong to a product that none of the searches below shows, so they must
    // survive three changes of the list.
    press(screen, "4006381333931", true, 2);
    auto* search = mwtest::child<QLineEdit>(&screen, "labelsSearch");
    // Selecting everything first makes the new text replace the old. The wait is needed because
    // the matches come from the backend some time after the last key.
    const auto find = [&](const QString& typed, const QString& code) {
        search->selectAll();
        QTest::keyClicks(search, typed);
        QTRY_VERIFY(screen.findChild<QToolButton*>("label_plus_" + code));
    };
    find("zucch", "2900000000017");  // by name
    press(screen, "2900000000017");
    find("TIN-154", "TIN-154");  // by SKU
    press(screen, "TIN-154");
    find("29000000", "2900000000017");  // by barcode
    QCOMPARE(screen.state().shownIndexes().size(), std::size_t(1));
    // Two Bread Loaf, one Zucchini and one Tin 154.
    QCOMPARE(screen.state().totalCopies(), 4);
    std::vector<mw::LabelItem> items = screen.state().items();
    QCOMPARE(items.size(), std::size_t(3));
    // The labels follow the names, not the order of pressing: Zucchini was pressed before Tin 154.
    QCOMPARE(items[0].name + "," + items[1].name + "," + items[2].name,
             QString("Bread Loaf,Tin 154,Zucchini"));
    // Each request asked for a few products, none for the whole catalogue.
    QCOMPARE(env.calls().count("GET", "/products"), 0);
    int asked = 0;
    // The keys include the query string, so a search is counted under its own key and the bare
    // path checked above stands for a read without any limit.
    for (const auto& [key, n] : env.calls().counts)
        if (key.rfind("GET /products?", 0) == 0) {
            QVERIFY2(key.find("limit=50") != std::string::npos && key.find("coded=1") != std::string::npos,
                     key.c_str());
            asked += n;
        }
    // One request for the first list and at least one for each of the three searches. Typing may
    // send more on the way, so the exact number is left open.
    QVERIFY(asked >= 4);
}

void LabelsScreenTest::thirtyLabelsScanBack() {
    mwtest::ScreenTestEnv env;
    // The first twelve digits, weighted 1 and 3 in turn, add up to 89, so a check digit of 1
    // completes 90 and a 2 does not.
    const QString wrongDigit = "4006381333932";  // Bread Loaf's EAN-13 ends in 1
    env.addProduct({.name = "Zest Tea", .price = 3.25, .barcode = wrongDigit.toStdString()});
    env.signInAs("owner");
    mw::LabelsScreen screen;
    screen.show();
    QVERIFY(labelsLoaded(screen));
    press(screen, "4006381333931", true, 10);
    press(screen, "CRS-02", true, 10);
    press(screen, wrongDigit, true, 10);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the signal is sent by hand.
    auto* perRow = mwtest::child<QComboBox>(&screen, "labelsPerRow");
    perRow->setCurrentIndex(perRow->findData(4));
    emit perRow->activated(perRow->currentIndex());
    auto* print = mwtest::child<QPushButton>(&screen, "labels_print");
    QCOMPARE(print->text(), QString("Print 30 labels"));

    // Shared ownership keeps the record alive for as long as the fake print function holds it, and
    // the lock lets that function be called from another thread.
    struct Sent {
        QMutex lock;
        QString job;
        QByteArray pdf;
    };
    auto sent = std::make_shared<Sent>();
    mw::PdfShareDialog::Platform fake;
    fake.printers = [] { return QStringList{"Label printer"}; };
    fake.print = [sent](const QString&, const QString& job, const QByteArray& pdf) {
        QMutexLocker hold(&sent->lock);
        sent->job = job;
        sent->pdf = pdf;
    };
    // setPlatform hands back the platform it replaces, which is kept so that it can be restored.
    const mw::PdfShareDialog::Platform real = mw::PdfShareDialog::setPlatform(fake);
    QString status;
    // Prepared before Print is pressed, with a longer limit than usual because the sheet has to be
    // made before the share dialog opens. The status is copied before the dialog is closed.
    auto share = mwtest::whenModal<mw::PdfShareDialog>(
        [&](mw::PdfShareDialog* d) {
            mwtest::click(d, "sharePrint");
            (void)QTest::qWaitFor([d] { return !d->status().isEmpty(); }, 10000);
            status = d->status();
            d->reject();
        },
        20000);
    QTest::mouseClick(print, Qt::LeftButton);
    QTest::mouseClick(print, Qt::LeftButton);  // busy while the sheet is made: one sheet
    QTRY_VERIFY_WITH_TIMEOUT(share.ran(), 20000);
    // Put back ahead of the checks that follow, as a failing check returns at once and would leave
    // the fake in place for later tests.
    mw::PdfShareDialog::setPlatform(real);
    QVERIFY2(share.failure().isEmpty(), qPrintable(share.failure()));
    QCOMPARE(status, QString("Sent to Label printer"));
    // The dialog stays, with the copies as they were.
    QVERIFY(screen.isVisible());
    QCOMPARE(screen.state().totalCopies(), 30);
    QTRY_VERIFY(print->isEnabled());

    QMutexLocker hold(&sent->lock);
    QCOMPARE(sent->job, QString("Labels"));
    mwtest::TempDir dir;
    const QString pdf = mwtest::writeFile(QString::fromStdString((dir / "labels.pdf").string()), sent->pdf);
    // Four across and ten down give 40 places, so 30 labels fit on one page.
    QCOMPARE(mwtest::pdfPageCount(pdf), 1);
    constexpr int dpi = 300;
    const QImage page = mwtest::pdfPageImage(pdf, 1, dpi, QString::fromStdString(dir.str()));
    QVERIFY(!page.isNull());
    // Each cell of the 4 x 10 grid between the sheet's 18 pt margins, scanned alone.
    const qreal k = dpi / 72.0, margin = 18;
    // The cell size is worked out from the rendered page, so the paper size need not be known
    // here.
    const qreal w = (page.width() / k - 2 * margin) / 4, h = (page.height() / k - 2 * margin) / 10;
    QStringList read;
    for (int i = 0; i < 30; ++i) {
        // Labels run row by row: number 5 is in column 1 of row 1, both counted from 0. Three
        // pixels are cut off each side to keep a neighbour's edge out of the picture.
        const QRect cell =
            QRectF((margin + (i % 4) * w) * k + 3, (margin + (i / 4) * h) * k + 3, w * k - 6, h * k - 6)
                .toAlignedRect();
        const QString file = QString::fromStdString(dir.str()) + QString("/cell-%1.png").arg(i);
        page.copy(cell).save(file);
        // zbarimg prints the symbology, a colon and the data. A cell that cannot be read adds an
        // empty entry, so the later ones keep their places in the comparison.
        read << QString::fromUtf8(mwtest::runTool("zbarimg", {"-q", file}).out).trimmed();
    }
    // Ten copies each, by name: Bread Loaf, Croissant, Zest Tea. The prefix proves the symbology
    // as well as the digits.
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << "EAN-13:4006381333931";
    for (int i = 0; i < 10; ++i)
        expected << "CODE-128:CRS-02";
    for (int i = 0; i < 10; ++i)
        expected << "CODE-128:" + wrongDigit;
    QCOMPARE(read, expected);
    // The barcodes do not prove that the names were printed, so these are looked for in the PDF's
    // text.
    const QString text = mwtest::pdfText(pdf);
    QVERIFY2(text.contains("Zest Tea") && text.contains("Bread Loaf"), qPrintable(text));
}

MIRROWEN_QTEST_MAIN(LabelsScreenTest)
#include "tst_LabelsScreen.moc"
