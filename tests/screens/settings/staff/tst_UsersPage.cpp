// The Users page through the widgets against the real backend: roles made in the role editor
// and given to new staff, whose manager PIN then approves a discount at the till; staff listed,
// added, edited, given a PIN and deactivated; Owner accounts left to owners; failed loads.
#include "screens/settings/staff/StaffTestSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/kit/ScreenCall.h"
#include "app/theme/Tone.h"
#include "app/widgets/feedback/Pill.h"
#include "app/widgets/lists/SectionTabs.h"
#include "screens/settings/staff/RolesScreen.h"
#include "screens/settings/staff/StaffScreen.h"
#include "screens/settings/staff/UsersPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using mw::Json;
using stafftest::typeInto;

namespace {

// Makes a role in the editor by ticking the boxes and typing the limit (none: the field must
// be hidden).
void makeRoleInEditor(mw::RolesScreen* roles, const QString& name, const QStringList& boxes,
                      const std::optional<QString>& limit) {
    // The handler fills these locals while the dialog is up, because the dialog and its widgets
    // can't be asked once it has closed. It is set up before the click that opens the editor, and
    // `ran()` is checked straight after that click.
    bool limitShown = false;
    auto editor = mwtest::whenModal<QDialog>([&](QDialog* d) {
        typeInto(mwtest::child<QLineEdit>(d, "role_name"), name);
        // The boxes are ticked before the limit field is looked at, since the permissions decide
        // whether it shows: "perm_pos.sell" alone leaves it visible, and adding
        // "perm_pos.discount.unlimited" hides it.
        for (const QString& box : boxes)
            QTest::mouseClick(d->findChild<QCheckBox*>(box), Qt::LeftButton);
        auto* field = mwtest::child<QLineEdit>(d, "role_discount_limit");
        limitShown = field->isVisible();
        // Without a limit nothing is typed, as the field is expected to be hidden then.
        if (limit)
            typeInto(field, *limit);
        stafftest::saveAndWait(d, "role_save", "roleEditorError");
        // A dialog still visible after the save was refused. It is closed before the throw so that
        // the modal dialog does not stay open, and its message goes into the exception to be
        // reported through `editor.failure()`.
        if (d->isVisible()) {
            const QString message = mwtest::child<QLabel>(d, "roleEditorError")->text();
            d->reject();
            throw std::runtime_error(message.toStdString());
        }
    });
    mwtest::click(roles, "new_role");
    QVERIFY(editor.ran());
    QVERIFY2(editor.failure().isEmpty(), qPrintable(editor.failure()));
    // The field's visibility has to match the argument: "20" expects it shown, `nullopt` expects
    // it hidden.
    QCOMPARE(limitShown, limit.has_value());
}

// Fills the staff editor and saves it; answers the message under the form when it stayed open.
QString fillStaffEditor(QDialog* d, const QString& name, const QString& username, const QString& password,
                        const QString& role, const QString& pin = QString()) {
    typeInto(mwtest::child<QLineEdit>(d, "staffNameEdit"), name);
    // A null user name means "leave the field alone", which the edits of existing accounts need
    // because the field is disabled there. An empty string that is not null would still be typed.
    if (!username.isNull())
        typeInto(mwtest::child<QLineEdit>(d, "staffUsernameEdit"), username);
    typeInto(mwtest::child<QLineEdit>(d, "staffPasswordEdit"), password);
    if (auto* pinEdit = mwtest::child<QLineEdit>(d, "staffPinEdit"))
        typeInto(pinEdit, pin);
    // An empty role keeps whatever the editor preselected. A role that is not in the box closes
    // the dialog and throws, so the test fails with the role's name instead of saving the account
    // on another role.
    if (!role.isEmpty() && !stafftest::choose(d, "staffRole", role)) {
        d->reject();
        throw std::runtime_error("no role " + role.toStdString() + " offered");
    }
    stafftest::saveAndWait(d, "staffEditor_ok", "staffEditorError");
    // A closed dialog counts as saved and gives a null string, so callers test for an empty
    // answer. A refused save leaves the dialog open, and the same dialog can then be filled again.
    return d->isVisible() ? mwtest::child<QLabel>(d, "staffEditorError")->text() : QString();
}

// Works for accounts the environment itself knows by name. Accounts added through the editor, such
// as "dana", are found with `userIdNamed` instead.
QWidget* staffCard(mw::StaffScreen* staff, mwtest::ScreenTestEnv& env, const std::string& username) {
    return stafftest::cardWith(staff, "staffCard", "userId", env.shop().users.at(username));
}

// Reads the screen's loaded state, so the list must have finished loading first. Answers 0 when
// nobody has that user name.
std::int64_t userIdNamed(const mw::StaffScreen& staff, const QString& username) {
    for (const mw::StaffMember& m : staff.state().members)
        if (m.username == username)
            return m.id;
    return 0;
}

// Keeps the order of the state, so comparing the result checks the sorting of the list as well as
// its members.
QStringList namesListed(const mw::StaffScreen& staff) {
    QStringList out;
    for (const mw::StaffMember& m : staff.state().members)
        out << m.username;
    return out;
}

}  // namespace

// The slots that use the backend each build their own `ScreenTestEnv` and count on starting
// afresh: the second one expects exactly three accounts although the first one adds two.
class UsersPageTest : public QObject {
    Q_OBJECT

  private slots:
    void rolesAndStaffMadeHereApproveADiscountAtTheTill();
    void staffAreListedAddedEditedAndDeactivated();
    void ownerAccountsAreLeftToOwners();
    void aMemberWithoutARoleIsGivenTheFirstOffered();
    // Qt Test pairs this with the slot of the same name without `_data` and runs that slot once
    // for each row.
    void failedLoadsShowTheErrorWithRetry_data();
    void failedLoadsShowTheErrorWithRetry();
    void repliesOfAnotherFormFailTheLoad();
};

// Each stage feeds the next: the roles are needed to add the staff, the PIN goes to the duty
// manager just added, and the sale depends on the senior cashier's limit and on that PIN.
void UsersPageTest::rolesAndStaffMadeHereApproveADiscountAtTheTill() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::UsersPage page;
    page.resize(1100, 720);
    page.show();
    QVERIFY(stafftest::loaded(page.staff()->page()));

    // Two roles from the editor: a senior cashier with a limit of its own, and a duty manager
    // who may give any discount (the limit field hides once that is ticked).
    page.tabs()->setCurrentIndex(1);
    QVERIFY(stafftest::loaded(page.roles()->page()));
    makeRoleInEditor(page.roles(), "Senior cashier", {"perm_pos.sell"}, QStringLiteral("20"));
    // The list is loaded again after a save, so the next editor is opened only once it has
    // settled.
    QVERIFY(stafftest::loaded(page.roles()->page()));
    makeRoleInEditor(page.roles(), "Duty manager",
                     {"perm_pos.sell", "perm_pos.discount.unlimited", "perm_reports.view"}, std::nullopt);
    QVERIFY(stafftest::loaded(page.roles()->page()));
    // The roles are read back from the backend rather than from the screen, which proves that the
    // ticked boxes and the limit were really stored.
    const Json roles = env.call("GET", "/roles");
    const Json senior = stafftest::roleNamed(roles, "Senior cashier");
    const Json duty = stafftest::roleNamed(roles, "Duty manager");
    QCOMPARE(stafftest::permissionsOf(senior), QStringList{"pos.sell"});
    QCOMPARE(stafftest::permissionsOf(duty),
             (QStringList{"pos.sell", "pos.discount.unlimited", "reports.view"}));
    // The limit is kept apart from the role and has its own request. A role with unlimited
    // discount is expected to answer null here, not a large number.
    const auto limitOf = [&](const Json& role) {
        return env.call("GET", "/roles/" + std::to_string(role["id"].get<std::int64_t>()) +
                                   "/limits")["data"]["discount_percent"];
    };
    QCOMPARE(limitOf(senior), Json(20.0));
    QVERIFY(limitOf(duty).is_null());

    // The new staff: added on their roles, then the duty manager gets a PIN.
    page.tabs()->setCurrentIndex(0);
    mw::StaffScreen* staff = page.staff();
    QVERIFY(stafftest::loaded(staff->page()));
    // Both accounts go through the same steps. `refused` holds the message under the form and
    // `add.failure()` an exception from the handler, so both must be empty for the account to
    // count as added.
    for (const auto& [name, username, role] : {std::tuple{"Sam Senior", "sam", "Senior cashier"},
                                               std::tuple{"Dana Duty", "dana", "Duty manager"}}) {
        QString refused;
        auto add = mwtest::whenModal<QDialog>(
            [&](QDialog* d) { refused = fillStaffEditor(d, name, username, mwtest::kPassword, role); });
        mwtest::click(staff, "staffAdd");
        QVERIFY(add.ran());
        QVERIFY2(add.failure().isEmpty() && refused.isEmpty(), qPrintable(add.failure() + refused));
        QVERIFY(stafftest::loaded(staff->page()));
    }
    const std::int64_t danaId = userIdNamed(*staff, "dana");
    QWidget* danaCard = stafftest::cardWith(staff, "staffCard", "userId", danaId);
    QVERIFY(danaCard && !danaCard->findChild<mw::Pill*>("staffPinPill"));
    QString refused;
    // Null user name, password and role leave those parts of the form as they are, so the PIN is
    // the one thing that changes. The name is typed again unchanged.
    auto pin = mwtest::whenModal<QDialog>([&](QDialog* d) {
        refused = fillStaffEditor(d, "Dana Duty", QString(), QString(), QString(), "2468");
    });
    QTest::mouseClick(danaCard->findChild<QToolButton*>("staffEdit"), Qt::LeftButton);
    QVERIFY(pin.ran());
    QVERIFY2(pin.failure().isEmpty() && refused.isEmpty(), qPrintable(pin.failure() + refused));
    QVERIFY(stafftest::loaded(staff->page()));
    // The card is looked up again by id after the reload, as the pointer from before the save may
    // belong to a card that has been replaced.
    danaCard = stafftest::cardWith(staff, "staffCard", "userId", danaId);
    QVERIFY(danaCard && danaCard->findChild<mw::Pill*>("staffPinPill"));

    // At the till: the senior cashier gives 15 % on his own; 30 % needs the duty manager's PIN.
    env.signInAs("sam");
    env.openTill();
    // Four loaves come to 10, and the card pays what the discount leaves. A discount of 1.5 is 15
    // % and pays 8.5; a discount of 3 is 30 % and pays 7. The 20 % limit lies between them, at 2.
    const auto sale = [&](double discount) {
        return Json{
            {"lines", {{{"product_variant_id", env.shop().variants.at("Bread Loaf")}, {"quantity", 4}}}},
            {"discount_total", discount},
            {"payments", {{{"method", "card"}, {"amount", 10 - discount}}}}};
    };
    mw::ApiClient& api = env.state().api();
    // This sale is posted plainly, with no way to ask for approval, so it passes only if 15 % is
    // within Sam's own limit.
    QVERIFY(api.post("/sales", sale(1.5)).contains("data"));
    QString asked;
    // The handler must be in place before the post below, which returns only after the approval
    // dialog has been answered. The Return key submits the PIN.
    auto approve = mwtest::whenModal<QDialog>([&](QDialog* d) {
        asked = mwtest::child<QLabel>(d, "approvalMessage")->text();
        auto* field = mwtest::child<QLineEdit>(d, "approval_pin");
        field->setText("2468");
        QTest::keyClick(field, Qt::Key_Return);
    });
    const Json approved = mw::ScreenCall::postWithApproval(&page, api, "/sales", sale(3));
    QVERIFY(approve.ran());
    QCOMPARE(asked, QString("Manager approval needed: discount is above the 20% limit."));
    QVERIFY(approved.contains("data"));
    // Two sales were made, and entry 0 has to be the later, approved one. It must name Dana as
    // approver while Sam stays the user: her PIN approves the sale but does not take over his
    // session.
    const Json audit = env.call("GET", "/audit?action=sale.create")["data"][0];
    QCOMPARE(audit["approver"]["name"], Json("Dana Duty"));
    QCOMPARE(audit["user"]["name"], Json("Sam Senior"));
}

// The steps build on one another. Rina, added first, is counted in the later lists, and the
// cashier is renamed, then given a PIN, then deactivated.
void UsersPageTest::staffAreListedAddedEditedAndDeactivated() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    mw::StaffScreen staff;
    staff.resize(900, 640);
    staff.show();
    QVERIFY(stafftest::loaded(staff.page()));
    QCOMPARE(namesListed(staff), (QStringList{"cashier", "manager", "owner"}));
    // The manager has a PIN; the Owner's role stands out in teal, the others in grey.
    QVERIFY(staffCard(&staff, env, "manager")->findChild<mw::Pill*>("staffPinPill"));
    QVERIFY(!staffCard(&staff, env, "cashier")->findChild<mw::Pill*>("staffPinPill"));
    QCOMPARE(staffCard(&staff, env, "owner")->findChild<mw::Pill*>("staffRolePill")->colour(),
             mw::toneColor(mw::Tone::brand));
    QCOMPARE(staffCard(&staff, env, "cashier")->findChild<mw::Pill*>("staffRolePill")->colour(),
             mw::toneColor(mw::Tone::neutral));

    // A refusal shows under the form with the typing kept; pressing Save twice adds one account.
    QString firstTry, keptUsername, refused;
    // "abc" has three characters, below the minimum of six, so the first save is refused. Only the
    // password is typed again afterwards, so the second save also relies on the name, user name
    // and role having been kept.
    auto add = mwtest::whenModal<QDialog>([&](QDialog* d) {
        firstTry = fillStaffEditor(d, "Rina Rao", "rina", "abc", "Waiter");
        keptUsername = mwtest::child<QLineEdit>(d, "staffUsernameEdit")->text();
        typeInto(mwtest::child<QLineEdit>(d, "staffPasswordEdit"), mwtest::kPassword);
        auto* save = mwtest::child<QPushButton>(d, "staffEditor_ok");
        QTest::mouseDClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        (void)QTest::qWaitFor([d] { return !d->isVisible(); }, 5000);
    });
    mwtest::click(&staff, "staffAdd");
    QVERIFY(add.ran());
    QVERIFY2(add.failure().isEmpty(), qPrintable(add.failure()));
    QCOMPARE(firstTry, QString("The password field must be at least 6 characters."));
    QCOMPARE(keptUsername, QString("rina"));
    // One request is the refused try and one the accepted save. The further presses of Save must
    // not have sent a third.
    QCOMPARE(env.calls().count("POST", "/users"), 2);
    QVERIFY(stafftest::loaded(staff.page()));
    // The comparison is retried for a while, so a list that is still refreshing after the save
    // does not fail the test.
    QTRY_COMPARE(namesListed(staff), (QStringList{"cashier", "manager", "owner", "rina"}));

    // Editing with the password and PIN left blank sends the name and the role only; the user
    // name cannot change.
    const std::int64_t cashierId = env.shop().users.at("cashier");
    const std::string cashierPath = "/users/" + std::to_string(cashierId);
    bool usernameLocked = false;
    QString pinLabel;
    auto rename = mwtest::whenModal<QDialog>([&](QDialog* d) {
        usernameLocked = !mwtest::child<QLineEdit>(d, "staffUsernameEdit")->isEnabled();
        pinLabel = mwtest::child<QLabel>(d, "staffPinLabel")->text();
        refused = fillStaffEditor(d, "Cass Cashier", QString(), QString(), QString());
    });
    QTest::mouseClick(staffCard(&staff, env, "cashier")->findChild<QToolButton*>("staffEdit"),
                      Qt::LeftButton);
    QVERIFY(rename.ran());
    QVERIFY2(rename.failure().isEmpty() && refused.isEmpty(), qPrintable(rename.failure() + refused));
    QVERIFY(usernameLocked);
    QCOMPARE(pinLabel, QString("Manager PIN, 4-8 digits (optional)"));
    // The whole body is compared, so a blank password or PIN sent along would fail here. The role
    // id is there although no role was chosen, because the editor starts on the member's present
    // role.
    QCOMPARE(env.calls().bodies[cashierPath],
             (Json{{"name", "Cass Cashier"}, {"role_id", env.shop().roles.at("Cashier")}}));

    // A PIN that is not 4 to 8 digits is refused in the dialog; a good one shows "PIN set".
    QVERIFY(stafftest::loaded(staff.page()));
    QString badPin, goodPin;
    auto pin = mwtest::whenModal<QDialog>([&](QDialog* d) {
        // Both tries use one dialog, since the refusal leaves it open. "12ab" has an allowed
        // length but is not all digits; "5678" is accepted and closes the dialog, which gives the
        // empty answer checked below.
        badPin = fillStaffEditor(d, "Cass Cashier", QString(), QString(), QString(), "12ab");
        goodPin = fillStaffEditor(d, "Cass Cashier", QString(), QString(), QString(), "5678");
    });
    QTest::mouseClick(staffCard(&staff, env, "cashier")->findChild<QToolButton*>("staffEdit"),
                      Qt::LeftButton);
    QVERIFY(pin.ran());
    QCOMPARE(badPin, QString("The pin field must be between 4 and 8 digits."));
    QCOMPARE(goodPin, QString());
    QVERIFY(stafftest::loaded(staff.page()));
    QTRY_VERIFY(staffCard(&staff, env, "cashier")->findChild<mw::Pill*>("staffPinPill"));

    // Deactivating oneself is refused with the reason and the list stays; another account
    // leaves the list at once.
    QTest::mouseClick(staffCard(&staff, env, "owner")->findChild<QToolButton*>("staffDeactivate"),
                      Qt::LeftButton);
    QVERIFY(mwtest::waitSnack(&staff, "Could not deactivate: You cannot deactivate your own account."));
    // A refused action must show only the message; it must not turn the list into its error state.
    // All four accounts are still there: cashier, manager, owner and rina.
    QCOMPARE(staff.page()->status(), mw::ListPage::Status::Loaded);
    QCOMPARE(namesListed(staff).size(), 4);
    // Counted after the refused attempt on the owner, so a request sent by that attempt does not
    // matter below.
    const int deletes = env.calls().countMethod("DELETE");
    // The button is fetched once and clicked twice in a row, as an impatient user would. The
    // second click must not send another request, hence exactly one more DELETE at the end.
    auto* deactivate = staffCard(&staff, env, "cashier")->findChild<QToolButton*>("staffDeactivate");
    QTest::mouseClick(deactivate, Qt::LeftButton);
    QTest::mouseClick(deactivate, Qt::LeftButton);
    QVERIFY(stafftest::loaded(staff.page()));
    QTRY_COMPARE(namesListed(staff), (QStringList{"manager", "owner", "rina"}));
    QCOMPARE(env.calls().countMethod("DELETE"), deletes + 1);
}

// The same checks run for an owner and for someone who may manage users without being one. The
// loop's flag is also the expected result for the card's buttons and for the Owner role on offer.
void UsersPageTest::ownerAccountsAreLeftToOwners() {
    mwtest::ScreenTestEnv env;
    env.addRole("Staff admin", Json{"users.manage"});
    env.addUser("admin", "Staff admin");
    for (const bool owner : {true, false}) {
        // The sign-in comes before the screen is built, so that the screen loads and sets its
        // buttons for that user.
        env.signInAs(owner ? "owner" : "admin");
        mw::StaffScreen staff;
        staff.resize(900, 640);
        staff.show();
        QVERIFY(stafftest::loaded(staff.page()));
        // Only an owner may change an Owner account or hand out the Owner role.
        QWidget* ownerCard = staffCard(&staff, env, "owner");
        QCOMPARE(ownerCard->findChild<QToolButton*>("staffEdit") != nullptr, owner);
        QCOMPARE(ownerCard->findChild<QToolButton*>("staffDeactivate") != nullptr, owner);
        QStringList offered;
        auto add = mwtest::whenModal<QDialog>([&](QDialog* d) {
            auto* box = mwtest::child<QComboBox>(d, "staffRole");
            for (int i = 0; i < box->count(); ++i)
                offered << box->itemText(i);
            // The dialog is only opened to read the roles on offer, then closed without adding an
            // account.
            d->reject();
        });
        mwtest::click(&staff, "staffAdd");
        QVERIFY(add.ran());
        QCOMPARE(offered.contains("Owner"), owner);
        // Manager is offered in both rounds, which shows that the admin's box is not simply empty
        // and that the Owner role is what is held back.
        QVERIFY(offered.contains("Manager"));
        // A new account starts on the first role offered.
        QCOMPARE(offered.front(), QString("Accountant"));
    }
}

void UsersPageTest::aMemberWithoutARoleIsGivenTheFirstOffered() {
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    // An account whose role is gone, as the list gives it.
    env.calls().rewrite = [](const std::string& key, Json& reply) {
        // Only the reply on its way to the screen is changed; the backend still holds the Cashier
        // role. A stored role of Accountant at the end therefore proves that the editor sent the
        // role it had preselected.
        if (key == "GET /users")
            for (Json& user : reply["data"])
                if (user["username"] == "cashier")
                    user["role"] = nullptr;
    };
    mw::StaffScreen staff;
    staff.resize(900, 640);
    staff.show();
    QVERIFY(stafftest::loaded(staff.page()));
    QWidget* card = staffCard(&staff, env, "cashier");
    QCOMPARE(card->findChild<mw::Pill*>("staffRolePill")->label(), QString("No role"));
    QString preselected, refused;
    auto edit = mwtest::whenModal<QDialog>([&](QDialog* d) {
        preselected = mwtest::child<QComboBox>(d, "staffRole")->currentText();
        // The empty role argument leaves the box untouched, so the save carries the preselected
        // role.
        refused = fillStaffEditor(d, "Cashier cashier", QString(), QString(), QString());
    });
    QTest::mouseClick(card->findChild<QToolButton*>("staffEdit"), Qt::LeftButton);
    QVERIFY(edit.ran());
    QVERIFY2(edit.failure().isEmpty() && refused.isEmpty(), qPrintable(edit.failure() + refused));
    QCOMPARE(preselected, QString("Accountant"));
    // The rewriting is taken off before the accounts are read back, so that the check sees the
    // role as stored and not the null put in above.
    env.calls().rewrite = {};
    const Json users = env.call("GET", "/users");
    // Counts the matches, because the loop would check nothing and still pass if no cashier were
    // listed.
    int cashiers = 0;
    for (const Json& user : users["data"])
        if (user["username"] == "cashier") {
            QCOMPARE(user["role"]["name"], Json("Accountant"));
            ++cashiers;
        }
    QCOMPARE(cashiers, 1);
}

// Each row gives the request that fails, the tab whose list must show it, and the first line of
// the message. Tab 0 has two rows because the staff screen needs both the accounts and the roles,
// and losing either one fails its load.
void UsersPageTest::failedLoadsShowTheErrorWithRetry_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("leadIn");
    QTest::newRow("staff list") << "GET /users" << 0 << "Could not load staff.\n";
    QTest::newRow("roles for the staff editor") << "GET /roles" << 0 << "Could not load staff.\n";
    QTest::newRow("permission matrix") << "GET /roles/matrix" << 1 << "Could not load roles.\n";
}

void UsersPageTest::failedLoadsShowTheErrorWithRetry() {
    QFETCH(QString, failing);
    QFETCH(int, tab);
    QFETCH(QString, leadIn);
    mwtest::ScreenTestEnv env;
    env.signInAs("owner");
    // Set before the page is built, so that the very first load meets the failure.
    env.calls().failing = {failing.toStdString()};
    mw::UsersPage page;
    page.resize(1000, 640);
    page.show();
    page.tabs()->setCurrentIndex(tab);
    mw::ListPage* list = tab == 0 ? page.staff()->page() : page.roles()->page();
    QVERIFY(QTest::qWaitFor([&] { return list->status() == mw::ListPage::Status::Failed; }, 5000));
    // The full text must match, for example "Could not load staff.", a line break and "connection
    // lost". Hidden labels are passed over, as a message nobody can see does not count.
    const auto shown = [&] {
        for (QLabel* l : list->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == leadIn + "connection lost")
                return true;
        return false;
    };
    QTRY_VERIFY(shown());
    // The failure is lifted before the click, so the retry sends the same requests and this time
    // they succeed.
    env.calls().failing.clear();
    QTest::mouseClick(mwtest::child<QPushButton>(list, "errorRetryButton"), Qt::LeftButton);
    QVERIFY(stafftest::loaded(list));
}

// Runs without a backend: replies are handed straight to `StaffScreenState::take`, which must take
// over a good pair completely or throw and change nothing.
void UsersPageTest::repliesOfAnotherFormFailTheLoad() {
    const Json role{{"id", 1}, {"name", "Owner"}, {"permissions", {"*"}}};
    const Json user{{"id", 2}, {"name", "Ann"}, {"username", "ann"}, {"has_pin", true}, {"role", role}};
    // Takes the map by value and changes the copy, so `user` and `role` stay valid for the next
    // case.
    const auto withKey = [](Json map, const char* key, const Json& value) {
        map[key] = value;
        return map;
    };
    mw::StaffScreenState state;
    // The extra braces around `user` and `role` make each "data" a list of one. This good pair
    // comes first so that the bad ones have a state they could damage.
    state.take(Json{{"data", {user}}}, Json{{"data", {role}}});
    QCOMPARE(state.members.size(), std::size_t(1));
    QVERIFY(state.members[0].hasPin && state.members[0].role && state.members[0].role->owner);
    // Each of these leaves the state as it was.
    const std::vector<std::pair<Json, Json>> bad{
        {Json{{"data", {withKey(user, "id", "2")}}}, Json{{"data", {role}}}},
        {Json{{"data", {withKey(user, "username", nullptr)}}}, Json{{"data", {role}}}},
        {Json{{"data", {withKey(user, "role", Json{{"name", "Owner"}})}}}, Json{{"data", {role}}}},
        {Json{{"data", {user}}}, Json{{"data", {withKey(role, "name", 5)}}}},
        {Json{{"data", user}}, Json{{"data", {role}}}},
        {Json{{"data", {user}}}, Json::object()},
    };
    // The pairs in turn: an id sent as text, a null user name, a role with only a name, a role
    // name that is a number, a single user where a list belongs, and a roles reply without "data".
    // The sizes staying at 1 show that a throw leaves the earlier members and roles in place.
    for (const auto& [users, roles] : bad) {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, state.take(users, roles));
        QCOMPARE(state.members.size(), std::size_t(1));
        QCOMPARE(state.roles.size(), std::size_t(1));
    }
    // A role of null is no role; the avatar's letter.
    state.take(Json{{"data", {withKey(withKey(user, "role", nullptr), "name", "")}}}, Json{{"data", {role}}});
    // A null role is accepted, unlike the incomplete role above, and so is an empty name, for
    // which the avatar falls back to "?".
    QVERIFY(!state.members[0].role);
    QCOMPARE(mw::staffAvatarLetter(state.members[0].name), QString("?"));
    // The first letter takes two bytes in UTF-8, so this checks that the avatar uses a whole
    // character and that capitals work beyond plain ASCII.
    QCOMPARE(mw::staffAvatarLetter("émile"), QString::fromUtf8("É"));
}

// The .moc file is included below because the `Q_OBJECT` class is declared in a .cpp file, and its
// generated code has to be compiled together with it.
MIRROWEN_QTEST_MAIN(UsersPageTest)
#include "tst_UsersPage.moc"
