// The product dialog and its save against the real backend: a product with every part the
// features switch on is created and edited, the stock keeper reads the extras it writes, a dialog
// that could not read them edits a product without wiping its vendor or serial settings, a refusal stays
// under the form with the typing kept, and the recipe editor's reading of its lines.
#include "core/values/Numbers.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenChecks.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/kit/ListPage.h"
#include "app/kit/ProductPicker.h"
#include "i18n/MoneyFormat.h"
#include "screens/backoffice/products/ProductsScreen.h"
#include "screens/backoffice/products/RecipeEditor.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QSignalSpy>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

using mw::Json;

namespace {

// Gives false after five seconds instead of failing, so the caller has to check it. It is also
// used after a save, to wait until the list can be read again.
bool dialogScreenLoaded(const mw::ProductsScreen& screen) {
    return QTest::qWaitFor(
        [&screen] {
            return screen.page()->status() == mw::ListPage::Status::Loaded &&
                   screen.page()->body()->isVisible();
        },
        5000);
}

// Searches the rows the screen has loaded, not the server, because the dialog is meant to start
// from such a row. The name must match exactly, and the row is returned as a copy.
std::optional<mw::CatalogProduct> listed(const mw::ProductsScreen& screen, const std::string& name) {
    for (const mw::CatalogProduct& p : screen.state().products)
        if (p.name == name)
            return p;
    return std::nullopt;
}

// Throws instead of using QVERIFY, which would only return from this helper and let the dialog
// callback carry on. The exception ends the callback and its text turns up in failure(). The text
// is typed key by key, as a user would, after the old one is cleared.
void retype(QWidget* d, const char* name, const QString& text) {
    auto* edit = mwtest::child<QLineEdit>(d, name);
    if (!edit)
        throw std::runtime_error(std::string("no field ") + name);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// findText needs the whole text in the same case, so a tax rate has to be given as "Standard
// (16%)". The activated signal is sent by hand because setting the index from code does not emit
// it.
void pick(QWidget* d, const char* name, const QString& text) {
    auto* box = mwtest::child<QComboBox>(d, name);
    if (!box || box->findText(text) < 0)
        throw std::runtime_error(std::string("no choice ") + text.toStdString() + " in " + name);
    box->setCurrentIndex(box->findText(text));
    emit box->activated(box->currentIndex());
}

// Writes a figure as this shop does: with a decimal comma "2.5" becomes "2,5". The format is read
// at the moment of the call, so the test environment has to exist first. It replaces every point,
// so the text may hold nothing but a plain number.
QString dec(const char* text) {
    return QString(text).replace('.', mw::MoneyFormat::current().decimalSeparator);
}

// Fills the new-product dialog, which is closed when the filling fails; what failed, or nothing.
QString addThroughTheDialog(mw::ProductsScreen& screen, const std::function<void(QDialog*)>& fill) {
    // Must be set up before the click, which opens a modal dialog. When the filling throws, the
    // dialog is closed first and the exception passed on, so that the test can continue and report
    // it.
    auto create = mwtest::whenModal<QDialog>([&](QDialog* d) {
        try {
            fill(d);
        } catch (...) {
            d->reject();
            throw;
        }
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&screen, "addProduct"), Qt::LeftButton);
    // A dialog that never opened has no failure of its own to report, so it gets a text here and
    // cannot pass for success.
    return create.ran() ? create.failure() : QStringLiteral("the dialog did not open");
}

// Asks the server, so it shows what was really stored. An unknown name gives an empty object,
// which is why callers test for "id" before they trust the rest.
Json productRow(mwtest::ScreenTestEnv& env, const std::string& name) {
    const Json products = env.call("GET", "/products")["data"];
    for (const Json& p : products)
        if (p["name"] == name)
            return p;
    return Json::object();
}

}  // namespace

// Qt Test runs the private slots in this order and calls the matching _data slot first where there
// is one. Each test builds its own environment, so the products one of them creates are not there
// for the next.
class ProductDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void createAndEditWithEveryPart();
    void typedByTabEachValueLandsInItsField();
    void unreadExtrasAreNeverWrittenBack_data();
    void unreadExtrasAreNeverWrittenBack();
    void aRefusalStaysUnderTheForm();
    void oneWarrantyFieldWithSerials();
    void startsFromTheListedRowWithoutReadingTheListAgain();
    void recipeEditorFindsIngredientsAsTyped();
    void recipeEditorReadsItsLines();
    void screenshots_data() { mwtest::addLookRows(); }
    void screenshots();
};

void ProductDialogTest::createAndEditWithEveryPart() {
    mwtest::ScreenTestEnv env;
    // Switched on before the screen is made, because the form shows the vendor, serial, recipe and
    // price fields according to these features.
    env.setModules({"vendors", "serials", "modifiers", "recipes", "price_lists", "reorder"});
    const Json vendor = env.call("POST", "/vendors", Json{{"name", "Acme"}})["data"];
    env.call("POST", "/tax-classes", Json{{"name", "Standard"}, {"rate", 16}});
    env.signInAs("owner");
    mw::ProductsScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(dialogScreenLoaded(screen));

    const QString failed = addThroughTheDialog(screen, [&](QDialog* d) {
        // The spaces around the name are typed on purpose: the product is looked up below as
        // "Power Bank".
        retype(d, "productNameEdit", "  Power Bank ");
        pick(d, "productCategory", "Drinks");
        pick(d, "product_vendor", "Acme");
        retype(d, "productBarcodeEdit", "8901234567890");
        // Typed with the shop's own group and decimal marks, "1,234.50" for example, and expected
        // to be stored as 1234.5.
        retype(d, "productCostEdit",
               "1" + mw::MoneyFormat::current().groupSeparator + "234" +
                   mw::MoneyFormat::current().decimalSeparator + "50");
        retype(d, "productSaleEdit", dec("1500.25"));
        retype(d, "productWholesaleEdit", dec("1400"));
        retype(d, "productReorderEdit", dec("2.5"));
        pick(d, "productTax", "Standard (16%)");
        mwtest::child<QCheckBox>(d, "track_serial")->setChecked(true);
        // The trailing space must not keep the field from being read as the number 12.
        retype(d, "warranty_monthsEdit", "12 ");
        // Each option group's button carries the group's id in its name, so the id is taken from
        // the seeded shop.
        QTest::mouseClick(
            mwtest::child<QPushButton>(
                d, ("optionGroup_" + std::to_string(env.shop().optionGroups.at("Extras"))).c_str()),
            Qt::LeftButton);
        // The recipe: one portion takes half a Cheddar.
        auto recipe = mwtest::whenModal<QDialog>([](QDialog* r) {
            try {
                auto* add = mwtest::child<QPushButton>(r, "recipeAdd");
                (void)QTest::qWaitFor([add] { return add->isEnabled(); }, 3000);
                QTest::mouseClick(add, Qt::LeftButton);
                mwtest::pickProduct(r, "recipeIngredient", "ched", "Cheddar 200g");
                // Gives the event loop a moment to deal with the picked product before the
                // quantity is typed.
                QTest::qWait(20);
                retype(r, "recipeQuantity", dec("0.5"));
                QTest::mouseClick(mwtest::child<QPushButton>(r, "recipe_ok"), Qt::LeftButton);
            } catch (...) {
                r->reject();
                throw;
            }
        });
        QTest::mouseClick(mwtest::child<QPushButton>(d, "productRecipe"), Qt::LeftButton);
        // The inner failure is thrown again from here, so that it ends up in the text the test
        // checks.
        if (!recipe.ran() || !recipe.failure().isEmpty())
            throw std::runtime_error("recipe: " + recipe.failure().toStdString());
        auto* save = mwtest::child<QPushButton>(d, "product_ok");
        // A double click and one more click try to save the form repeatedly. The count below
        // allows a single POST.
        QTest::mouseDClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QCOMPARE(env.calls().count("POST", "/products"), 1);

    const Json stored = productRow(env, "Power Bank");
    QVERIFY(stored.contains("id"));
    // The extras, modifiers and recipes come as objects keyed by the product's id written as text.
    const std::string id = std::to_string(stored["id"].get<std::int64_t>());
    QCOMPARE(mw::toDouble(stored["variants"][0]["cost_price"]), 1234.5);
    QCOMPARE(mw::toDouble(stored["variants"][0]["sale_price"]), 1500.25);
    QCOMPARE(mw::toDouble(stored["variants"][0]["wholesale_price"]), 1400.0);
    QCOMPARE(mw::toDouble(stored["reorder_level"]), 2.5);
    // The product stores the rate's key, not the label "Standard (16%)" that was picked.
    QCOMPARE(stored["tax_class"], Json("standard"));
    const Json extras = env.call("GET", "/product-extras")["data"][id];
    QCOMPARE(extras["vendor_id"], vendor["id"]);
    QCOMPARE(extras["track_serial"], Json(true));
    QCOMPARE(extras["warranty_months"], Json(12));
    QCOMPARE(env.call("GET", "/product-modifiers")["data"][id],
             Json::array({env.shop().optionGroups.at("Extras")}));
    const Json recipe = env.call("GET", "/recipes")["data"][id];
    QCOMPARE(recipe.size(), 1u);
    QCOMPARE(mw::toDouble(recipe[0]["quantity"]), 0.5);

    // Edit: the form starts from what is stored; "Shop default" clears the tax rate.
    QVERIFY(dialogScreenLoaded(screen));
    QString reorderStarted, warrantyStarted, vendorStarted;
    auto edit = mwtest::whenModal<QDialog>([&](QDialog* d) {
        // Read before anything is changed, so these are the values the form started with.
        reorderStarted = mwtest::child<QLineEdit>(d, "productReorderEdit")->text();
        warrantyStarted = mwtest::child<QLineEdit>(d, "warranty_monthsEdit")->text();
        vendorStarted = mwtest::child<QComboBox>(d, "product_vendor")->currentText();
        pick(d, "productTax", "Shop default");
        QTest::mouseClick(mwtest::child<QPushButton>(d, "product_ok"), Qt::LeftButton);
        (void)QTest::qWaitFor([d] { return !d->isVisible(); }, 5000);
    });
    screen.showProductDialog(listed(screen, "Power Bank"));
    QVERIFY(edit.ran());
    QVERIFY2(edit.failure().isEmpty(), qPrintable(edit.failure()));
    QCOMPARE(reorderStarted, dec("2.5"));
    QCOMPARE(warrantyStarted, QString("12"));
    QCOMPARE(vendorStarted, QString("Acme"));
    // A missing key and a stored null both come out as null here, and either means that the
    // product has no rate of its own.
    QCOMPARE(productRow(env, "Power Bank").value("tax_class", Json()), Json());
    // The recipe editor was not opened: no recipe request, the recipe stays.
    QCOMPARE(env.calls().count("PUT", "/recipes/" + id), 1);
    QCOMPARE(env.call("GET", "/recipes")["data"][id].size(), 1u);
}

// A product entered from the keyboard alone: each value typed, then Tab to the next field,
// as the fields stand from the top (the vendor between category and unit).
void ProductDialogTest::typedByTabEachValueLandsInItsField() {
    mwtest::ScreenTestEnv env;
    env.setModules({"vendors", "price_lists"});
    const Json vendor = env.call("POST", "/vendors", Json{{"name", "Acme"}})["data"];
    env.signInAs("owner");
    mw::ProductsScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(dialogScreenLoaded(screen));

    QStringList focusedAfterSale;
    auto create = mwtest::whenModal<QDialog>([&](QDialog* d) {
        // Both helpers ask for the focused widget at every call, so a wrong tab order puts the
        // text into the wrong field and the stored values show it.
        const auto type = [d](const QString& text) { QTest::keyClicks(d->focusWidget(), text); };
        const auto tab = [d] { QTest::keyClick(d->focusWidget(), Qt::Key_Tab); };
        // This is the one time focus is set from code; from here on Tab alone moves it.
        mwtest::child<QLineEdit>(d, "productNameEdit")->setFocus();
        type("Power Bank");
        tab();
        type("Dri");  // a drop-down takes the first entry that starts with what is typed
        tab();
        type("Acme");
        tab();
        tab();  // the unit is left as it is
        type("8901234567890");
        tab();
        type("PB-01");
        tab();
        type(dec("12.5"));
        tab();
        type(dec("19.99"));
        tab();
        // Noted here and compared after the dialog has closed, because a check that failed in this
        // callback would return and leave the dialog open.
        focusedAfterSale << d->focusWidget()->objectName();
        QTest::mouseClick(mwtest::child<QPushButton>(d, "product_ok"), Qt::LeftButton);
        (void)QTest::qWaitFor([d] { return !d->isVisible(); }, 5000);
        // A form that did not save is closed all the same, so the test can go on. The missing "id"
        // then reports the failure.
        if (d->isVisible())
            d->reject();
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&screen, "addProduct"), Qt::LeftButton);
    QVERIFY(create.ran());
    QVERIFY2(create.failure().isEmpty(), qPrintable(create.failure()));

    const Json stored = productRow(env, "Power Bank");
    // On failure the message shows the row as it was found, which is an empty object when nothing
    // was saved.
    QVERIFY2(stored.contains("id"), stored.dump().c_str());
    QCOMPARE(stored["category"]["name"], Json("Drinks"));
    const Json& variant = stored["variants"][0];
    QCOMPARE(variant["barcode"], Json("8901234567890"));
    QCOMPARE(variant["sku"], Json("PB-01"));
    QCOMPARE(mw::toDouble(variant["cost_price"]), 12.5);
    QCOMPARE(mw::toDouble(variant["sale_price"]), 19.99);
    // After the sale price comes the field drawn after it, never back up to the picture.
    QCOMPARE(focusedAfterSale, QStringList{"productWholesaleEdit"});
    const std::string id = std::to_string(stored["id"].get<std::int64_t>());
    QCOMPARE(env.call("GET", "/product-extras")["data"][id]["vendor_id"], vendor["id"]);
}

void ProductDialogTest::unreadExtrasAreNeverWrittenBack_data() {
    QTest::addColumn<QString>("user");
    // An empty value means an ordinary answer, "fails" a request that breaks down, and "refused"
    // one that is turned away for lack of rights.
    QTest::addColumn<QString>("read");  // how GET /product-extras answers the dialog
    // The stock keeper writes the extras on this form, so it reads them too.
    QTest::newRow("stock keeper reads them") << "keeper"
                                             << "";
    QTest::newRow("connection lost") << "owner"
                                     << "fails";
    QTest::newRow("right refused") << "owner"
                                   << "refused";
}

void ProductDialogTest::unreadExtrasAreNeverWrittenBack() {
    QFETCH(QString, user);
    QFETCH(QString, read);
    // With a decimal comma nothing but the "fails" row runs; the others deal with rights and would
    // give the same result.
    if (mwtest::commaShopRun() && read != "fails")
        QSKIP("nothing here is about numbers: the plain run covers it");
    mwtest::ScreenTestEnv env;
    env.setModules({"vendors", "serials"});
    const Json vendor = env.call("POST", "/vendors", Json{{"name", "Acme"}})["data"];
    const std::int64_t chargerId = env.shop().products.at("Phone Charger");
    const std::string charger = std::to_string(chargerId);
    // Gives the charger a vendor, so there is something that a careless save could wipe.
    env.call("PUT", "/products/" + charger + "/extras", Json{{"vendor_id", vendor["id"]}});
    env.addUser("keeper", "Stock keeper");
    env.signInAs(user.toStdString());
    mw::ProductsScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(dialogScreenLoaded(screen));
    // The list has read the extras by now and knows the vendor. The failure is switched on after
    // this, so it hits the dialog's own read and not the list's.
    QCOMPARE(screen.state().vendorOfProduct.count(chargerId), std::size_t(1));
    if (read == "fails")
        env.calls().failing = {"GET /product-extras"};
    // The text beside the request names the rights that are missing. The message checked below
    // shows the same two in words.
    if (read == "refused")
        env.calls().refusing = {{"GET /product-extras", "pos.sell or catalog.manage"}};
    QStringList partErrors;
    bool retryOffered = false;
    QString vendorShown;
    auto edit = mwtest::whenModal<QDialog>([&](QDialog* d) {
        // Each part of the form that could not be read has its own error box, so the messages are
        // collected and one Retry among them is enough to count.
        for (QWidget* error : d->findChildren<QWidget*>("productPartError")) {
            partErrors << mwtest::child<QLabel>(error, "errorRetryMessage")->text();
            retryOffered = retryOffered || error->findChild<QPushButton*>("errorRetryButton");
        }
        // Without the extras there is no vendor box to read, and the text stays empty as the check
        // below expects.
        if (auto* box = mwtest::child<QComboBox>(d, "product_vendor"))
            vendorShown = box->currentText();
        retype(d, "productNameEdit", "Phone Charger USB-C");
        QTest::mouseClick(mwtest::child<QPushButton>(d, "product_ok"), Qt::LeftButton);
        (void)QTest::qWaitFor([d] { return !d->isVisible(); }, 5000);
        // Throwing the form's own error text makes the reason for the refusal the test's message.
        if (d->isVisible())
            throw std::runtime_error(mwtest::child<QLabel>(d, "productError")->text().toStdString());
    });
    screen.showProductDialog(listed(screen, "Phone Charger"));
    QVERIFY(edit.ran());
    QVERIFY2(edit.failure().isEmpty(), qPrintable(edit.failure()));
    const bool unread = !read.isEmpty();
    // The vendor and the serial settings each show the failure in their place.
    QCOMPARE(partErrors.size(), unread ? 2 : 0);
    QCOMPARE(vendorShown, unread ? QString() : QString("Acme"));
    // A refusal of rights says what is missing and offers no Retry that could never succeed.
    QCOMPARE(retryOffered, read == "fails");
    if (read == "refused")
        QVERIFY2(partErrors.constFirst().contains(
                     "Missing permission: Sell at the till or Manage products, categories, suppliers, stock"),
                 qPrintable(partErrors.constFirst()));
    // The vendor and the serial settings are each sent back only when read.
    QCOMPARE(env.calls().count("PUT", "/products/" + charger + "/extras"), unread ? 0 : 2);
    // The setup stored nothing but the vendor, so serial tracking and the twelve months came with
    // the seeded charger. All three have to be unchanged in every row, whether they were sent back
    // or not.
    const Json extras = env.call("GET", "/product-extras")["data"][charger];
    QCOMPARE(extras["vendor_id"], vendor["id"]);
    QCOMPARE(extras["track_serial"], Json(true));
    QCOMPARE(extras["warranty_months"], Json(12));
    // The new name is saved even when the extras could not be read: a part that failed does not
    // block the rest of the form.
    QVERIFY(productRow(env, "Phone Charger USB-C").contains("id"));
}

// A shop with serials and an extra field "Warranty (months)" (the phone shop's starters) sees
// one such field: the extra one while units are not tracked, the serial one, started from it,
// while they are; both keep the warranty that was saved.
void ProductDialogTest::oneWarrantyFieldWithSerials() {
    mwtest::ScreenTestEnv env;
    env.setModules({"serials"});
    // The label gives the field the key "warranty_months", which appears in its widget name and in
    // the stored values below.
    env.call("POST", "/custom-fields",
             Json{{"entity", "product"}, {"label", "Warranty (months)"}, {"field_type", "number"}});
    env.signInAs("owner");
    mw::ProductsScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(dialogScreenLoaded(screen));

    // Goes by the labels, since both fields start with the same text. isVisibleTo asks whether the
    // label would show when the dialog does, so a label scrolled out of sight still counts while a
    // hidden one does not.
    const auto warrantyFieldsShown = [](QWidget* d) {
        int shown = 0;
        for (QLabel* label : d->findChildren<QLabel*>())
            shown += label->text().startsWith(QStringLiteral("Warranty (months)")) && label->isVisibleTo(d);
        return shown;
    };
    QList<int> counts;
    QString startedWith;
    const QString failed = addThroughTheDialog(screen, [&](QDialog* d) {
        retype(d, "productNameEdit", "Phone X");
        retype(d, "productSaleEdit", dec("250"));
        counts << warrantyFieldsShown(d);
        // Typed while units are not tracked, so it goes into the extra field. Ticking the box then
        // has to carry the 24 over to the serial field.
        retype(d, "customField_warranty_months", "24");
        mwtest::child<QCheckBox>(d, "track_serial")->setChecked(true);
        counts << warrantyFieldsShown(d);
        startedWith = mwtest::child<QLineEdit>(d, "warranty_monthsEdit")->text();
        // Changed after the carry-over, so the two stored values can show whether the later entry
        // wins.
        retype(d, "warranty_monthsEdit", "12");
        QTest::mouseClick(mwtest::child<QPushButton>(d, "product_ok"), Qt::LeftButton);
        (void)QTest::qWaitFor([d] { return !d->isVisible(); }, 5000);
        if (d->isVisible())
            throw std::runtime_error(mwtest::child<QLabel>(d, "productError")->text().toStdString());
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // One field before the box is ticked and one after it, never both or neither.
    QCOMPARE(counts, (QList<int>{1, 1}));
    QCOMPARE(startedWith, QStringLiteral("24"));
    const std::string id = std::to_string(productRow(env, "Phone X")["id"].get<std::int64_t>());
    QCOMPARE(env.call("GET", "/product-extras")["data"][id]["warranty_months"], Json(12));
    const Json values = env.call("GET", "/custom-values/product/" + id)["data"];
    // The extra field was saved with the same 12, not the 24 typed first. It is stored as text, so
    // its JSON form has quotes, while the serial setting above is a number.
    QCOMPARE(QString::fromStdString(values.value("warranty_months", Json()).dump()),
             QStringLiteral("\"12\""));
}

void ProductDialogTest::aRefusalStaysUnderTheForm() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::ProductsScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(dialogScreenLoaded(screen));
    QString message, kept, unseen;
    bool open = false;
    auto refused = mwtest::whenModal<QDialog>([&](QDialog* d) {
        retype(d, "productNameEdit", "Bread Copy");
        retype(d, "productBarcodeEdit", "4006381333931");  // Bread Loaf's
        retype(d, "productSaleEdit", dec("3.5"));
        auto* save = mwtest::child<QPushButton>(d, "product_ok");
        auto* error = mwtest::child<QLabel>(d, "productError");
        QTest::mouseClick(save, Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return save->isEnabled() && error->isVisible(); }, 5000);
        message = error->text();
        // An empty text means the message is wholly in view; otherwise it says why not. It has to
        // be asked while the dialog is still open, like the two values after it.
        unseen = mwtest::whyNotShownWholeSoon(error);
        open = d->isVisible();
        kept = mwtest::child<QLineEdit>(d, "productSaleEdit")->text();
        d->reject();
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&screen, "addProduct"), Qt::LeftButton);
    QVERIFY(refused.ran());
    QVERIFY2(refused.failure().isEmpty(), qPrintable(refused.failure()));
    QCOMPARE(message, QString("That barcode is already used by another product."));
    QVERIFY2(unseen.isEmpty(), qPrintable(unseen));
    QVERIFY(open);
    QCOMPARE(kept, dec("3.5"));
    // The refusal must leave nothing behind, not even a product without its barcode.
    QVERIFY(!productRow(env, "Bread Copy").contains("id"));
}

void ProductDialogTest::startsFromTheListedRowWithoutReadingTheListAgain() {
    mwtest::ScreenTestEnv env;
    env.setModules({"price_lists", "reorder"});
    env.call("POST", "/tax-classes", Json{{"name", "Standard"}, {"rate", 16}});
    // No product uses this rate. It is here so that the list of rates holds a figure with a
    // decimal part, which the check for decimal points can look at.
    env.call("POST", "/tax-classes", Json{{"name", "Reduced"}, {"rate", 17.5}});
    // Stores settings straight through the server by product name, before the screen opens, so
    // that they are in the rows the list loads.
    const auto settingsOf = [&](const char* product, const Json& body) {
        env.call("PUT", "/products/" + std::to_string(env.shop().products.at(product)) + "/settings", body);
    };
    settingsOf("Phone Charger",
               Json{{"tax_class", "standard"}, {"wholesale_price", 1400}, {"reorder_level", 0}});
    settingsOf("Cheddar 200g",
               Json{{"tax_class", "standard"}, {"wholesale_price", 0}, {"reorder_level", 2.5}});
    // A rate that has gone since the product was given it.
    env.db().execute("UPDATE products SET tax_class = 'retired' WHERE id = ?",
                     Json::array({env.shop().products.at("Cheddar 200g")}));
    env.signInAs("owner");
    mw::ProductsScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(dialogScreenLoaded(screen));

    struct Case {
        const char* product;
        QString tax, wholesale, reorder;
    };
    // A stored 0 shows as an empty field, as with the charger's reorder level and the cheddar's
    // wholesale price. The cheddar's lost rate falls back to "Shop default". Nothing was set for
    // Croissant, so its 5 is the value it came with.
    const Case cases[] = {
        {"Phone Charger", "Standard (16%)", mw::moneyInputText(1400), ""},
        {"Cheddar 200g", "Shop default", "", dec("2.5")},
        {"Croissant", "Shop default", "", "5"},
    };
    for (const Case& c : cases) {
        // Counted anew for each product, so the check at the end of the round tells which dialog
        // read the list again.
        const int listReads = env.calls().count("GET", "/products");
        QString tax, wholesale, reorder;
        QStringList points;
        auto open = mwtest::whenModal<QDialog>([&](QDialog* d) {
            tax = mwtest::child<QComboBox>(d, "productTax")->currentText();
            // Every rate it offers and every figure it starts from, in the shop's writing.
            points = mwtest::whyPointDecimals(d);
            wholesale = mwtest::child<QLineEdit>(d, "productWholesaleEdit")->text();
            reorder = mwtest::child<QLineEdit>(d, "productReorderEdit")->text();
            d->reject();
        });
        screen.showProductDialog(listed(screen, c.product));
        // Names the product in the message, since all the cases share these checks.
        QVERIFY2(open.ran() && open.failure().isEmpty(), c.product);
        QVERIFY2(points.isEmpty(), qPrintable(points.join('\n')));
        QCOMPARE(tax, c.tax);
        QCOMPARE(wholesale, c.wholesale);
        QCOMPARE(reorder, c.reorder);
        QCOMPARE(env.calls().count("GET", "/products"), listReads);
    }
}

// Every request the editor sends for products is a few of them: a search with a limit, or
// the products of its own lines; never the whole catalogue.
void ProductDialogTest::recipeEditorFindsIngredientsAsTyped() {
    mwtest::ScreenTestEnv env;
    env.setModules({"recipes"});
    const std::string cappuccino = std::to_string(env.shop().products.at("Cappuccino"));
    // A unit of its own for the cheddar lets the test see that the editor shows the unit of the
    // line's product.
    const Json unit = env.call("POST", "/uoms", Json{{"name", "Block"}})["data"];
    env.call("PUT", "/products/" + std::to_string(env.shop().products.at("Cheddar 200g")),
             Json{{"name", "Cheddar 200g"},
                  {"sku", "CHD-200"},
                  {"uom_id", unit["id"]},
                  {"cost_price", 3},
                  {"sale_price", 4.9}});
    // Recipes name their ingredients by variant id, not product id. This stored line is the one
    // the editor has to open with.
    env.call("PUT", "/recipes/" + cappuccino,
             Json{{"ingredients", Json::array({Json{{"variant_id", env.shop().variants.at("Cheddar 200g")},
                                                    {"quantity", 0.25}}})}});
    env.signInAs("owner");
    mw::ProductsScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(dialogScreenLoaded(screen));
    const int listReads = env.calls().count("GET", "/products");
    std::vector<std::string> sent;
    // Hears each request before it goes out and keeps the product reads with their query strings,
    // which are checked after the dialog has closed.
    env.calls().before = [&](const std::string& key) {
        if (key.rfind("GET /products", 0) == 0)
            sent.push_back(key);
    };
    QString firstLine, firstUnit, ownOffered;
    std::vector<QString> found;
    // Starts at -1, so a callback that never reached the count cannot pass for zero reads.
    int wholeReads = -1;
    auto dialog = mwtest::whenModal<QDialog>([&](QDialog* d) {
        auto editor = mwtest::whenModal<QDialog>([&](QDialog* r) {
            // A failure inside closes the editor, so the test goes on to report it.
            try {
                auto* add = mwtest::child<QPushButton>(r, "recipeAdd");
                // The line's product is read once the editor has painted; then Add ingredient.
                if (!QTest::qWaitFor([add] { return add->isEnabled(); }, 3000))
                    throw std::runtime_error("Add ingredient stayed off");
                firstLine = mwtest::child<mw::ProductPicker>(r, "recipeIngredient")->text();
                firstUnit = mwtest::child<QLabel>(r, "recipeUnit")->text();
                QTest::mouseClick(add, Qt::LeftButton);
                // The new line's picker has the same object name as the old one's, so it is
                // recognised by being visible and still empty.
                mw::ProductPicker* fresh = nullptr;
                (void)QTest::qWaitFor(
                    [&] {
                        for (auto* p : r->findChildren<mw::ProductPicker*>("recipeIngredient"))
                            if (p->isVisible() && p->text().isEmpty())
                                fresh = p;
                        return fresh != nullptr;
                    },
                    2000);
                if (!fresh)
                    throw std::runtime_error("no new ingredient line");
                // Renamed so that the picks by name below reach the new line and leave the
                // cheddar's alone.
                fresh->setObjectName("recipeIngredientNew");
                // By SKU, by barcode, and by name; the product itself is never offered.
                mwtest::pickProduct(r, "recipeIngredientNew", "OJ-1", "Orange Juice");
                mwtest::pickProduct(r, "recipeIngredientNew", "4006381", "Bread Loaf");
                found.push_back(fresh->text());
                // The spy is set up before the typing, so a quick answer cannot be missed.
                QSignalSpy listed(fresh, &mw::ProductPicker::matchesListed);
                fresh->selectAll();
                QTest::keyClicks(fresh, "Cappu");
                if (!listed.wait(3000))
                    throw std::runtime_error("nothing listed for Cappu");
                QAbstractItemModel* matches = fresh->matches()->popup()->model();
                // Empty when the list has no rows, and equally when its first row has no text. The
                // check below expects this for the product whose recipe is being edited.
                ownOffered = matches->rowCount() > 0 ? matches->index(0, 0).data().toString() : QString();
                // Closed by hand, since nothing was picked from it and the next search opens it
                // again.
                fresh->matches()->popup()->hide();
                mwtest::pickProduct(r, "recipeIngredientNew", "crois", "Croissant");
                found.push_back(fresh->text());
                auto quantities = r->findChildren<QLineEdit*>("recipeQuantity");
                // Fills the one quantity that is still blank; the cheddar's 0.25 must stay as it
                // is.
                for (auto* q : quantities)
                    if (q->isVisible() && q->text().isEmpty())
                        QTest::keyClicks(q, "2");
                QTest::mouseClick(mwtest::child<QPushButton>(r, "recipe_ok"), Qt::LeftButton);
            } catch (...) {
                r->reject();
                throw;
            }
        });
        QTest::mouseClick(mwtest::child<QPushButton>(d, "productRecipe"), Qt::LeftButton);
        if (!editor.ran() || !editor.failure().isEmpty()) {
            d->reject();
            throw std::runtime_error("recipe editor: " + editor.failure().toStdString());
        }
        // Taken before the save, so a reload of the list after it does not count against the
        // editor.
        wholeReads = env.calls().count("GET", "/products") - listReads;
        QTest::mouseClick(mwtest::child<QPushButton>(d, "product_ok"), Qt::LeftButton);
        if (!QTest::qWaitFor([d] { return !d->isVisible(); }, 5000)) {
            d->reject();
            throw std::runtime_error("the product dialog did not save");
        }
    });
    screen.showProductDialog(listed(screen, "Cappuccino"));
    QVERIFY(dialog.ran());
    QVERIFY2(dialog.failure().isEmpty(), qPrintable(dialog.failure()));
    QCOMPARE(firstLine, QString("Cheddar 200g"));
    QCOMPARE(firstUnit, QString("Block"));
    QCOMPARE(found, (std::vector<QString>{"Bread Loaf", "Croissant"}));
    QCOMPARE(ownOffered, QString());
    // Not one read of the whole catalogue while the dialog and the editor were open.
    QCOMPARE(wholeReads, 0);
    // The bare path is accepted here because the hook goes on listening after the count was taken,
    // through the save and what follows it.
    for (const std::string& key : sent)
        QVERIFY2(key == "GET /products" || key.find("limit=") != std::string::npos ||
                     key.find("variant_ids=") != std::string::npos,
                 key.c_str());
    // Saved as before: variant ids and quantities.
    const Json recipe = env.call("GET", "/recipes")["data"][cappuccino];
    QCOMPARE(recipe.size(), 2u);
    // The old line keeps its place and quantity, and the new one comes after it.
    QCOMPARE(recipe[0]["variant_id"], Json(env.shop().variants.at("Cheddar 200g")));
    QCOMPARE(mw::toDouble(recipe[0]["quantity"]), 0.25);
    QCOMPARE(recipe[1]["variant_id"], Json(env.shop().variants.at("Croissant")));
    QCOMPARE(mw::toDouble(recipe[1]["quantity"]), 2.0);
}

void ProductDialogTest::recipeEditorReadsItsLines() {
    mwtest::ScreenTestEnv env;  // the shop's decimal mark: a comma in the comma run
    env.signInAs("owner");
    const Json rows = Json::array({
        Json{{"id", 1}, {"name", "Latte"}, {"variants", Json::array({Json{{"id", 11}}})}},
        Json{{"id", 2},
             {"name", "Milk"},
             {"variants", Json::array({Json{{"id", 21}, {"uom", Json{{"name", "l"}}}},
                                       Json{{"id", 22}, {"uom", Json{{"name", "ml"}}}}})}},
        Json{{"id", 3}, {"name", "Service"}, {"variants", Json::array()}},
    });
    // Built without a dialog: the product rows, three lines and the id of the product that owns
    // the recipe, 1 for Latte. The lines are the second variant of Milk, its first with no
    // quantity, and one where no product has been chosen.
    mw::RecipeEditorState state(rows, {{22, 0.25}, {21, 0}, {std::nullopt, 2}}, 1);
    // Not the product itself, nor one without a variant; a second variant still has its unit.
    QCOMPARE(state.offeredVariant(rows[0]), std::nullopt);
    // Milk has two variants and is offered by its first, 21.
    QCOMPARE(state.offeredVariant(rows[1]), std::optional<std::int64_t>(21));
    QCOMPARE(state.offeredVariant(rows[2]), std::nullopt);
    // Variant 22 is in use on a line but is not what the row offers, so no row is found for it.
    // For 21 the answer points into the state's own copy of the rows.
    QCOMPARE(state.offering(22), nullptr);
    QCOMPARE(state.offering(21), &state.productRows[1]);
    QCOMPARE(state.unitOf(22), QString("ml"));
    // A variant that no row has gives an empty unit, not an error.
    QCOMPARE(state.unitOf(99), QString());
    // A quantity of 0 becomes an empty text, so the field is blank and not filled with a zero.
    QCOMPARE(state.quantityTexts, (std::vector<QString>{dec("0.25"), "", "2"}));
    state.quantityTexts[1] = dec("1.5");
    // finish reads the texts back into numbers and leaves out the third line, which has a quantity
    // but no product.
    QCOMPARE(state.finish(), (std::vector<mw::RecipeLine>{{22, 0.25}, {21, 1.5}}));
    // Three ways for a line to be dropped: a blank quantity, a zero, and again a line without a
    // product. Together they leave an empty recipe.
    state.quantityTexts = {"", "0", "3"};
    QVERIFY(state.finish().empty());
    // Whole quantities are written without a decimal part, others with the shop's mark.
    QCOMPARE(mw::recipeQuantityText(3), QString("3"));
    QCOMPARE(mw::recipeQuantityText(0.5), dec("0.5"));
}

void ProductDialogTest::screenshots() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are taken in the pictures run");
    const mwtest::Look look = mwtest::fetchLook();
    mwtest::ScreenTestEnv env;
    env.setModules({"vendors", "serials", "modifiers", "recipes", "price_lists", "reorder"});
    env.call("POST", "/vendors", Json{{"name", "Acme Foods"}});
    env.call("POST", "/tax-classes", Json{{"name", "Standard"}, {"rate", 16}});
    env.signInAs("owner");
    // Applied before the screen is made, so the widgets are built in the brightness and language
    // of this row.
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
    mw::ProductsScreen screen;
    screen.resize(1024, 600);
    screen.show();
    QVERIFY(dialogScreenLoaded(screen));
    QString saved, stockSaved;
    auto dialog = mwtest::whenModal<QDialog>([&](QDialog* d) {
        // The layouts are given time to settle first, or the picture could show widgets on their
        // way to their final size.
        mwtest::settleLayouts();
        saved = mwtest::saveScreenshot(d, "inventory", "product-dialog", look);
        d->reject();
    });
    screen.showProductDialog(listed(screen, "Phone Charger"));
    QVERIFY(dialog.ran());
    QVERIFY(!saved.isEmpty());
    auto stock = mwtest::whenModal<QDialog>([&](QDialog* d) {
        mwtest::settleLayouts();
        stockSaved = mwtest::saveScreenshot(d, "inventory", "adjust-stock", look);
        d->reject();
    });
    // The dereference needs the charger to be in the loaded list, which the seeded shop provides.
    screen.openStockCorrection(*listed(screen, "Phone Charger"));
    QVERIFY(stock.ran());
    QVERIFY(!stockSaved.isEmpty());
}

MIRROWEN_QTEST_MAIN(ProductDialogTest)
#include "tst_ProductDialog.moc"
