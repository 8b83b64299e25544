// The warranty check through its widgets against the real backend: a unit sold with a serial
// (one with "/" and ".." in it too) found with its sale and warranty, the unit that comes back,
// the status lines, and failures that read the same whatever their cause; pictures of a unit
// under warranty, one whose warranty ended, a serial never sold and a unit taken back.
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "screens/support/Screenshots.h"
#include "support/QtTestRegistry.h"

#include "screens/checkout/sell/SellScreen.h"
#include "screens/checkout/warranty/WarrantyCheckScreen.h"
#include "screens/checkout/warranty/WarrantyCheckScreenState.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using mw::Json;
using mw::WarrantyCheckScreen;
using mw::WarrantyCheckScreenState;

namespace {

// The signed-in user sells one Phone Charger with the serial to Ayesha Khan, on their till
// (opened when none is); answers the invoice number.
std::string sellCharger(mwtest::ScreenTestEnv& env, const std::string& serial) {
    // Only a user with no current shift gets a till, with an opening amount of 0, so a test that
    // sells twice, as unitThatCameBackIsReturned() does, stays on the same one. The user must be
    // signed in before this is called.
    if (env.state().api().get("/shifts/current")["data"].is_null())
        env.openTill(0);
    // A serial belongs to a single unit, so the line's quantity of 1 goes with exactly one serial.
    const Json line{{"product_variant_id", env.shop().variants.at("Phone Charger")},
                    {"quantity", 1},
                    {"serials", Json::array({serial})}};
    const Json body{{"lines", Json::array({line})},
                    {"customer_id", env.shop().customers.at("Ayesha Khan")},
                    {"payments", Json::array({Json{{"method", "card"}, {"amount", 15}}})}};
    const std::string token = env.state().api().token().value_or("");
    return env.call("POST", "/sales", body, token)["data"]["invoice_number"].get<std::string>();
}

// Goes through the field and the Return key, as a scanner or a cashier would. It does not wait for
// an answer: several callers read the labels right after it, so they rely on the lookup being
// finished by the time the key press returns.
void check(WarrantyCheckScreen& screen, const QString& serial) {
    auto* field = screen.findChild<QLineEdit*>("warranty_input");
    // keyClicks() adds to what the field holds: without the clear, SN-404 typed after SN-1 could
    // be looked up as SN-1SN-404.
    field->clear();
    QTest::keyClicks(field, serial);
    QTest::keyClick(field, Qt::Key_Return);
}

// The same inside the dialog.
void checkIn(QWidget* dialog, const QString& serial) {
    auto* screen = dialog->findChild<WarrantyCheckScreen*>();
    // A QVERIFY here would return from this helper alone and let the calling action go on to its
    // next picture; the exception ends the action too.
    if (!screen)
        throw std::runtime_error("no warranty check in the dialog");
    check(*screen, serial);
}

// A label that is missing, hidden or without text gives the same empty string, so an empty answer
// means the cashier sees nothing there. Visibility is asked relative to the screen, so it does not
// depend on the screen itself being shown.
QString shown(WarrantyCheckScreen& screen, const char* name) {
    auto* label = screen.findChild<QLabel*>(name);
    return label && label->isVisibleTo(&screen) ? label->text() : QString();
}

// Null when there is no such button. findChild() also finds hidden widgets, so the tests that
// expect null need the button to be gone, not just hidden.
QPushButton* takeBackButton(WarrantyCheckScreen& screen) {
    return screen.findChild<QPushButton*>("warranty_return");
}

}  // namespace

// Each test but statusLines() builds its own ScreenTestEnv with the serials module on, and makes
// the sales it needs there.
class WarrantyCheckTest : public QObject {
    Q_OBJECT
  private slots:
    void opensFromTheTillAndFindsTheSale();
    void unitThatCameBackIsReturned();
    void takeBackNeedsTheReturnRight();
    void failuresReadTheSame();
    void statusLines_data();
    void statusLines();
    void screenshots_data() { mwtest::addLookRows(); }
    void screenshots();
};

void WarrantyCheckTest::opensFromTheTillAndFindsTheSale() {
    mwtest::ScreenTestEnv env({.modules = {"serials"}});
    env.signInAs("cashier");
    const std::string invoice = sellCharger(env, "IMEI/35..7");
    // Rung up at 02:30 in Karachi, still the evening before in UTC: sold on the shop's day.
    env.db().execute("UPDATE serial_numbers SET sold_at = '2026-03-14 21:30:00' WHERE serial = 'IMEI/35..7'");
    mw::SellScreen sellScreen;
    sellScreen.resize(1200, 800);
    sellScreen.show();
    QVERIFY(QTest::qWaitFor([&] { return sellScreen.view() == mw::SellScreen::View::Selling; }, 5000));

    QStringList lines;
    bool focused = false;
    // Set up before the click that opens the dialog, since a modal dialog can hold that click
    // until it is closed. The action gathers what it sees in lines and focused, and the test
    // compares them once the dialog is gone.
    auto act = mwtest::whenModal<QDialog>([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Warranty check"));
        auto* screen = d->findChild<WarrantyCheckScreen*>();
        QVERIFY(screen);
        // focusWidget() names the child that would get the keys even when the dialog is not the
        // active window, so this does not depend on the desktop giving it the focus.
        focused = d->focusWidget() == screen->findChild<QLineEdit*>("warranty_input");
        // Blanks around a scanned serial are not part of it.
        check(*screen, "  IMEI/35..7 ");
        // The error label is read last and is expected to be empty: a found unit leaves no failure
        // text on show.
        for (const char* name : {"warranty_result", "warranty_product", "warranty_serial", "warranty_sale",
                                 "warranty_customer", "warranty_until", "warranty_error"})
            lines << shown(*screen, name);
        QTest::mouseClick(d->findChild<QPushButton*>("warranty_done"), Qt::LeftButton);
    });
    auto* button = sellScreen.findChild<QPushButton*>("tillWarranty");
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return act.ran(); }, 5000));
    QVERIFY2(act.failure().isEmpty(), qPrintable(act.failure()));

    const Json unit = env.call("GET", "/serials/IMEI%2F35..7", Json::object())["data"];
    // 21:30 UTC on 14 March plus Karachi's five hours is 02:30 on 15 March. The warranty's end is
    // taken from the backend's answer instead, so its length is not fixed here.
    const QString soldDay = "2026-03-15";
    QVERIFY(focused);
    QCOMPARE(
        lines,
        (QStringList{
            "Under warranty", "Phone Charger", "Serial: IMEI/35..7",
            "Invoice: " + QString::fromStdString(invoice) + "   Sold: " + soldDay, "Customer: Ayesha Khan",
            "Warranty until: " + QString::fromStdString(unit["warranty_until"].get<std::string>()), ""}));
    // The dialog asked once, with the slash as %2F so that the serial stays one part of the path.
    // The direct env.call() above is not in this count.
    QCOMPARE(env.calls().count("GET", "/serials/IMEI%2F35..7"), 1);
}

void WarrantyCheckTest::unitThatCameBackIsReturned() {
    mwtest::ScreenTestEnv env({.modules = {"serials"}});
    env.signInAs("manager");
    // A serial that is nothing but a dot segment: sent as plain dots, /serials/../return could be
    // shortened to /return. The paths expected below therefore have it as %2E%2E.
    sellCharger(env, "..");
    WarrantyCheckScreen screen;
    screen.show();
    check(screen, "..");
    QCOMPARE(shown(screen, "warranty_result"), QString("Under warranty"));
    QVERIFY(takeBackButton(screen));
    // A second press before the first has been answered takes nothing back twice.
    QTest::mouseClick(takeBackButton(screen), Qt::LeftButton);
    QTest::mouseClick(takeBackButton(screen), Qt::LeftButton);
    // The button goes away once the unit is taken back, so the requests are counted only after the
    // answer has been handled.
    QVERIFY(QTest::qWaitFor([&] { return !takeBackButton(screen); }, 3000));
    QCOMPARE(env.calls().count("POST", "/serials/%2E%2E/return"), 1);
    QCOMPARE(shown(screen, "warranty_result"), QString("Returned to the shop"));
    QCOMPARE(env.call("GET", "/serials/%2E%2E", Json::object())["data"]["status"], Json("returned"));

    // A unit returned with its sale, as the sales history returns it, reads the same and is
    // not offered for a second take-back.
    const Json sold = env.db().selectOne(
        "SELECT s.id, l.id AS line_id FROM sales s JOIN sale_lines l ON l.sale_id = s.id "
        "WHERE s.invoice_number = ?",
        Json::array({sellCharger(env, "SN-7")}));
    // The sale is made while the query's arguments are worked out, so it is there when the query
    // runs. Its single line gives one row with both ids.
    QVERIFY(sold.is_object());
    env.call("POST", "/sales/" + sold["id"].dump() + "/returns",
             Json{{"lines", Json::array({Json{{"sale_line_id", sold["line_id"]}, {"quantity", 1}}})},
                  {"reason", "Damaged or faulty"}},
             env.state().api().token().value_or(""));
    check(screen, "SN-7");
    QVERIFY(QTest::qWaitFor(
        [&] { return shown(screen, "warranty_result") == QString("Returned to the shop"); }, 3000));
    // The earlier unit lost its button after a take-back on this screen; this one was returned
    // elsewhere, so the screen has to go by the status it looked up.
    QVERIFY(!takeBackButton(screen));
}

void WarrantyCheckTest::takeBackNeedsTheReturnRight() {
    mwtest::ScreenTestEnv env({.modules = {"serials"}});
    // A role with the right to sell and nothing else, so the missing button below comes down to
    // the missing right.
    const Json role =
        env.call("POST", "/roles", Json{{"name", "Till only"}, {"permissions", Json::array({"pos.sell"})}});
    env.call("POST", "/users",
             Json{{"name", "Sam Seller"},
                  {"username", "seller"},
                  {"password", mwtest::kPassword},
                  {"role_id", role["data"]["id"]}});
    env.signInAs("cashier");
    sellCharger(env, "SN-100");

    // Without the right to take returns the button is not offered.
    env.signInAs("seller");
    {
        // Built after the seller signs in and gone before the cashier does, so this screen meets
        // only one user.
        WarrantyCheckScreen screen;
        screen.show();
        check(screen, "SN-100");
        QCOMPARE(shown(screen, "warranty_result"), QString("Under warranty"));
        QVERIFY(!takeBackButton(screen));
    }

    // A refusal keeps the unit on show with the failure's text.
    env.signInAs("cashier");
    WarrantyCheckScreen screen;
    screen.show();
    check(screen, "SN-100");
    QVERIFY(takeBackButton(screen));
    // Only the take-back is made to fail; lookups are GET requests and still work.
    env.calls().failing = {"POST /serials/"};
    QTest::mouseClick(takeBackButton(screen), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !shown(screen, "warranty_error").isEmpty(); }, 3000));
    QCOMPARE(shown(screen, "warranty_result"), QString("Under warranty"));
    // The button stays, so the cashier can try again after the failure.
    QVERIFY(takeBackButton(screen));
    env.calls().failing.clear();
}

void WarrantyCheckTest::failuresReadTheSame() {
    mwtest::ScreenTestEnv env({.modules = {"serials"}});
    env.signInAs("cashier");
    sellCharger(env, "SN-1");
    WarrantyCheckScreen screen;
    screen.show();
    // A unit is put on show first, so that the empty result further down proves it was cleared.
    check(screen, "SN-1");
    QCOMPARE(shown(screen, "warranty_result"), QString("Under warranty"));

    // A serial the shop never sold, and a lookup that broke: the same line, the old unit gone.
    check(screen, "SN-404");
    QCOMPARE(shown(screen, "warranty_error"), QString("No sale with that serial number."));
    QCOMPARE(shown(screen, "warranty_result"), QString());
    // Brings the unit back, so the broken lookup also has something to clear. SN-1 was sold, so
    // the failure text that follows can only come from the broken request.
    check(screen, "SN-1");
    env.calls().failing = {"GET /serials/"};
    check(screen, "SN-1");
    QCOMPARE(shown(screen, "warranty_error"), QString("No sale with that serial number."));
    QCOMPARE(shown(screen, "warranty_result"), QString());
    env.calls().failing.clear();

    // Blanks only ask nothing.
    const int before = env.calls().countMethod("GET");
    check(screen, "   ");
    // Counts every GET, whatever its path, so a lookup with an empty serial would show up too.
    QCOMPARE(env.calls().countMethod("GET"), before);
}

void WarrantyCheckTest::statusLines_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");
    // The status is decided before the warranty: this unit still has in_warranty true and a date,
    // yet reads as returned.
    QTest::newRow("returned wins over warranty")
        << R"({"status":"returned","in_warranty":true,"warranty_until":"2027-01-01"})"
        << "Returned to the shop";
    QTest::newRow("under warranty") << R"({"status":"sold","in_warranty":true,"warranty_until":"2027-01-01"})"
                                    << "Under warranty";
    // This row and the next both have in_warranty false; the date alone tells them apart, null for
    // no warranty and a day for one that ended.
    QTest::newRow("never had one") << R"({"status":"sold","in_warranty":false,"warranty_until":null})"
                                   << "No warranty";
    QTest::newRow("ended") << R"({"status":"sold","in_warranty":false,"warranty_until":"2020-01-01"})"
                           << "Warranty ended";
}

void WarrantyCheckTest::statusLines() {
    QFETCH(QString, unit);
    QFETCH(QString, text);
    // statusText() is static and needs only the unit's JSON, so no backend or widget is set up.
    QCOMPARE(WarrantyCheckScreenState::statusText(mw::decodeJson(unit.toStdString())), text);
}

void WarrantyCheckTest::screenshots() {
    if (!mwtest::shotsWanted())
        QSKIP("pictures are written only with MIRROWEN_SHOTS_DIR set, outside the comma run");
    mwtest::ScreenTestEnv env({.modules = {"serials"}});
    env.signInAs("cashier");
    const mwtest::Look look = mwtest::fetchLook();
    sellCharger(env, "IMEI 356938035643809");
    sellCharger(env, "SN-2023-0042");
    // A unit sold late one evening well over a year ago, its warranty over.
    env.db().execute(
        "UPDATE serial_numbers SET sold_at = '2025-03-14 21:30:00', warranty_until = '2026-03-15 00:00:00' "
        "WHERE serial = 'SN-2023-0042'",
        Json::array());

    mw::SellScreen sell;
    sell.resize(1200, 800);
    sell.show();
    QVERIFY(QTest::qWaitFor([&] { return sell.view() == mw::SellScreen::View::Selling; }, 5000));

    QStringList saved;
    // The order matters: the unit is photographed under warranty before it is taken back, because
    // after that it reads as returned.
    auto dialog = mwtest::whenModal<QDialog>([&](QDialog* d) {
        saved << mwtest::saveScreenshot(d, "warranty", "empty", look);
        checkIn(d, "IMEI 356938035643809");
        saved << mwtest::saveScreenshot(d, "warranty", "in-warranty", look);
        checkIn(d, "SN-2023-0042");
        saved << mwtest::saveScreenshot(d, "warranty", "ended", look);
        checkIn(d, "SN-404");
        saved << mwtest::saveScreenshot(d, "warranty", "not-found", look);
        // The serial that was not found cleared the unit and its button, so the unit is looked up
        // again before the take-back.
        checkIn(d, "IMEI 356938035643809");
        QTest::mouseClick(mwtest::child<QAbstractButton>(d, "warranty_return"), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return !mwtest::child<QAbstractButton>(d, "warranty_return"); }, 3000))
            throw std::runtime_error("the unit was not taken back");
        saved << mwtest::saveScreenshot(d, "warranty", "taken-back", look);
        QTest::mouseClick(mwtest::child<QAbstractButton>(d, "warranty_done"), Qt::LeftButton);
    });
    QTest::mouseClick(mwtest::child<QAbstractButton>(&sell, "tillWarranty"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return dialog.ran(); }, 5000));
    // Checked before the number of pictures, so an action that stopped early reports its own
    // reason and not just a short list.
    QVERIFY2(dialog.failure().isEmpty(), qPrintable(dialog.failure()));

    // One picture each for the empty dialog, under warranty, ended, not found and taken back.
    QCOMPARE(saved.size(), 5);
    for (const QString& path : saved)
        QVERIFY(!path.isEmpty());
}

MIRROWEN_QTEST_MAIN(WarrantyCheckTest)
#include "tst_WarrantyCheck.moc"
