// The sizes-and-colours maker against the real backend: the items a size and colour list give,
// the checks that stop a run before anything is sent, a T-shirt range made from the products
// tab with its progress painted item by item, a refusal part-way that keeps what was made and
// a second press that goes on from there without making anything twice, and a run that goes on
// when its dialog is closed or its page is left, and ends when the user signs out.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/kit/ListPage.h"
#include "app/kit/NumberField.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "screens/backoffice/products/ProductsScreen.h"
#include "screens/backoffice/products/variants/VariantsMakerScreen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <map>
#include <set>

using mw::Json;
using mw::VariantsMakerScreenState;

namespace {

bool makerListLoaded(const mw::ProductsScreen& screen) {
    return QTest::qWaitFor(
        [&screen] {
            return screen.page()->status() == mw::ListPage::Status::Loaded &&
                   screen.page()->body()->isVisible();
        },
        5000);
}

// The tab shown at a desktop size, its list loaded.
bool showTab(mw::ProductsScreen& screen) {
    screen.resize(1200, 700);
    screen.show();
    return makerListLoaded(screen);
}

// The shop's products whose name starts with the text, by name.
std::map<std::string, Json> productsStarting(mwtest::ScreenTestEnv& env, const std::string& start) {
    std::map<std::string, Json> out;
    const Json reply = env.call("GET", "/products");
    for (const Json& p : reply["data"])
        if (p["name"].get<std::string>().rfind(start, 0) == 0)
            out[p["name"].get<std::string>()] = p;
    return out;
}

// The names of the shop's products that start with the text, sorted, repeats kept.
QStringList productNames(mwtest::ScreenTestEnv& env, const std::string& start) {
    QStringList out;
    const Json reply = env.call("GET", "/products");
    for (const Json& p : reply["data"])
        if (p["name"].get<std::string>().rfind(start, 0) == 0)
            out << QString::fromStdString(p["name"].get<std::string>());
    out.sort();
    return out;
}

void fillMakerField(QWidget* dialog, const char* name, const QString& text) {
    auto* edit = mwtest::child<QLineEdit>(dialog, name);
    if (!edit)
        throw std::runtime_error(std::string("no field ") + name);
    edit->clear();
    // Typed as a person would; the long lists of the limit checks are pasted.
    if (text.size() > 60)
        edit->setText(text);
    else
        QTest::keyClicks(edit, text);
}

QString decimalMark() {
    return mw::MoneyFormat::current().decimalSeparator;
}

// Counts the turns of the event loop: a zero timer fires once in each.
class LoopTurns : public QObject {
  public:
    explicit LoopTurns(QObject* parent) : QObject(parent) { startTimer(0); }
    int turns = 0;

  protected:
    void timerEvent(QTimerEvent*) override { ++turns; }
};

}  // namespace

class VariantsMakerTest : public QObject {
    Q_OBJECT

  private slots:
    void combinations_data();
    void combinations();
    void checksBeforeAnythingIsSent_data();
    void checksBeforeAnythingIsSent();
    void aTShirtInThreeSizesAndFourColours();
    void aRefusalStopsTheRunAndKeepsWhatWasMade();
    void aSecondPressFinishesWhatTheFirstLeft();
    void closingTheDialogOrLeavingThePageKeepsMaking();
};

void VariantsMakerTest::combinations_data() {
    QTest::addColumn<QString>("sizes");
    QTest::addColumn<QString>("colours");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("sizes alone") << "S,M,L"
                                 << "" << QStringList{"S", "M", "L"} << QStringList{"S", "M", "L"};
    QTest::newRow("colours first, then sizes")
        << "S, M"
        << "Red, Navy Blue" << QStringList{"Red / S", "Red / M", "Navy Blue / S", "Navy Blue / M"}
        << QStringList{"RED-S", "RED-M", "NAVYBLUE-S", "NAVYBLUE-M"};
    QTest::newRow("semicolons and line breaks, repeats kept")
        << "S;\n M ;; S"
        << "red" << QStringList{"red / S", "red / M", "red / S"} << QStringList{"RED-S", "RED-M", "RED-S"};
    QTest::newRow("punctuation adds nothing to the code") << "--"
                                                          << "" << QStringList{"--"} << QStringList{""};
    QTest::newRow("letters a barcode cannot carry")
        << "XL" << QString::fromUtf8("سرخ, Off-white")
        << QStringList{QString::fromUtf8("سرخ / XL"), "Off-white / XL"} << QStringList{"XL", "OFFWHITE-XL"};
    QTest::newRow("nothing") << " , ;"
                             << "" << QStringList{} << QStringList{};
}

void VariantsMakerTest::combinations() {
    QFETCH(QString, sizes);
    QFETCH(QString, colours);
    VariantsMakerScreenState state;
    state.sizes = sizes;
    state.colours = colours;
    QStringList labels, codes;
    for (const mw::VariantPair& pair : state.combinations()) {
        labels << pair.label;
        codes << pair.code;
    }
    QTEST(labels, "labels");
    QTEST(codes, "codes");
}

void VariantsMakerTest::checksBeforeAnythingIsSent_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sizes");
    QTest::addColumn<int>("colours");
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("message");  // empty: the run may start
    const QString noName = "Enter the product name and at least one size or colour.";
    const QString tooMany = "That would make more than 200 items. Use fewer sizes or colours.";
    QTest::newRow("no name") << "  " << 2 << 0 << "5" << noName;
    QTest::newRow("no size or colour") << "Tee" << 0 << 0 << "5" << noName;
    QTest::newRow("200 items") << "Tee" << 20 << 10 << "5"
                               << "";
    QTest::newRow("201 items") << "Tee" << 201 << 0 << "5" << tooMany;
    QTest::newRow("no sale price") << "Tee" << 1 << 1 << ""
                                   << "Enter the sale price.";
    QTest::newRow("letters for a sale price") << "Tee" << 1 << 1 << "abc"
                                              << "Enter the sale price.";
    QTest::newRow("a sale price of 0") << "Tee" << 1 << 1 << "0"
                                       << "";
}

void VariantsMakerTest::checksBeforeAnythingIsSent() {
    QFETCH(QString, name);
    QFETCH(int, sizes);
    QFETCH(int, colours);
    QFETCH(QString, sale);
    QFETCH(QString, message);
    const auto list = [](int n, const char* stem) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QString::fromLatin1(stem) + QString::number(i);
        return out.join(", ");
    };
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::VariantsMakerScreen dialog;
    dialog.show();
    fillMakerField(&dialog, "variant_name", name);
    fillMakerField(&dialog, "variant_sizes", list(sizes, "S"));
    fillMakerField(&dialog, "variant_colours", list(colours, "C"));
    fillMakerField(&dialog, "variant_price", sale);
    QString shown;
    dialog.state().plan(shown);
    QCOMPARE(shown, message);
    // A price that is no number is refused at its field: "Make items" stays off.
    auto* price = mwtest::child<QLineEdit>(&dialog, "variant_price");
    QCOMPARE(mwtest::child<QPushButton>(&dialog, "variants_make")->isEnabled(),
             !mw::NumberField::holdsNoNumber(price));
    if (!message.isEmpty() && mw::NumberField::holdsNoNumber(price)) {
        QVERIFY(mw::NumberField::isMarked(price));
    } else if (!message.isEmpty()) {
        mwtest::click(&dialog, "variants_make");
        QTRY_COMPARE(mwtest::child<QLabel>(&dialog, "variantsError")->text(), message);
        QVERIFY(mwtest::child<QLabel>(&dialog, "variantsError")->isVisible());
        QVERIFY(dialog.isVisible());
        QCOMPARE(env.calls().count("POST", "/products"), 0);
    }
}

void VariantsMakerTest::aTShirtInThreeSizesAndFourColours() {
    mwtest::ScreenTestEnv env({.modules = {"variants"}});
    env.signInAs("owner");
    mw::ProductsScreen screen;
    QVERIFY(showTab(screen));
    const int listLoads = env.calls().count("GET", "/products");

    QString preview;
    std::vector<int> turnsAtItem;
    bool buttonsIdleWhileBusy = true;
    auto make = mwtest::whenModal<mw::VariantsMakerScreen>([&](mw::VariantsMakerScreen* d) {
        if (!QTest::qWaitForWindowExposed(d))
            throw std::runtime_error("the maker was never shown");
        fillMakerField(d, "variant_name", "T-shirt");
        fillMakerField(d, "variant_sizes", "S, M, L");
        fillMakerField(d, "variant_colours", "Red, Blue, Black, White");
        fillMakerField(d, "variant_barcode", "TS");
        fillMakerField(d, "variant_cost", "4" + decimalMark() + "5");
        fillMakerField(d, "variant_price", "12.5");  // "." reads as the decimal point in every shop
        fillMakerField(d, "variant_stock", "5");
        preview = mwtest::child<QLabel>(d, "variantsPreview")->text();
        auto* bar = mwtest::child<QProgressBar>(d, "variantsProgress");
        auto* loop = new LoopTurns(d);
        auto* makeButton = mwtest::child<QPushButton>(d, "variants_make");
        QObject::connect(bar, &QProgressBar::valueChanged, d, [&, d, loop] {
            turnsAtItem.push_back(loop->turns);
            buttonsIdleWhileBusy = buttonsIdleWhileBusy && !makeButton->isEnabled() &&
                                   !mwtest::child<QPushButton>(d, "variants_cancel")->isEnabled();
        });
        QTest::mouseDClick(makeButton, Qt::LeftButton);
        QTest::mouseClick(makeButton, Qt::LeftButton);
        (void)QTest::qWaitFor([d] { return !d->isVisible(); }, 10000);
    });
    mwtest::click(&screen, "variants_button");
    QVERIFY(make.ran());
    QVERIFY2(make.failure().isEmpty(), qPrintable(make.failure()));
    QCOMPARE(preview,
             QString("12 items will be made: Red / S, Red / M, Red / L, Blue / S, Blue / M, Blue / L..."));
    QVERIFY(buttonsIdleWhileBusy);
    // Each item came in a turn of the event loop of its own, so the bar could paint between
    // (the first comes in the turn right after the click).
    QCOMPARE(turnsAtItem.size(), std::size_t(13));  // 0 at the start, then one per item
    for (std::size_t i = 2; i < turnsAtItem.size(); ++i)
        QVERIFY2(turnsAtItem[i] > turnsAtItem[i - 1], qPrintable(QString::number(i)));

    const auto made = productsStarting(env, "T-shirt - ");
    QCOMPARE(made.size(), std::size_t(12));
    QCOMPARE(env.calls().count("POST", "/products"), 12);
    QCOMPARE(env.calls().count("POST", "/stock/adjust"), 12);
    for (const char* colour : {"Red", "Blue", "Black", "White"})
        for (const char* size : {"S", "M", "L"}) {
            const std::string name = std::string("T-shirt - ") + colour + " / " + size;
            QVERIFY2(made.count(name), name.c_str());
            const Json& p = made.at(name);
            const Json& v = p["variants"][0];
            QString code = QString("TS-%1-%2").arg(colour).arg(size).toUpper();
            QCOMPARE(QString::fromStdString(v["barcode"].get<std::string>()), code);
            QCOMPARE(mw::toDouble(v["sale_price"]), 12.5);
            QCOMPARE(mw::toDouble(v["cost_price"]), 4.5);
            QCOMPARE(mw::toDouble(p["stock_on_hand"]), 5.0);
        }
    // The tab lists them after it closed with true.
    QTRY_VERIFY(env.calls().count("GET", "/products") > listLoads);
    QVERIFY(makerListLoaded(screen));
    int listed = 0;
    for (const mw::CatalogProduct& p : screen.state().products)
        listed += p.name.rfind("T-shirt - ", 0) == 0;
    QCOMPARE(listed, 12);
}

void VariantsMakerTest::aRefusalStopsTheRunAndKeepsWhatWasMade() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::VariantsMakerScreen dialog;
    dialog.show();
    fillMakerField(&dialog, "variant_name", "Cap");
    fillMakerField(&dialog, "variant_sizes", "S, M, S, L");  // the second S repeats the barcode DUP-S
    fillMakerField(&dialog, "variant_barcode", "DUP");
    fillMakerField(&dialog, "variant_price", "3");
    fillMakerField(&dialog, "variant_stock", "0");
    mwtest::click(&dialog, "variants_make");
    auto* error = mwtest::child<QLabel>(&dialog, "variantsError");
    QTRY_VERIFY_WITH_TIMEOUT(error->isVisible(), 5000);
    QCOMPARE(error->text(), QString("That barcode is already used by another product."));
    QVERIFY(dialog.isVisible());
    QVERIFY(mwtest::child<QPushButton>(&dialog, "variants_make")->isEnabled());
    QVERIFY(mwtest::child<QPushButton>(&dialog, "variants_cancel")->isEnabled());
    QVERIFY(!mwtest::child<QProgressBar>(&dialog, "variantsProgress")->isVisible());
    QCOMPARE(mwtest::child<QLineEdit>(&dialog, "variant_sizes")->text(), QString("S, M, S, L"));
    // What was made before the refusal stays; L was never tried; no opening stock was booked.
    const auto made = productsStarting(env, "Cap - ");
    QCOMPARE(made.size(), std::size_t(2));
    QVERIFY(made.count("Cap - S") && made.count("Cap - M"));
    QCOMPARE(env.calls().count("POST", "/products"), 3);
    QCOMPARE(env.calls().count("POST", "/stock/adjust"), 0);

    // Cancel closes with false.
    {
        mw::VariantsMakerScreen other;
        other.show();
        mwtest::click(&other, "variants_cancel");
        QCOMPARE(other.result(), 2);
    }

    // With the repeat taken out, the next press makes only what is missing: S and M stay as
    // they were made, L is made once.
    fillMakerField(&dialog, "variant_sizes", "S, M, L");
    mwtest::click(&dialog, "variants_make");
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 5000);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(productNames(env, "Cap - "), (QStringList{"Cap - L", "Cap - M", "Cap - S"}));
    QCOMPARE(env.calls().count("POST", "/products"), 4);
}

void VariantsMakerTest::aSecondPressFinishesWhatTheFirstLeft() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::VariantsMakerScreen dialog;
    dialog.show();
    fillMakerField(&dialog, "variant_name", "Cap");
    fillMakerField(&dialog, "variant_sizes", "S, M, S, L");
    fillMakerField(&dialog, "variant_price", "3");
    fillMakerField(&dialog, "variant_stock", "5");
    // The first item's product is made, then its opening stock is refused.
    env.calls().failing = {"POST /stock/adjust"};
    mwtest::click(&dialog, "variants_make");
    auto* error = mwtest::child<QLabel>(&dialog, "variantsError");
    QTRY_VERIFY_WITH_TIMEOUT(error->isVisible(), 5000);
    QCOMPARE(error->text(), QString("connection lost"));
    QCOMPARE(productNames(env, "Cap - "), QStringList{"Cap - S"});

    // The second press books that item's stock and makes the rest, the repeated S too, each once.
    env.calls().failing.clear();
    mwtest::click(&dialog, "variants_make");
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 5000);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(productNames(env, "Cap - "), (QStringList{"Cap - L", "Cap - M", "Cap - S", "Cap - S"}));
    QCOMPARE(env.calls().count("POST", "/products"), 4);
    QCOMPARE(env.calls().count("POST", "/stock/adjust"), 1 + 4);
    const Json products = env.call("GET", "/products");
    for (const Json& p : products["data"])
        if (p["name"].get<std::string>().rfind("Cap - ", 0) == 0)
            QCOMPARE(mw::toDouble(p["stock_on_hand"]), 5.0);
}

void VariantsMakerTest::closingTheDialogOrLeavingThePageKeepsMaking() {
    mwtest::ScreenTestEnv env({.modules = {"variants"}});
    env.signInAs("owner");

    // Closed after the first item: the other five are still made, and nothing reloads.
    {
        mw::ProductsScreen screen;
        QVERIFY(showTab(screen));
        auto closeEarly = mwtest::whenModal<mw::VariantsMakerScreen>([&](mw::VariantsMakerScreen* d) {
            fillMakerField(d, "variant_name", "Polo");
            fillMakerField(d, "variant_sizes", "S, M, L");
            fillMakerField(d, "variant_colours", "Red, Blue");
            fillMakerField(d, "variant_price", "9");
            fillMakerField(d, "variant_stock", "2");
            auto* bar = mwtest::child<QProgressBar>(d, "variantsProgress");
            QObject::connect(bar, &QProgressBar::valueChanged, d, [d](int value) {
                if (value == 1)
                    d->reject();
            });
            mwtest::click(d, "variants_make");
        });
        const int loads = env.calls().count("GET", "/products");
        screen.openVariantsMaker();
        QVERIFY2(closeEarly.failure().isEmpty(), qPrintable(closeEarly.failure()));
        QCOMPARE(env.calls().count("POST", "/products"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(productsStarting(env, "Polo - ").size(), std::size_t(6), 5000);
        QTRY_COMPARE(env.calls().count("POST", "/stock/adjust"), 6);
        QTest::qWait(50);
        QCOMPARE(env.calls().count("GET", "/products"), loads);
    }

    // The page goes while the dialog is making items: the run goes on, nothing crashes.
    {
        QPointer<mw::ProductsScreen> screen = new mw::ProductsScreen;
        QVERIFY(showTab(*screen));
        auto leave = mwtest::whenModal<mw::VariantsMakerScreen>([&](mw::VariantsMakerScreen* d) {
            fillMakerField(d, "variant_name", "Vest");
            fillMakerField(d, "variant_colours", "Red, Blue, Green, Grey");
            fillMakerField(d, "variant_price", "9");
            auto* bar = mwtest::child<QProgressBar>(d, "variantsProgress");
            QObject::connect(bar, &QProgressBar::valueChanged, d, [&screen](int value) {
                if (value == 2 && screen)
                    screen->deleteLater();
            });
            mwtest::click(d, "variants_make");
        });
        screen->openVariantsMaker();
        QVERIFY2(leave.failure().isEmpty(), qPrintable(leave.failure()));
        QTRY_VERIFY(!screen);
        QTRY_COMPARE_WITH_TIMEOUT(productsStarting(env, "Vest - ").size(), std::size_t(4), 5000);
    }

    // Signing out ends the run: nothing more is made, under nobody's name.
    {
        mw::VariantsMakerScreen dialog;
        dialog.show();
        fillMakerField(&dialog, "variant_name", "Scarf");
        fillMakerField(&dialog, "variant_colours", "Red, Blue, Green, Grey");
        fillMakerField(&dialog, "variant_price", "5");
        auto* bar = mwtest::child<QProgressBar>(&dialog, "variantsProgress");
        QObject::connect(bar, &QProgressBar::valueChanged, &dialog, [&env](int value) {
            if (value == 1)
                env.state().signOut();
        });
        mwtest::click(&dialog, "variants_make");
        auto* error = mwtest::child<QLabel>(&dialog, "variantsError");
        QTRY_VERIFY_WITH_TIMEOUT(error->isVisible(), 5000);
        QCOMPARE(error->text(), QString("Signed out: the remaining items were not made."));
        QTest::qWait(50);
        QCOMPARE(productsStarting(env, "Scarf - ").size(), std::size_t(1));
    }
}

MIRROWEN_QTEST_MAIN(VariantsMakerTest)
#include "tst_VariantsMaker.moc"
