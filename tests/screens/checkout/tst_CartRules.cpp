// The cart's rules without a screen: quantities, merging, stock and serial refusals, the
// order of the add steps, scale codes and Enter in the scan field.
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/cart/AddToCart.h"
#include "screens/checkout/cart/CartQuantity.h"
#include "screens/checkout/cart/CartRules.h"
#include "screens/checkout/scan/BarcodeLookup.h"
#include "screens/checkout/scan/ScaleBarcode.h"
#include "support/QtTestRegistry.h"

#include <QtTest>

using mw::Json;

namespace {

// Makes a product with one variant, whose id is ten times the product's: product 1 has variant 10.
// line() relies on this to find its way back. Leaving out the stock means it is unknown, which is
// not the same as zero.
mw::CatalogProduct product(std::int64_t id, const std::string& name,
                           std::optional<double> stock = std::nullopt,
                           std::optional<std::string> barcode = std::nullopt,
                           std::optional<std::string> sku = std::nullopt) {
    mw::CatalogProduct p;
    p.id = id;
    p.name = name;
    p.stockOnHand = stock;
    mw::CatalogVariant v;
    v.id = id * 10;
    v.salePrice = 4.5;
    v.barcode = std::move(barcode);
    v.sku = std::move(sku);
    p.variants.push_back(v);
    return p;
}

// Integer division undoes the rule in product(): variants 10 and 11 both belong to product 1. The
// options are attached without changing the unit price of 2, which is enough for the merge and
// stock checks that use this helper.
mw::CartLine line(std::int64_t variantId, double quantity, std::vector<std::int64_t> options = {}) {
    mw::CartLine l;
    l.variantId = variantId;
    l.productId = variantId / 10;
    l.name = "Item";
    l.unitPrice = 2;
    l.quantity = quantity;
    for (auto id : options)
        l.modifiers.push_back(Json{{"id", id}, {"name", "o"}, {"price_delta", 0.5}});
    return l;
}

// Records what the add steps asked, and answers from a script.
struct ScriptedSteps {
    // With no value set, the weight and serial questions count as cancelled. The options start as
    // an empty list instead, which means confirmed with nothing chosen.
    std::optional<double> weight;
    std::optional<std::vector<Json>> options = std::vector<Json>{};
    std::optional<QString> serial;
    // The questions in the order they were asked. An empty list proves that nothing was asked,
    // which several checks depend on.
    QStringList asked;
    QStringList messages;

    // The callbacks hold a pointer to this object and read its answers when they are called. A
    // test can therefore change weight, options or serial between two adds, even after the steps
    // were made, but the object has to outlive them.
    mw::AddToCartSteps steps() {
        mw::AddToCartSteps s;
        s.askWeighedQuantity = [this](const mw::CatalogProduct&) {
            asked << "weight";
            return weight;
        };
        s.pickOptions = [this](const QString&, const std::vector<Json>& groups) {
            // The number of groups is logged too, so a test can see whether unknown group ids were
            // dropped before the question.
            asked << QStringLiteral("options:%1").arg(groups.size());
            return options;
        };
        s.askSerialNumber = [this](const mw::CatalogProduct&) {
            asked << "serial";
            return serial;
        };
        s.message = [this](const QString& m) { messages << m; };
        return s;
    }
};

}  // namespace

// Calls the cart and scan functions directly on carts and products made by the helpers above, with
// no widget involved. Most rules are tables, where a function ending in _data fills the rows for
// the test of the same name. Dialog answers come from ScriptedSteps, which also records what was
// asked. Tests that change the shared money format or language put it back themselves.
class CartRulesTest : public QObject {
    Q_OBJECT

  private slots:
    // The text has at most three decimals, with trailing zeros dropped and whole thousands
    // grouped.
    void formatQuantity_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("two decimals") << 1.25 << "1.25";
        QTest::newRow("cut to three") << 0.3333 << "0.333";
        QTest::newRow("noise under a thousandth") << 2.0004 << "2";
        // The smallest quantity that still shows: 0.0005 goes up to 0.001, while 0.0004 below
        // comes out as plain "0".
        QTest::newRow("half a thousandth rounds up") << 0.0005 << "0.001";
        QTest::newRow("nothing left") << 0.0004 << "0";
        QTest::newRow("three decimals") << 0.125 << "0.125";
        QTest::newRow("negative") << -1.5 << "-1.5";
        QTest::newRow("large whole, grouped") << 1000000.0 << "1,000,000";
        // In binary the sum is slightly more than 0.3; rounding to three decimals hides that.
        QTest::newRow("float noise") << 0.1 + 0.2 << "0.3";
    }
    void formatQuantity() {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(mw::formatQuantity(x), text);
    }

    // A comma-decimal shop: the quantity field's text must read back as the same quantity
    // (a point before three digits would be taken for a thousands mark there).
    void quantityFieldRoundTripsInCommaShop() {
        const mw::MoneyFormat saved = mw::MoneyFormat::current();
        mw::MoneyFormat comma;
        comma.decimalSeparator = QStringLiteral(",");
        comma.groupSeparator = QStringLiteral(".");
        mw::MoneyFormat::setCurrent(comma);
        // 1.125 is the telling value: written "1.125" it would come back as 1125 in this shop, so
        // it has to be written "1,125".
        for (double q : {1.125, 0.25, 3.0, 12.5}) {
            const QString text = mw::quantityInputText(q);
            QVERIFY2(!text.contains(QLatin1Char('.')), qPrintable(text));
            // The quantities are all positive, so text that does not read becomes -1 and fails the
            // comparison.
            QCOMPARE(mw::parseMoney(text).value_or(-1), q);
        }
        QCOMPARE(mw::parseMoney(QStringLiteral("0,75")).value_or(-1), 0.75);
        mw::MoneyFormat::setCurrent(saved);
    }

    void canMergeLines_data() {
        // A number picks the single difference that the switch in the test makes between two
        // otherwise equal lines.
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("merges");
        // 0 none, 1 other variant, 2 other options, 3 same options in another order,
        // 4 a note, 5 empty note vs none, 6 sent, 7 serials, 8 one option more
        QTest::newRow("equal") << 0 << true;
        QTest::newRow("other variant") << 1 << false;
        QTest::newRow("other options") << 2 << false;
        QTest::newRow("options in another order") << 3 << true;
        QTest::newRow("a kitchen note") << 4 << false;
        QTest::newRow("empty note is no note") << 5 << true;
        QTest::newRow("already sent") << 6 << false;
        QTest::newRow("serial numbers") << 7 << false;
        QTest::newRow("one option more") << 8 << false;
    }
    void canMergeLines() {
        QFETCH(int, change);
        QFETCH(bool, merges);
        const mw::CartLine a = line(10, 1, {1, 2});
        // b starts as an equal of a, so the one change made below is the only thing that can alter
        // the answer.
        mw::CartLine b = line(10, 1, {1, 2});
        switch (change) {
            case 1:
                b.variantId = 11;
                break;
            case 2:
                b = line(10, 1, {1, 3});
                break;
            case 3:
                b = line(10, 1, {2, 1});
                break;
            case 4:
                b.note = "no ice";
                break;
            case 5:
                // A note that was emptied again counts the same as one that was never written.
                b.note = "";
                break;
            case 6:
                b.sent = true;
                break;
            case 7:
                b.serials = {"SN1"};
                break;
            case 8:
                // Option 2 is taken twice here. Comparing the options as plain sets would find {1,
                // 2} on both sides and merge two lines with different extras.
                b = line(10, 1, {1, 2, 2});
                break;
            default:
                break;
        }
        QCOMPARE(mw::canMergeLines(a, b), merges);
        // The change is made on b only, so asking the other way round shows that the answer does
        // not depend on which line is already in the cart.
        QCOMPARE(mw::canMergeLines(b, a), merges);
    }

    void mergeRaisesFirstMatchOnlyAndKeepsSentLinesApart() {
        mw::Cart cart{line(10, 1), line(20, 2)};
        cart[0].sent = true;
        QCOMPARE(mw::mergeIntoCart(cart, line(10, 1)), std::size_t(2));  // beside the sent one
        QCOMPARE(mw::mergeIntoCart(cart, line(10, 0.25)), std::size_t(2));
        QCOMPARE(mw::mergeIntoCart(cart, line(20, 1)), std::size_t(1));
        QCOMPARE(cart.size(), std::size_t(3));
        QCOMPARE(cart[0].quantity, 1.0);
        QCOMPARE(cart[1].quantity, 3.0);
        QCOMPARE(cart[2].quantity, 1.25);
    }

    void stockRefusal_data() {
        // QVariant lets a row leave the stock empty, which the test turns into an optional without
        // a value.
        QTest::addColumn<QVariant>("stock");
        QTest::addColumn<double>("inCart");
        QTest::addColumn<bool>("recipe");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown stock") << QVariant() << 100.0 << false << "";
        // One more is being asked for. 4.0004 + 1 is 5.0004, which passes against a stock of 5,
        // while 5.001 in the next row is refused. The slack is therefore less than a thousandth.
        QTest::newRow("within the tolerance") << QVariant(5.0) << 4.0004 << false << "";
        QTest::newRow("past the tolerance") << QVariant(5.0) << 4.001 << false << "Only 5 of Cola in stock.";
        QTest::newRow("all in the cart") << QVariant(2.0) << 2.0 << false << "Only 2 of Cola in stock.";
        // A whole piece is asked for on top of the 1 in the cart, and 2 is more than 1.5. The
        // message shows the fraction as it is.
        QTest::newRow("fractional stock") << QVariant(1.5) << 1.0 << false << "Only 1.5 of Cola in stock.";
        QTest::newRow("none left") << QVariant(0.0) << 0.0 << false << "Cola is out of stock.";
        QTest::newRow("below zero") << QVariant(-3.0) << 0.0 << false << "Cola is out of stock.";
        // A product in the recipe set is never refused, although its own stock is 0 and seven are
        // in the cart.
        QTest::newRow("made from a recipe") << QVariant(0.0) << 7.0 << true << "";
    }
    void stockRefusal() {
        QFETCH(QVariant, stock);
        QFETCH(double, inCart);
        QFETCH(bool, recipe);
        QFETCH(QString, message);
        const auto p =
            product(1, "Cola", stock.isValid() ? std::optional<double>(stock.toDouble()) : std::nullopt);
        std::set<std::int64_t> recipes;
        if (recipe)
            recipes.insert(1);
        mw::Cart cart;
        if (inCart > 0)
            cart.push_back(line(10, inCart));
        cart.push_back(line(20, 50));  // another variant never counts
        const auto refusal = mw::stockRefusal(p, cart, 1, recipes);
        QCOMPARE(refusal.value_or(QString()), message);
        // isOutOfStock is given no cart, so it can only agree with the message for a stock of zero
        // or less. "Only 2 of Cola in stock." has a different ending and rightly expects false.
        QCOMPARE(mw::isOutOfStock(p, recipes), message.endsWith(QStringLiteral("out of stock.")));
    }

    // The refusal reads in the interface language, the product's name and the count in it.
    void stockRefusalInTheInterfaceLanguage() {
        mw::applyUiLanguage(QStringLiteral("es"));
        mw::Cart cart{line(10, 2)};
        // Both messages are made while Spanish is active, because the text is fixed when the
        // refusal is created.
        const auto few = mw::stockRefusal(product(1, "Cola", 2.0), cart, 1, {});
        const auto none = mw::stockRefusal(product(1, "Cola", 0.0), {}, 1, {});
        // English comes back before the comparisons. A failed QCOMPARE leaves the function at
        // once, and the tests after this one expect English text.
        mw::applyUiLanguage(QStringLiteral("en"));
        QCOMPARE(few.value_or(QString()), QStringLiteral("Solo hay 2 de Cola en existencia."));
        QCOMPARE(none.value_or(QString()), QString::fromUtf8("Cola está agotado."));
    }

    void setLineQuantity_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("kept");  // -1: the line is gone
        // The expected 1.75 means that the step on 1.5 is 0.25. The from and to columns use
        // quantityStep itself, so these rows check the More and Less buttons' arithmetic together
        // with the removal rule.
        QTest::newRow("More on a fraction") << 1.5 << 1.5 + mw::quantityStep(1.5) << 1.75;
        QTest::newRow("Less on a quarter") << 0.25 << 0.25 - mw::quantityStep(0.25) << -1.0;
        QTest::newRow("Less on one") << 1.0 << 1.0 - mw::quantityStep(1.0) << -1.0;
        QTest::newRow("typed zero") << 3.0 << 0.0 << -1.0;
        // Removal is decided on the rounded value: 0.0004 becomes 0 and takes the line out, while
        // 0.0006 in the next row becomes 0.001 and keeps it.
        QTest::newRow("rounds to nothing") << 3.0 << 0.0004 << -1.0;
        QTest::newRow("rounds to a thousandth") << 3.0 << 0.0006 << 0.001;
        QTest::newRow("typed with noise") << 1.0 << 2.00049 << 2.0;
        QTest::newRow("negative") << 1.0 << -2.0 << -1.0;
    }
    void setLineQuantity() {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, kept);
        mw::Cart cart{line(10, from), line(20, 1)};
        // The result says whether the line was removed, not whether the call had any effect.
        const bool removed = mw::setLineQuantity(cart, 0, to);
        QCOMPARE(removed, kept < 0);
        QCOMPARE(cart.size(), std::size_t(kept < 0 ? 1 : 2));
        if (kept >= 0)
            QCOMPARE(cart[0].quantity, kept);
        // The second line is there to show that only the line at the given index goes.
        QCOMPARE(cart.back().variantId, std::int64_t(20));
        // An index past the end is ignored and answers false, even with a quantity of 0.
        QVERIFY(!mw::setLineQuantity(cart, 9, 0));
    }

    // The steps in their order, what each answer does, and the line that comes out.
    void addToCartSteps() {
        // One cart and one script run through the whole test, so each block builds on the lines
        // and quantities the block before it left behind.
        mw::CartCatalog catalog;
        // Unit 7 is measured by weight. Cheese points to it below, which makes it a weighed
        // product once the module is on.
        catalog.unitMeta[7] = {QStringLiteral("kg"), QStringLiteral("weight")};
        catalog.optionGroups[3] = Json{{"id", 3}, {"name", "Size"}, {"options", Json::array()}};
        catalog.productOptionGroups[2] = {99, 3};  // 99 is no group: skipped
        catalog.serialProducts.insert(4);

        auto cheese = product(1, "Cheese", 10.0);
        cheese.variants[0].uomId = 7;
        auto coffee = product(2, "Coffee");
        auto phone = product(4, "Phone", 5.0);

        mw::Cart cart;
        ScriptedSteps s;
        // Without the module, a weighed product is one piece and asks nothing.
        QVERIFY(mw::addToCart(cart, cheese, std::nullopt, catalog, s.steps()));
        QCOMPARE(s.asked, QStringList());
        QCOMPARE(cart.back().quantity, 1.0);

        catalog.weighedItems = true;
        // Cancelling the weight adds nothing; the piece already in the cart stays as it was.
        s.weight = std::nullopt;  // cancelled
        QVERIFY(!mw::addToCart(cart, cheese, std::nullopt, catalog, s.steps()));
        s.weight = 0.3336;
        QVERIFY(mw::addToCart(cart, cheese, std::nullopt, catalog, s.steps()));
        QCOMPARE(cart.size(), std::size_t(1));
        // 1 + 0.3336 is 1.3336, kept as 1.334.
        QCOMPARE(cart[0].quantity, 1.334);  // merged, at 3 decimals
        // A given quantity (a scale code) asks no weight.
        s.asked.clear();
        QVERIFY(mw::addToCart(cart, cheese, 1.5, catalog, s.steps()));
        QCOMPARE(s.asked, QStringList());
        // 1.334 + 1.5 is 2.834, still on the same cheese line.
        QCOMPARE(cart[0].quantity, 2.834);

        // Options: cancelled adds nothing; chosen ones price the line and keep it apart.
        s.options = std::nullopt;
        QVERIFY(!mw::addToCart(cart, coffee, std::nullopt, catalog, s.steps()));
        // Coffee lists groups 99 and 3, but the question was asked with one group only.
        QCOMPARE(s.asked.last(), QStringLiteral("options:1"));
        s.options = std::vector<Json>{Json{{"id", 31}, {"name", "Large"}, {"price_delta", 1.5}},
                                      Json{{"id", 32}, {"name", "Oat"}, {"price_delta", -0.25}}};
        QVERIFY(mw::addToCart(cart, coffee, std::nullopt, catalog, s.steps()));
        // The deltas add up to 1.5 - 0.25 = 1.25, so the unit price is 5.75.
        QCOMPARE(cart.back().unitPrice, 4.5 + 1.25);
        QCOMPARE(mw::modifierIds(cart.back()), (std::vector<std::int64_t>{31, 32}));
        s.options = std::vector<Json>{};
        QVERIFY(mw::addToCart(cart, coffee, std::nullopt, catalog, s.steps()));
        // Cheese, coffee with options and plain coffee. The plain one did not join the other
        // coffee because their options differ.
        QCOMPARE(cart.size(), std::size_t(3));
        QCOMPARE(cart.back().unitPrice, 4.5);

        // Serials: one line of 1 per serial, even from a weight; a repeated serial is refused.
        s.serial = QStringLiteral("  IMEI-1 ");
        // The blanks around the serial are cut off, and the quantity of 2.5 passed in gives way to
        // 1, since a serial number stands for one piece.
        QVERIFY(mw::addToCart(cart, phone, 2.5, catalog, s.steps()));
        QCOMPARE(cart.back().serials, (std::vector<std::string>{"IMEI-1"}));
        QCOMPARE(cart.back().quantity, 1.0);
        s.serial = QStringLiteral("IMEI-2");
        QVERIFY(mw::addToCart(cart, phone, std::nullopt, catalog, s.steps()));
        // The second phone gets a line of its own, because lines with serial numbers do not merge.
        QCOMPARE(cart.size(), std::size_t(5));
        s.serial = QStringLiteral("IMEI-1");
        // The repeat is noticed although IMEI-1 was typed with blanks around it the first time,
        // because the trimmed form was stored.
        QVERIFY(!mw::addToCart(cart, phone, std::nullopt, catalog, s.steps()));
        QCOMPARE(s.messages.last(), QStringLiteral("That serial number is already in this sale."));
        s.serial = QStringLiteral("   ");
        QVERIFY(!mw::addToCart(cart, phone, std::nullopt, catalog, s.steps()));

        // Stock is checked before the serial is asked for.
        phone.stockOnHand = 2.0;
        // Two phones are in the cart and the stock is now 2, so a third is refused. The log is
        // emptied first, so that an empty list afterwards proves the serial was not asked for.
        s.asked.clear();
        s.serial = QStringLiteral("IMEI-3");
        QVERIFY(!mw::addToCart(cart, phone, std::nullopt, catalog, s.steps()));
        QCOMPARE(s.asked, QStringList());
        QCOMPARE(s.messages.last(), QStringLiteral("Only 2 of Phone in stock."));

        // A screen that went away while a dialog was open ends the add.
        auto steps = s.steps();
        // The weight is answered with a usable 1.0, so only this check can stop the add.
        steps.screenGone = [] { return true; };
        s.weight = 1.0;
        const std::size_t before = cart.size();
        QVERIFY(!mw::addToCart(cart, cheese, std::nullopt, catalog, steps));
        QCOMPARE(cart.size(), before);

        // A product without variants has nothing that can be put on a line, so the add answers
        // false.
        mw::CatalogProduct empty;
        empty.id = 8;
        QVERIFY(!mw::addToCart(cart, empty, std::nullopt, catalog, s.steps()));
    }

    // The twelve digits are weighted 1 and 3 in turn, and the check digit lifts the sum to the
    // next multiple of ten. For 201234501500 the weight-1 digits give 12 and the others 11 times
    // 3, which is 33; the sum 45 needs 5. Text that is not exactly twelve digits gives -1.
    void ean13CheckDigit_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("check");
        QTest::newRow("published example") << "400638133393" << 1;
        QTest::newRow("scale code") << "201234501500" << 5;
        // With a sum that already ends in 0, ten minus the last digit would be 10, which is no
        // digit; the answer has to be 0.
        QTest::newRow("sum ends in 0") << "000000000000" << 0;
        QTest::newRow("weights alternate") << "590123412345" << 7;
        QTest::newRow("eleven digits") << "20123450150" << -1;
        QTest::newRow("letters") << "20123450150a" << -1;
    }
    void ean13CheckDigit() {
        QFETCH(QString, digits);
        QFETCH(int, check);
        QCOMPARE(mw::ean13CheckDigit(digits), check);
    }

    // A scale code splits as 2012345, 01500 and 5: item, value and check digit. The item comes
    // back in two forms, all seven digits and then the last five of them, because a product may
    // carry either. The value stays a plain whole number here; matchBarcode turns it into a
    // quantity.
    void parseScaleBarcode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("codes");  // empty: not a scale code
        QTest::addColumn<int>("value");
        QTest::newRow("weight") << "2012345015005"
                                << "2012345,12345" << 1500;
        QTest::newRow("blanks around") << " 2012345015005 "
                                       << "2012345,12345" << 1500;
        QTest::newRow("wrong check digit") << "2012345015004"
                                           << "" << 0;
        QTest::newRow("value zero") << "2012345000007"
                                    << "" << 0;
        // This is a sound EAN-13 with a correct check digit, so the leading digit alone keeps it
        // from being read as a scale code.
        QTest::newRow("not starting with 2") << "4006381333931"
                                             << "" << 0;
        QTest::newRow("twelve digits") << "201234501500"
                                       << "" << 0;
        // The same number as in the first row in another script. QChar::isDigit accepts these
        // digits, so the parser has to insist on 0 to 9.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٢٠١٢٣٤٥٠١٥٠٠٥") << "" << 0;
    }
    void parseScaleBarcode() {
        QFETCH(QString, text);
        QFETCH(QString, codes);
        QFETCH(int, value);
        const auto scale = mw::parseScaleBarcode(text);
        QCOMPARE(scale.has_value(), !codes.isEmpty());
        if (scale) {
            QCOMPARE(scale->itemCodes.join(QLatin1Char(',')), codes);
            QCOMPARE(scale->value, value);
        }
    }

    void matchBarcode() {
        using Kind = mw::BarcodeMatch::Kind;
        // The order of the list is part of the test: Cheddar carries the long item code and stands
        // before Cola Light with the short one, so a scale code that fits both gives Cheddar.
        // Scale Twin has a full scale code as its own barcode.
        std::vector<mw::CatalogProduct> products{
            product(1, "Cola Zero", 5.0, "5000112", "AB-1"),
            product(3, "Cheddar", 5.0, "2012345"),
            product(2, "Cola Light", 5.0, "12345"),
            product(4, "Scale Twin", 5.0, "2012345015005"),
        };
        struct Case {
            const char* text;
            Kind kind;
            std::int64_t productId;
            std::optional<double> quantity;
        };
        // The rows follow the order of the search: an exact barcode or SKU, then a scale code,
        // then part of a name. In 2012345022003 the value 02200 becomes a quantity of 2.2.
        const Case cases[] = {
            {"   ", Kind::Nothing, 0, std::nullopt},
            {"ab-1", Kind::Add, 1, std::nullopt},                // SKU, any case
            {"5000112", Kind::Add, 1, std::nullopt},             // barcode
            {"2012345015005", Kind::Add, 4, std::nullopt},       // exact barcode beats the weight
            {"2012345022003", Kind::Add, 3, 2.2},                // first in catalogue order
            {"2012345015004", Kind::NotFound, 0, std::nullopt},  // bad check digit: plain text
            {"COLA", Kind::Several, 0, std::nullopt},            // two names
            {"light", Kind::Add, 2, std::nullopt},               // one name
            {"tea", Kind::NotFound, 0, std::nullopt},
        };
        for (const Case& c : cases) {
            const auto m = mw::matchBarcode(QString::fromLatin1(c.text), products);
            QVERIFY2(m.kind == c.kind, c.text);
            // Answers without a single product carry a null pointer, which is compared as id 0.
            QCOMPARE(m.product ? m.product->id : 0, c.productId);
            QCOMPARE(m.quantity, c.quantity);
        }
        // The message quotes the text as it was searched for, trimmed and in lower case.
        QCOMPARE(mw::matchBarcode(QStringLiteral(" TEA "), products).message,
                 QStringLiteral("No product found for \"tea\"."));

        // The short item code, when no product carries the long one.
        products.erase(products.begin() + 3);
        // The later element was erased first, so Cheddar is still at index 1 here. That leaves
        // Cola Zero and Cola Light.
        products.erase(products.begin() + 1);
        const auto shortForm = mw::matchBarcode(QStringLiteral("2012345015005"), products);
        QVERIFY(shortForm.kind == Kind::Add);
        QCOMPARE(shortForm.product->id, std::int64_t(2));
        // 01500 divided by 1000 is 1.5.
        QCOMPARE(shortForm.quantity, std::optional<double>(1.5));
    }

    // The scan's index answers every text as the walk over the catalogue does: case, blanks
    // around the text, codes with blanks or capitals of their own, a barcode that is another's
    // SKU, a product whose barcode and SKU are the same, codes of second variants (never
    // looked at), products without variants, scale codes and names.
    void barcodeIndexAnswersAsTheWalk() {
        std::vector<mw::CatalogProduct> products{
            product(1, "Cola Zero", 5.0, "5000112", "AB-1"),
            product(2, "Cheddar", 5.0, "2012345"),
            product(3, "Cola Light", 5.0, "12345", "5000112"),
            product(4, "Scale Twin", 5.0, "2012345015005"),
            product(5, "Ünïcode Tea", 5.0, "ÄBC-9", "äbc-9"),
            product(6, "Spaced", 5.0, " 77 ", "Sp-1"),
            product(7, "Same Code", 5.0, "X1", "x1"),
            product(8, "Short Scale", 5.0, "34501"),
            product(9, "No Codes"),
        };
        // The second variant starts as a copy of the first, so only its barcode 888 tells them
        // apart.
        mw::CatalogProduct second = product(10, "Second Variant", 5.0, "999");
        mw::CatalogVariant other = second.variants.front();
        other.barcode = "888";
        second.variants.push_back(other);
        products.push_back(second);
        mw::CatalogProduct none;
        none.id = 11;
        none.name = "No variants";
        products.push_back(none);
        // The index is built once the list is complete. Adding products afterwards could move them
        // in memory and would leave the index out of step with the list.
        const mw::BarcodeIndex index = mw::BarcodeIndex::of(products);
        QVERIFY(index.serves(products));

        const char* texts[] = {"",
                               "  ",
                               "5000112",
                               " 5000112 ",
                               "ab-1",
                               "AB-1",
                               "äbc-9",
                               "ÄBC-9",
                               "77",
                               " 77 ",
                               "sp-1",
                               "x1",
                               "X1",
                               "999",
                               "888",
                               "2012345015005",
                               "2012345022003",
                               "2034501022005",
                               "2012345015004",
                               "cola",
                               "no",
                               "tea",
                               "ünïcode",
                               "12345",
                               "2012345",
                               "variants",
                               "nothing at all"};
        for (const char* text : texts) {
            const QString t = QString::fromUtf8(text);
            const mw::BarcodeMatch walk = mw::matchBarcode(t, products);
            // Passing the index must change nothing but the way the answer is found, so each part
            // of the two answers is compared.
            const mw::BarcodeMatch indexed = mw::matchBarcode(t, products, &index);
            QVERIFY2(walk.kind == indexed.kind, text);
            // The pointers themselves are compared, so both ways have to lead to the same element
            // of the list and not just to equal products.
            QVERIFY2(walk.product == indexed.product, text);
            QCOMPARE(walk.quantity, indexed.quantity);
            QCOMPARE(walk.message, indexed.message);
        }
        // Two products with one code: both found, in catalogue order, as by the walk.
        QVERIFY(mw::matchBarcode(QStringLiteral("5000112"), products, &index).kind ==
                mw::BarcodeMatch::Kind::Several);

        // An index of another list is not used: the walk answers.
        std::vector<mw::CatalogProduct> copy = products;
        // The copy holds equal products but is another vector, so the index has to turn it down.
        QVERIFY(!index.serves(copy));
        // The product found has to lie in the copy, where index 5 is Spaced with SKU "Sp-1".
        // Answering from the index would point into the original list instead.
        QCOMPARE(mw::matchBarcode(QStringLiteral("sp-1"), copy, &index).product, &copy[5]);
    }
};

// No widgets are used here, so this test is registered without a GUI application, unlike the
// dialog tests.
MIRROWEN_QTEST_GUILESS_MAIN(CartRulesTest)
#include "tst_CartRules.moc"
