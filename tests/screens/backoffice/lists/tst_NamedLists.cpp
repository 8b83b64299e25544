// The Inventory page and its named lists through the widgets against the real backend: the
// tabs and the vendors feature, search, adding and renaming (a vendor keeps what the dialog
// does not edit), a refusal under the form, the buttons each right brings, a failed load.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "app/kit/ListPage.h"
#include "app/tables/RecordTable.h"
#include "app/widgets/lists/SectionTabs.h"
#include "screens/backoffice/lists/InventoryPage.h"
#include "screens/backoffice/lists/NamedListScreen.h"
#include "screens/backoffice/products/ProductsScreen.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <stdexcept>

using mw::Json;

namespace {

// A named list or the products tab, each over its ListPage.
template <class Screen>
bool listLoaded(const Screen& screen) {
    // Runs the event loop until both conditions hold, for at most 5 s. The condition is tested
    // before any waiting, so a list still marked Loaded from an earlier read passes at once; where
    // the new rows matter, callers follow up with QTRY_COMPARE.
    return QTest::qWaitFor(
        [&screen] {
            return screen.page()->status() == mw::ListPage::Status::Loaded &&
                   screen.page()->body()->isVisible();
        },
        5000);
}

// A null box gives an empty list, so a missing widget shows up as a failed comparison and not as a
// crash.
QStringList dropDownTexts(const QComboBox* box) {
    QStringList out;
    for (int i = 0; box && i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Reads the screen's state after the search filter, in display order, not the table's cells.
QStringList namesShown(const mw::NamedListScreen& screen) {
    QStringList out;
    for (const mw::IdName* item : screen.state().shown())
        out << QString::fromStdString(item->name);
    return out;
}

// Dialogs may open with a name already in the field, so it is cleared first. The text then arrives
// key by key, which raises the signals of real typing; an empty text only clears.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Asks the server and not the screen, so it proves what was stored. The name must match exactly;
// without a match the result is a null Json.
Json vendorNamed(mwtest::ScreenTestEnv& env, const std::string& name) {
    const Json vendors = env.call("GET", "/vendors")["data"];
    for (const Json& v : vendors)
        if (v["name"] == name)
            return v;
    return Json();
}

// Fills the item dialog, presses Save and waits until it closes or shows a message.
void fillAndSave(QDialog* d, const QString& name, const QString& country = QString()) {
    typeInto(mwtest::child<QLineEdit>(d, "namedItemNameEdit"), name);
    // Only some dialogs have a country field. Where there is one, leaving out the country argument
    // empties it.
    if (auto* c = mwtest::child<QLineEdit>(d, "namedItemCountryEdit"))
        typeInto(c, country);
    auto* save = mwtest::child<QPushButton>(d, "namedItem_ok");
    QTest::mouseClick(save, Qt::LeftButton);
    (void)QTest::qWaitFor(
        [&] { return !d->isVisible() || mwtest::child<QLabel>(d, "namedItemError")->isVisible(); }, 5000);
}

}  // namespace

// Every test declares its environment before its screens, so the screens are destroyed first. Qt
// Test runs screenshots() once for each row that screenshots_data() adds.
class NamedListsTest : public QObject {
    Q_OBJECT

  private slots:
    void tabsFollowTheVendorsFeatureOnly();
    void aTabShownAgainReadsAfresh();
    void searchAddAndRename();
    void vendorKeepsWhatTheDialogDoesNotEdit();
    void rightsDecideTheButtons();
    void addAndEditReadAsOneTextInUrdu();
    void aFailedLoadOffersRetry();
    void screenshots_data() { mwtest::addLookRows(); }
    void screenshots();
};

void NamedListsTest::tabsFollowTheVendorsFeatureOnly() {
    mwtest::ScreenTestEnv env;
    // Without "vendors" the page holds three tabs: products at 0, categories at 1 and units at 2.
    // Vendors comes as index 3 when the feature is on.
    env.setModules({"tables"});
    env.signInAs("owner");
    mw::InventoryPage page;
    page.resize(1100, 700);
    page.show();
    QCOMPARE(page.pages()->count(), 3);
    // A tab behind the products loads its list when it is first chosen, and only then.
    auto* units = qobject_cast<mw::NamedListScreen*>(page.pages()->widget(2));
    QVERIFY(units);
    QTRY_COMPARE(env.calls().count("GET", "/uoms"), 1);  // the products tab's own read
    // The wait gives a second, unwanted request time to show up; QTRY_COMPARE alone would stop as
    // soon as the count reached 1.
    QTest::qWait(50);
    QCOMPARE(env.calls().count("GET", "/uoms"), 1);
    page.tabs()->setCurrentIndex(2);
    QCOMPARE(page.pages()->currentIndex(), 2);
    QVERIFY(listLoaded(*units));
    // One read by the products tab plus one by the units tab just opened.
    QCOMPARE(env.calls().count("GET", "/uoms"), 2);
    // Announcements that do not touch the vendors feature (the backup check's, a profile
    // reload) leave the user on the tab they chose.
    env.state().shop().notifyChanged();
    env.state().reloadShopProfile();
    QCOMPARE(page.pages()->count(), 3);
    QCOMPARE(page.tabs()->currentIndex(), 2);
    // Switching the feature on adds the Vendors tab and starts again at Products.
    env.setModules({"vendors"});
    env.state().reloadShopProfile();
    QTRY_COMPARE(page.pages()->count(), 4);
    // The user was still on index 2 before the switch, so 0 shows that the tabs really started
    // over.
    QCOMPARE(page.tabs()->currentIndex(), 0);
    QCOMPARE(page.pages()->widget(3)->objectName(), QString("vendorsScreen"));
}

void NamedListsTest::aTabShownAgainReadsAfresh() {
    if (mwtest::commaShopRun())
        QSKIP("no amounts here: the plain run covers it");
    mwtest::ScreenTestEnv env;
    env.setModules({"vendors"});
    const Json acme = env.call("POST", "/vendors", Json{{"name", "Acme"}})["data"];
    env.signInAs("owner");
    mw::InventoryPage page;
    page.resize(1100, 700);
    page.show();
    // These pointers are used across all the tab changes below, so the test also relies on the
    // page keeping its screens while the features stay the same.
    auto* products = qobject_cast<mw::ProductsScreen*>(page.pages()->widget(0));
    auto* categories = qobject_cast<mw::NamedListScreen*>(page.pages()->widget(1));
    auto* vendors = qobject_cast<mw::NamedListScreen*>(page.pages()->widget(3));
    QVERIFY(products && categories && vendors);
    QVERIFY(listLoaded(*products));
    // Looks the row up afresh on each call, so it follows a reload. Acme has to be among the
    // loaded rows, hence listLoaded(*vendors) before each use.
    const auto productCount = [&] {
        return vendors->state().rowsById.at(acme["id"].get<std::int64_t>()).value("product_count", Json());
    };

    // The first showing of each tab reads once.
    page.tabs()->setCurrentIndex(1);
    QVERIFY(listLoaded(*categories));
    page.tabs()->setCurrentIndex(3);
    QVERIFY(listLoaded(*vendors));
    QCOMPARE(productCount(), Json(0));
    QTest::qWait(50);
    QCOMPARE(env.calls().count("GET", "/products"), 1);
    QCOMPARE(env.calls().count("GET", "/categories"), 2);  // with the products tab's own read
    QCOMPARE(env.calls().count("GET", "/vendors"), 2);

    // A category added on its tab, and a product given to Acme meanwhile.
    page.tabs()->setCurrentIndex(1);
    QVERIFY(listLoaded(*categories));
    // The handler is set up before the click because the dialog is modal: the click returns only
    // after the dialog has closed, and ran() is checked straight afterwards.
    auto add = mwtest::whenModal<QDialog>([](QDialog* d) { fillAndSave(d, "Frozen"); });
    QTest::mouseClick(mwtest::child<QPushButton>(categories, "categoriesAdd"), Qt::LeftButton);
    QVERIFY(add.ran() && add.failure().isEmpty());
    // The product changes through the backend, behind the page's back, so the Vendors tab can
    // learn of it only by reading again.
    env.call("PUT", "/products/" + std::to_string(env.shop().products.at("Cheddar 200g")) + "/extras",
             Json{{"vendor_id", acme["id"]}});

    // Back on Products, the filter and the product dialog offer the new category.
    page.tabs()->setCurrentIndex(0);
    QVERIFY(listLoaded(*products));
    QVERIFY(dropDownTexts(mwtest::child<QComboBox>(products, "categoryFilter")).contains("Frozen"));
    // The choices are copied out while the dialog is open, and reject() closes it without saving a
    // product.
    QStringList offered;
    auto dialog = mwtest::whenModal<QDialog>([&](QDialog* d) {
        offered = dropDownTexts(mwtest::child<QComboBox>(d, "productCategory"));
        d->reject();
    });
    QTest::mouseClick(mwtest::child<QPushButton>(products, "addProduct"), Qt::LeftButton);
    QVERIFY(dialog.ran() && dialog.failure().isEmpty());
    QVERIFY2(offered.contains("Frozen"), qPrintable(offered.join(", ")));

    // Back on Vendors, Acme counts its product.
    page.tabs()->setCurrentIndex(3);
    QVERIFY(listLoaded(*vendors));
    // The count was 0 on the first showing, so 1 can only come from a fresh read.
    QCOMPARE(productCount(), Json(1));
    QTest::qWait(50);
    // Two reads in all: the first showing of Products and the return to it. The visits to the
    // other tabs added none.
    QCOMPARE(env.calls().count("GET", "/products"), 2);
}

void NamedListsTest::searchAddAndRename() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::NamedListScreen screen("categories", "Category");
    screen.resize(900, 600);
    screen.show();
    QVERIFY(listLoaded(screen));
    QCOMPARE(namesShown(screen), (QStringList{"Bakery", "Dairy", "Drinks"}));

    auto* search = mwtest::child<QLineEdit>(&screen, "categoriesSearch");
    // Matches inside the word and regardless of case: "AK" is found in "Bakery" but not in "Dairy"
    // or "Drinks".
    typeInto(search, "AK");
    QCOMPARE(namesShown(screen), QStringList{"Bakery"});
    // No match: the tool row and an empty table, not the empty state.
    typeInto(search, "zz");
    QCOMPARE(screen.table()->model()->rowCount(), 0);
    QVERIFY(search->isVisible());
    // The filter has to be emptied here, or the name comparisons further down would see only
    // matching rows.
    typeInto(search, "");

    // A name of blanks closes the dialog and sends nothing.
    const int postsBefore = env.calls().count("POST", "/categories");
    auto blank = mwtest::whenModal<QDialog>([](QDialog* d) { fillAndSave(d, "   "); });
    QTest::mouseClick(mwtest::child<QPushButton>(&screen, "categoriesAdd"), Qt::LeftButton);
    QVERIFY(blank.ran());
    // Compared with the count taken before the click, so categories posted while setting up do not
    // matter.
    QCOMPARE(env.calls().count("POST", "/categories"), postsBefore);

    // Added once however often Save is pressed; the list shows it after the reload.
    auto add = mwtest::whenModal<QDialog>([](QDialog* d) {
        // fillAndSave() presses Save only once, so this handler does its own typing and pressing.
        // The blanks around the name must be gone in the list, which shows plain "Frozen".
        typeInto(mwtest::child<QLineEdit>(d, "namedItemNameEdit"), "  Frozen ");
        auto* save = mwtest::child<QPushButton>(d, "namedItem_ok");
        // A double click and one more click, yet only one POST may result.
        QTest::mouseDClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&screen, "categoriesAdd"), Qt::LeftButton);
    QVERIFY(add.ran());
    QVERIFY2(add.failure().isEmpty(), qPrintable(add.failure()));
    QCOMPARE(env.calls().count("POST", "/categories"), postsBefore + 1);
    QVERIFY(listLoaded(screen));
    // Retried because listLoaded() may have passed on the list as it was before the addition.
    QTRY_COMPARE(namesShown(screen), (QStringList{"Bakery", "Dairy", "Drinks", "Frozen"}));

    // Renaming through the pencil: the dialog starts from the name.
    QString startedWith;
    auto rename = mwtest::whenModal<QDialog>([&](QDialog* d) {
        startedWith = mwtest::child<QLineEdit>(d, "namedItemNameEdit")->text();
        fillAndSave(d, "Bread & Cakes");
    });
    // The first pencil belongs to the first row; startedWith confirms below that this was Bakery.
    QTest::mouseClick(screen.findChildren<QToolButton*>("categoriesEdit").at(0), Qt::LeftButton);
    QVERIFY(rename.ran());
    QCOMPARE(startedWith, QString("Bakery"));
    QVERIFY(listLoaded(screen));
    // Qt reads "&" in button and label texts as a shortcut mark, so this name also checks that it
    // is stored unchanged.
    QTRY_COMPARE(namesShown(screen), (QStringList{"Bread & Cakes", "Dairy", "Drinks", "Frozen"}));
}

void NamedListsTest::vendorKeepsWhatTheDialogDoesNotEdit() {
    mwtest::ScreenTestEnv env;
    env.setModules({"vendors"});
    // The dialog edits name and country; website and notes are set here to see that saving does
    // not wipe them.
    env.call(
        "POST", "/vendors",
        Json{{"name", "Acme"}, {"country", "Pakistan"}, {"website", "acme.example"}, {"notes", "Net 30"}});
    env.call("POST", "/vendors", Json{{"name", "Brightway"}});
    env.signInAs("owner");
    mw::NamedListScreen screen("vendors", "Vendor");
    screen.resize(900, 600);
    screen.show();
    QVERIFY(listLoaded(screen));
    const auto* model = screen.table()->model();
    QCOMPARE(model->columnCount(), 4);
    // Brightway: no country, no products.
    QCOMPARE(model->data(model->index(1, 1)).toString(), QString("-"));
    QCOMPARE(model->data(model->index(1, 2)).toString(), QString("0"));

    QString countryStarted;
    auto rename = mwtest::whenModal<QDialog>([&](QDialog* d) {
        // Read before fillAndSave() overwrites the field: the dialog must open with the stored
        // country.
        countryStarted = mwtest::child<QLineEdit>(d, "namedItemCountryEdit")->text();
        fillAndSave(d, "Acme Foods", "China");
    });
    QTest::mouseClick(screen.findChildren<QToolButton*>("vendorsEdit").at(0), Qt::LeftButton);
    QVERIFY(rename.ran());
    QCOMPARE(countryStarted, QString("Pakistan"));
    QVERIFY2(rename.failure().isEmpty(), qPrintable(rename.failure()));
    // Found under its new name, which already proves the rename. The country must have changed,
    // while website and notes must be as posted.
    const Json acme = vendorNamed(env, "Acme Foods");
    QCOMPARE(acme.value("country", Json()), Json("China"));
    QCOMPARE(acme.value("website", Json()), Json("acme.example"));
    QCOMPARE(acme.value("notes", Json()), Json("Net 30"));

    // A name another vendor has: the server's message under the form, the typing kept.
    QVERIFY(listLoaded(screen));
    // The values are collected in the handler and compared after the click. The handler must also
    // reject the dialog itself: a refused save leaves it open, and the click would not return.
    QString message, kept;
    bool open = false;
    auto taken = mwtest::whenModal<QDialog>([&](QDialog* d) {
        // Differs from the existing "Brightway" only in case, so the refusal shows that names are
        // compared without regard to it. fillAndSave() returns here because the error label
        // appears, not because the dialog closes.
        fillAndSave(d, "brightway", "Spain");
        message = mwtest::child<QLabel>(d, "namedItemError")->text();
        open = d->isVisible();
        kept = mwtest::child<QLineEdit>(d, "namedItemCountryEdit")->text();
        d->reject();
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&screen, "vendorsAdd"), Qt::LeftButton);
    QVERIFY(taken.ran());
    QVERIFY2(taken.failure().isEmpty(), qPrintable(taken.failure()));
    QVERIFY(open);
    QCOMPARE(message, QString("There is already a vendor called \"brightway\"."));
    QCOMPARE(kept, QString("Spain"));
    // Acme Foods and Brightway only: the refused vendor was not stored.
    QCOMPARE(env.call("GET", "/vendors")["data"].size(), 2u);
}

void NamedListsTest::rightsDecideTheButtons() {
    mwtest::ScreenTestEnv env;
    // A role with the right to create and nothing else, so the Add button must appear and the
    // pencils must not.
    const Json role =
        env.call("POST", "/roles", Json{{"name", "Adder"}, {"permissions", {"catalog.create"}}})["data"];
    env.call("POST", "/users",
             Json{{"name", "Adder"},
                  {"username", "adder"},
                  {"password", mwtest::kPassword},
                  {"role_id", role["id"]}});
    env.signInAs("adder");
    mw::NamedListScreen screen("uoms", "Unit");
    screen.resize(900, 600);
    screen.show();
    QVERIFY(listLoaded(screen));
    QVERIFY(mwtest::child<QPushButton>(&screen, "uomsAdd"));
    QVERIFY(screen.findChildren<QToolButton*>("uomsEdit").isEmpty());
    // Units: the name and the narrow last column only.
    QCOMPARE(screen.table()->model()->columnCount(), 2);
    // With no pencil to hold, the last column shrinks to 8 pixels.
    QCOMPARE(screen.table()->view()->columnWidth(1), 8);
    // A tap on a row opens nothing.
    QVERIFY(mwtest::waitTakesPresses(screen.table()->view()));
    // The watch for a dialog starts before the tap. The wait of 350 ms below outlasts the 300 ms
    // given here, so ran() is read after the watch is over.
    auto none = mwtest::rejectNextModal(300);
    // The signal is emitted directly, which tests the reaction to a tap without depending on where
    // the cell is drawn.
    emit screen.table()->view()->clicked(screen.table()->model()->index(0, 0));
    QTest::qWait(350);
    QVERIFY(!none.ran());
}

// "Add category" is one translated text: Urdu puts the noun first ("زمرہ شامل کریں"), which
// joining "Add" and the list's name could not; the dialogs' titles likewise.
void NamedListsTest::addAndEditReadAsOneTextInUrdu() {
    if (mwtest::commaShopRun())
        QSKIP("not about numbers");
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    // Set before the screens are built, so their texts are made in Urdu from the start.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("ur"));
    QStringList seen;
    for (const char* kind : {"categories", "uoms"}) {
        // The "x" stands where a list's name would go. It appears in none of the expected texts,
        // so a text joined from that name would fail the comparison.
        mw::NamedListScreen screen(QString::fromLatin1(kind), QStringLiteral("x"));
        screen.resize(900, 600);
        screen.show();
        QVERIFY(listLoaded(screen));
        auto* add =
            mwtest::child<QPushButton>(&screen, (QString::fromLatin1(kind) + "Add").toLatin1().constData());
        QVERIFY(add);
        // Each list adds three texts in turn: the Add button, the title of the adding dialog and
        // the title of the editing dialog. The six expected texts below follow that order,
        // categories before units.
        seen << add->text();
        QString title;
        auto dialog = mwtest::whenModal<QDialog>([&](QDialog* d) {
            title = d->windowTitle();
            d->reject();
        });
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(dialog.ran());
        seen << title;
        dialog = mwtest::whenModal<QDialog>([&](QDialog* d) {
            title = d->windowTitle();
            d->reject();
        });
        QTest::mouseClick(screen.findChildren<QToolButton*>(QString::fromLatin1(kind) + "Edit").at(0),
                          Qt::LeftButton);
        QVERIFY(dialog.ran());
        seen << title;
    }
    // The look is shared by the whole process, so English is restored before the comparison: a
    // failing QCOMPARE leaves the function at once.
    mwtest::ScreenTestEnv::useLook(mw::ThemeBrightness::Light, QStringLiteral("en"));
    QCOMPARE(seen,
             (QStringList{QString::fromUtf8("زمرہ شامل کریں"), QString::fromUtf8("زمرہ شامل کریں"),
                          QString::fromUtf8("زمرے میں ترمیم کریں"), QString::fromUtf8("اکائی شامل کریں"),
                          QString::fromUtf8("اکائی شامل کریں"), QString::fromUtf8("اکائی میں ترمیم کریں")}));
}

void NamedListsTest::aFailedLoadOffersRetry() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    // Set before the screen is shown, so its very first load fails.
    env.calls().failing = {"GET /uoms"};
    mw::NamedListScreen screen("uoms", "Unit");
    screen.resize(900, 600);
    screen.show();
    QVERIFY(QTest::qWaitFor([&] { return screen.page()->status() == mw::ListPage::Status::Failed; }, 5000));
    // Searches all labels for a visible one with the fixed first line. Only the start is compared,
    // which leaves the reason after the line break open.
    const auto shown = [&screen] {
        for (QLabel* l : screen.findChildren<QLabel*>())
            if (l->isVisible() && l->text().startsWith("Could not load the list.\n"))
                return true;
        return false;
    };
    QTRY_VERIFY(shown());
    // The request must work again before Retry is pressed; the same screen then has to recover
    // without being rebuilt.
    env.calls().failing.clear();
    QTest::mouseClick(mwtest::child<QPushButton>(&screen, "errorRetryButton"), Qt::LeftButton);
    QVERIFY(listLoaded(screen));
}

void NamedListsTest::screenshots() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are taken in the pictures run");
    // Takes the brightness and language of the current row from screenshots_data().
    const mwtest::Look look = mwtest::fetchLook();
    mwtest::ScreenTestEnv env;
    env.setModules({"vendors"});
    env.call("POST", "/vendors", Json{{"name", "Acme Foods"}, {"country", "Pakistan"}});
    env.call("POST", "/vendors", Json{{"name", "Brightway"}});
    env.signInAs("owner");
    mwtest::ScreenTestEnv::useLook(look.brightness, look.language);
    // Each size gets a fresh page. The 1024 pixel run adds "-small" to its file names, so its
    // pictures do not replace those of the 1100 pixel run.
    for (const QSize size : {QSize(1100, 620), QSize(1024, 600)}) {
        mw::InventoryPage page;
        page.resize(size);
        page.show();
        page.tabs()->setCurrentIndex(3);
        auto* vendors = qobject_cast<mw::NamedListScreen*>(page.pages()->widget(3));
        QVERIFY(vendors && listLoaded(*vendors));
        const QString suffix = size.width() == 1024 ? QStringLiteral("-small") : QString();
        QVERIFY(!mwtest::saveScreenshot(&page, "inventory", "vendors" + suffix, look).isEmpty());
        QString saved;
        auto dialog = mwtest::whenModal<QDialog>([&](QDialog* d) {
            // The layouts are settled first so that the picture shows the dialog in its final
            // arrangement. The path is checked outside the handler, where a failing QVERIFY ends
            // the test and not just the lambda.
            mwtest::settleLayouts();
            saved = mwtest::saveScreenshot(d, "inventory", "vendor-dialog" + suffix, look);
            d->reject();
        });
        // The first row is Acme Foods, the vendor with a country, so the picture shows both fields
        // filled.
        QTest::mouseClick(vendors->findChildren<QToolButton*>("vendorsEdit").at(0), Qt::LeftButton);
        QVERIFY(dialog.ran());
        QVERIFY(!saved.isEmpty());
    }
}

MIRROWEN_QTEST_MAIN(NamedListsTest)
#include "tst_NamedLists.moc"
