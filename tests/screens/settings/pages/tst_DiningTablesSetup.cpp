// The dining tables setup through the widgets against the real backend: the seats that a blank
// or a word sends, an area of blanks, the server's refusals under the form, and a table with an
// open bill that is not deleted.
#include "screens/settings/pages/SettingsPageSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "screens/settings/pages/tables/DiningTablesSetup.h"

#include <QtTest>

using mw::Json;

// Drives the tables page as an owner would and checks each result both in the page's rows and in
// what the backend stored. Each test builds its own environment, prepares data through direct
// calls where it needs some, signs in, shows the page and waits for the load before it touches a
// widget. Dialog work sits in a handler given to whenModal before the click that opens the dialog,
// and values that outlive the dialog are copied into locals. Tests that go on to read a changed
// list note the page's body first and wait for its replacement.
class DiningTablesSetupTest : public QObject {
    Q_OBJECT

  private slots:
    void seatsAndAreaAsTyped_data();
    void seatsAndAreaAsTyped();
    void refusalsStayUnderTheForm();
    void aTableWithAnOpenBillIsKept();
};

// Each row gives the two texts typed, the seats expected in the store and the detail line expected
// on the page. Seats that are no whole number come out as 4, and an area of blanks leaves no trace
// in the detail.
void DiningTablesSetupTest::seatsAndAreaAsTyped_data() {
    QTest::addColumn<QString>("seats");
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("sentSeats");
    QTest::addColumn<QString>("detail");
    // Blanks around a value are dropped: " 6 " is stored as 6, and " Garden " shows as "Garden".
    QTest::newRow("typed") << " 6 "
                           << " Garden " << 6 << QString::fromUtf8("6 seats · Garden");
    QTest::newRow("emptied") << ""
                             << "" << 4 << "4 seats";
    QTest::newRow("letters, blank area") << "six"
                                         << "   " << 4 << "4 seats";
    // A decimal is neither rounded nor cut to 2: it counts as unreadable and gives 4, like "six".
    QTest::newRow("a decimal") << "2.5"
                               << "" << 4 << "4 seats";
}

// Runs once for each data row. The environment is a local, so every row starts without tables and
// the name T1 is free again.
void DiningTablesSetupTest::seatsAndAreaAsTyped() {
    QFETCH(QString, seats);
    QFETCH(QString, area);
    QFETCH(int, sentSeats);
    QFETCH(QString, detail);
    mwtest::ScreenTestEnv env({.modules = {"tables"}});
    env.signInAs("owner");
    mw::DiningTablesSetup page;
    page.show();
    QVERIFY(pagetest::loaded(page.page()));
    QVERIFY(mwtest::child<QLabel>(&page, "tablesEmpty"));
    // Taken before the save, as the mark that reloaded() compares with. The reload may delete this
    // widget, and a QPointer then reads as null where a raw pointer would dangle.
    QPointer<QWidget> before = page.page()->body();
    QString startSeats;
    // The handler has to be in place before the click, because the dialog is filled in while it is
    // open. A failed check in here returns from the lambda only, so the test looks at ran() and
    // failure() afterwards.
    auto add = mwtest::whenModal<mw::FormDialog>([&](mw::FormDialog* d) {
        QCOMPARE(d->windowTitle(), QString("New table"));
        startSeats = mwtest::child<QLineEdit>(d, "tableSeatsEdit")->text();
        pagetest::typeInto(d, "tableNameEdit", "T1");
        pagetest::typeInto(d, "tableSeatsEdit", seats);
        pagetest::typeInto(d, "tableAreaEdit", area);
        // save() hands back the message under the form, so an empty string means the table was
        // accepted.
        QCOMPARE(pagetest::save(d), QString());
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&page, "tablesAdd"), Qt::LeftButton);
    QVERIFY2(add.ran() && add.failure().isEmpty(), qPrintable(add.failure()));
    // A new form starts with the same 4 that unreadable seats fall back to.
    QCOMPARE(startSeats, QString("4"));
    const Json stored = pagetest::rowWhere(env, "/dining-tables", "name", "T1");
    QCOMPARE(stored["seats"].get<int>(), sentSeats);
    // Compares two yes or no answers: "   " trims to nothing, so the stored area must be null and
    // not an empty text; " Garden " must not be null.
    QCOMPARE(stored["area"].is_null(), area.trimmed().isEmpty());
    QVERIFY(pagetest::reloaded(page.page(), before));
    QCOMPARE(pagetest::rowTexts(&page, "table", "Detail"), QStringList{detail});
}

// One dialog stays open through three refused saves, then a second one renames the existing table.
void DiningTablesSetupTest::refusalsStayUnderTheForm() {
    mwtest::ScreenTestEnv env({.modules = {"tables"}});
    // Stored before the page loads, so it is in the list from the start, and it holds the name
    // that the third save runs into.
    env.call("POST", "/dining-tables", Json{{"name", "Hall 1"}, {"seats", 4}, {"area", "Hall"}});
    env.signInAs("owner");
    mw::DiningTablesSetup page;
    page.show();
    QVERIFY(pagetest::loaded(page.page()));
    QStringList messages, unseen;
    QString keptArea;
    auto add = mwtest::whenModal<mw::FormDialog>([&](mw::FormDialog* d) {
        // Saves, notes the message, and notes why the error label is not wholly visible, if it is
        // not. The message goes in front of the reason, so that a failure tells which of the saves
        // it belongs to.
        const auto saveAndSee = [&] {
            messages << pagetest::save(d);
            const QString why = mwtest::whyNotShownWholeSoon(mwtest::child<QWidget>(d, "tableError"));
            if (!why.isEmpty())
                unseen << messages.back() + ": " + why;
        };
        pagetest::typeInto(d, "tableNameEdit", "Bar");
        pagetest::typeInto(d, "tableAreaEdit", "Terrace");
        // Both are whole numbers, so the fallback to 4 does not step in; they are refused as out
        // of range.
        for (const char* seats : {"0", "100"}) {
            pagetest::typeInto(d, "tableSeatsEdit", seats);
            saveAndSee();
        }
        // The seats are made valid first, so that only the name is left to refuse. The blanks
        // around "Hall 1" must not make it count as a different name.
        pagetest::typeInto(d, "tableSeatsEdit", "2");
        pagetest::typeInto(d, "tableNameEdit", "  Hall 1 ");
        saveAndSee();
        keptArea = mwtest::child<QLineEdit>(d, "tableAreaEdit")->text();
        // No save was accepted, so the dialog is still open and has to be closed here.
        d->reject();
    });
    QTest::mouseClick(mwtest::child<QPushButton>(&page, "tablesAdd"), Qt::LeftButton);
    QVERIFY2(add.ran() && add.failure().isEmpty(), qPrintable(add.failure()));
    // The number of messages is checked before the indexes below are used.
    QCOMPARE(messages.size(), 3);
    QVERIFY2(messages[0].contains("seats"), qPrintable(messages[0]));
    QVERIFY2(messages[1].contains("seats"), qPrintable(messages[1]));
    QCOMPARE(messages[2], QString("There is already a table with that name."));
    QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join('\n')));
    QCOMPARE(keptArea, QString("Terrace"));
    // Still just "Hall 1": none of the refused saves stored a table.
    QCOMPARE(env.call("GET", "/dining-tables")["data"].size(), 1u);

    // Changing a table keeps its id; the list shows the new name.
    QPointer<QWidget> before = page.page()->body();
    auto rename = mwtest::whenModal<mw::FormDialog>([&](mw::FormDialog* d) {
        QCOMPARE(mwtest::child<QLineEdit>(d, "tableAreaEdit")->text(), QString("Hall"));
        pagetest::typeInto(d, "tableNameEdit", "Hall 9");
        QCOMPARE(pagetest::save(d), QString());
    });
    QTest::mouseClick(pagetest::rowButton(&page, "table", 0, "Edit"), Qt::LeftButton);
    QVERIFY2(rename.ran() && rename.failure().isEmpty(), qPrintable(rename.failure()));
    QVERIFY(pagetest::reloaded(page.page(), before));
    // One row and not two: the save changed the table and did not add another.
    QCOMPARE(pagetest::rowTexts(&page, "table"), QStringList{"Hall 9"});
    QVERIFY(!pagetest::rowWhere(env, "/dining-tables", "name", "Hall 9").is_null());
}

void DiningTablesSetupTest::aTableWithAnOpenBillIsKept() {
    mwtest::ScreenTestEnv env({.modules = {"tables"}});
    const auto busy = env.call("POST", "/dining-tables", Json{{"name", "A1"}, {"seats", 2}})["data"]["id"];
    env.call("POST", "/dining-tables", Json{{"name", "A2"}, {"seats", 2}});
    // This bill on A1 is what blocks its removal; A2 gets none and stays free to go.
    env.call("POST", "/tabs",
             Json{{"table_id", busy},
                  {"lines", Json::array({Json{{"product_variant_id", env.shop().variants.at("Bread Loaf")},
                                              {"name", "Bread Loaf"},
                                              {"quantity", 1},
                                              {"unit_price", 2}}})}});
    env.signInAs("owner");
    mw::DiningTablesSetup page;
    page.show();
    QVERIFY(pagetest::loaded(page.page()));
    QTest::mouseClick(pagetest::rowButton(&page, "table", 0, "Remove"), Qt::LeftButton);
    // The removal has no form to put a message under, so the refusal comes in the snack. Waiting
    // for it also makes sure the answer is in before the rows are compared.
    QVERIFY(mwtest::waitSnack(&page, "That table has an open bill. Close it first."));
    QCOMPARE(pagetest::rowTexts(&page, "table"), (QStringList{"A1", "A2"}));

    // The free table goes at once, without a question; the till's list no longer has it.
    QPointer<QWidget> before = page.page()->body();
    QTest::mouseClick(pagetest::rowButton(&page, "table", 1, "Remove"), Qt::LeftButton);
    QVERIFY(pagetest::reloaded(page.page(), before));
    QCOMPARE(pagetest::rowTexts(&page, "table"), QStringList{"A1"});
    QVERIFY(pagetest::rowWhere(env, "/dining-tables", "name", "A2").is_null());
}

MIRROWEN_QTEST_MAIN(DiningTablesSetupTest)
#include "tst_DiningTablesSetup.moc"
