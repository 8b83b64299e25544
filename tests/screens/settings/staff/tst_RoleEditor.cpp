// The roles tab and the role editor through the widgets against the real backend: how stored
// keys read as ticks and chips, the grid's rules, the discount limit, copying another role,
// a role stored once whatever fails after it, a limit that did not load never written back,
// deleting after a confirmation, the starter roles, and the matrix's texts in every language.
#include "screens/settings/staff/StaffTestSteps.h"
#include "screens/support/ScreenActions.h"
#include "screens/support/ScreenTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/widgets/feedback/ErrorRetryView.h"
#include "app/widgets/feedback/Pill.h"
#include "i18n/MoneyFormat.h"
#include "i18n/TranslationTables.h"
#include "screens/settings/staff/RoleEditor.h"
#include "screens/settings/staff/RolesScreen.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using mw::Json;
using stafftest::typeInto;

namespace {

// Fetches the roles and the matrix anew on each call, so an editor built from it sees what earlier
// steps stored.
mw::RolesScreenState loadedMatrix(mwtest::ScreenTestEnv& env) {
    mw::RolesScreenState state;
    state.take(env.call("GET", "/roles"), env.call("GET", "/roles/matrix"));
    return state;
}

// Null when the name is not stored. The name is matched exactly, so after a rename the role is
// found only under its new one.
Json roleOf(mwtest::ScreenTestEnv& env, const std::string& name) {
    return stafftest::roleNamed(env.call("GET", "/roles"), name);
}

// Null when the role has no limit of its own, which is different from a limit of 0.
Json limitOf(mwtest::ScreenTestEnv& env, std::int64_t id) {
    return env.call("GET", "/roles/" + std::to_string(id) + "/limits")["data"]["discount_percent"];
}

// A real click, so it toggles: calling it on a ticked box unticks it. A missing box throws,
// because QVERIFY returns without a value and cannot be used in a function that returns a pointer.
QCheckBox* tick(mw::RoleEditor& editor, const char* name) {
    auto* box = mwtest::child<QCheckBox>(&editor, name);
    if (!box)
        throw std::runtime_error(std::string("no box ") + name);
    QTest::mouseClick(box, Qt::LeftButton);
    return box;
}

// Presses Save on an editor shown without exec and waits for it to close or to show its message.
QString saveEditor(mw::RoleEditor& editor) {
    // An empty result means the dialog closed, so tests compare with QString() for success. While
    // the dialog is still open the result is the message it shows.
    stafftest::saveAndWait(&editor, "role_save", "roleEditorError");
    return editor.isVisible() ? editor.message() : QString();
}

// Shows the roles tab and waits for its list.
bool showRoles(mw::RolesScreen& roles) {
    roles.resize(1000, 700);
    roles.show();
    roles.reload();
    return stafftest::loaded(roles.page());
}

QStringList chipsOf(mw::RolesScreen& roles, const std::string& name, mwtest::ScreenTestEnv& env) {
    // The id comes from the shop's seeded roles, so this works for those only. A missing card
    // gives an empty list, just like a card without chips.
    QWidget* card = stafftest::cardWith(&roles, "roleCard", "roleId", env.shop().roles.at(name));
    QStringList out;
    if (card)
        for (QLabel* chip : card->findChildren<QLabel*>("roleChip"))
            out << chip->text();
    return out;
}

}  // namespace

// Most editors here are shown without exec, so the test keeps control and can look at the dialog
// between steps. Those opened from the tab are handled through whenModal instead.
class RoleEditorTest : public QObject {
    Q_OBJECT

  private slots:
    void storedKeysReadAsTicksAndChips_data();
    void storedKeysReadAsTicksAndChips();
    void theGridKeepsViewWithEveryAction();
    void theLimitShowsForSellersWithoutUnlimitedDiscounts();
    void copyingAnotherRoleTakesItsAreasAsActions();
    void aSavedStarterRoleStoresItsActions();
    void aRoleIsStoredOnceWhateverFailsAfterIt();
    void aLimitThatDidNotLoadIsNeverWrittenBack();
    void refusalsStayInTheDialog();
    void theRolesTabShowsEachRole();
    void deletingAsksFirstAndARefusalKeepsTheList();
    void starterRolesAreAddedOnce();
    void theMatrixTextsHaveEveryLanguage();
};

// Each row gives stored keys, the ticks they turn into and the chip texts on the role's card.
// Order matters in all three lists, as they are compared whole.
void RoleEditorTest::storedKeysReadAsTicksAndChips_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QStringList>("chips");
    const QString products = "Products, categories, units, stock: ";
    // One area key becomes four ticks, yet the card sums them up again in a single chip.
    QTest::newRow("a module-wide key")
        << QStringList{"catalog.manage"}
        << QStringList{"catalog.view", "catalog.create", "catalog.edit", "catalog.delete"}
        << QStringList{products + "everything"};
    // The ticks keep the stored order, view before create, while the chips follow the keys'
    // alphabet and put create first.
    QTest::newRow("some actions, in key order")
        << QStringList{"catalog.view", "catalog.create"} << QStringList{"catalog.view", "catalog.create"}
        << QStringList{products + "create", products + "view"};
    // Holding all four actions reads as "everything" even though catalog.manage itself is not
    // stored.
    QTest::newRow("every action without the area key")
        << QStringList{"catalog.delete", "catalog.edit", "catalog.create", "catalog.view"}
        << QStringList{"catalog.delete", "catalog.edit", "catalog.create", "catalog.view"}
        << QStringList{products + "everything"};
    // The star's four actions are added after the other keys, though it was stored first. The
    // chips are sorted by key again: expenses, reports, users.
    QTest::newRow("an area's star, other areas kept")
        << QStringList{"expenses.*", "users.manage", "reports.view"}
        << QStringList{"users.manage",    "reports.view",  "expenses.view",
                       "expenses.create", "expenses.edit", "expenses.delete"}
        << QStringList{"Expenses: everything", "See reports, profit and the activity log",
                       "Manage staff and roles"};
    QTest::newRow("nothing") << QStringList{} << QStringList{} << QStringList{};
    // An unknown key is kept and shown as its raw text, so nothing a role holds disappears from
    // view. The doubled pos.sell counts once.
    QTest::newRow("a key the matrix lacks")
        << QStringList{"odd.key", "pos.sell", "pos.sell"} << QStringList{"odd.key", "pos.sell"}
        << QStringList{"odd.key", "Sell at the till"};
}

void RoleEditorTest::storedKeysReadAsTicksAndChips() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, ticks);
    QFETCH(QStringList, chips);
    mwtest::ScreenTestEnv env(stafftest::withoutCatalog());
    const mw::RolesScreenState state = loadedMatrix(env);
    Json keys = Json::array();
    for (const QString& k : stored)
        keys.push_back(k.toStdString());
    QCOMPARE(state.grants(keys), ticks);
    // Two steps make a chip: summaryEntries() picks and orders the entries, permissionSummary()
    // turns each into its text.
    QStringList shown;
    for (const QString& entry : state.summaryEntries(Json{{"permissions", keys}}))
        shown << state.permissionSummary(entry);
    QCOMPARE(shown, chips);
}

void RoleEditorTest::theGridKeepsViewWithEveryAction() {
    mwtest::ScreenTestEnv env(stafftest::withoutCatalog());
    env.signInAs("owner");
    // A null role opens the editor for a new one.
    mw::RoleEditor editor(loadedMatrix(env), Json());
    editor.show();
    QCOMPARE(editor.windowTitle(), QString("New role"));
    // Focus can arrive only after the window is active, so the check waits up to a second when it
    // is not there yet.
    QVERIFY(editor.nameEdit()->hasFocus() ||
            QTest::qWaitFor([&] { return editor.nameEdit()->hasFocus(); }, 1000));
    // Editing needs seeing: "edit" ticks "view" too.
    tick(editor, "perm_catalog_edit");
    // The order shows how it came about: edit was clicked, and view was added after it.
    QCOMPARE(editor.selected(), (QStringList{"catalog.edit", "catalog.view"}));
    QVERIFY(mwtest::child<QCheckBox>(&editor, "perm_catalog_view")->isChecked());
    QVERIFY(!mwtest::child<QCheckBox>(&editor, "perm_catalog_all")->isChecked());
    // Unticking "view" takes every action of the module.
    tick(editor, "perm_catalog_view");
    QVERIFY(editor.selected().isEmpty());
    QVERIFY(!mwtest::child<QCheckBox>(&editor, "perm_catalog_edit")->isChecked());
    // "All" ticks and unticks the four; ticking the last action ticks "All".
    tick(editor, "perm_purchasing_all");
    // Filled by one click on "All", the actions come in the grid's own order.
    QCOMPARE(editor.selected(),
             (QStringList{"purchasing.view", "purchasing.create", "purchasing.edit", "purchasing.delete"}));
    // Taking one action away must clear "All" without touching the other three, and putting it
    // back makes the set whole again.
    tick(editor, "perm_purchasing_delete");
    QVERIFY(!mwtest::child<QCheckBox>(&editor, "perm_purchasing_all")->isChecked());
    tick(editor, "perm_purchasing_delete");
    QVERIFY(mwtest::child<QCheckBox>(&editor, "perm_purchasing_all")->isChecked());
    tick(editor, "perm_purchasing_all");
    QVERIFY(editor.selected().isEmpty());
    QVERIFY(!editor.copyButton() || editor.copyButton()->isVisible());
}

void RoleEditorTest::theLimitShowsForSellersWithoutUnlimitedDiscounts() {
    mwtest::ScreenTestEnv env(stafftest::withoutCatalog());
    env.signInAs("owner");
    // Makes, saves and reads back one role per call, so each call needs a name of its own, as a
    // stored name is refused. A null typed text leaves the limit field alone, while an empty one
    // clears it.
    const auto limitFor = [&](const char* name, const QStringList& boxes, const QString& typed, bool shown) {
        mw::RoleEditor editor(loadedMatrix(env), Json());
        editor.show();
        typeInto(editor.nameEdit(), name);
        for (const QString& box : boxes)
            tick(editor, box.toLatin1().constData());
        if (!typed.isNull())
            typeInto(editor.discountEdit(), typed);
        // QCOMPARE ends with a plain return, which does not fit a lambda that returns a value, so
        // it sits in a small one of its own. A mismatch is recorded and the steps after it still
        // run.
        [&] { QCOMPARE(editor.discountEdit()->isVisible(), shown); }();
        const QString message = saveEditor(editor);
        [&] { QVERIFY2(message.isEmpty(), qPrintable(message)); }();
        return limitOf(env, roleOf(env, name)["id"].get<std::int64_t>());
    };
    // The note names the shop default.
    {
        mw::RoleEditor editor(loadedMatrix(env), Json());
        editor.show();
        // The note belongs to the limit, and the limit shows only once the role may sell.
        tick(editor, "perm_pos.sell");
        QCOMPARE(mwtest::child<QLabel>(&editor, "roleDiscountNote")->text(),
                 QString("Empty uses the shop default (10%)"));
        // As painted: after the layouts have taken in the part the tick showed.
        QCoreApplication::processEvents();
        QVERIFY2(mwtest::whyTextClipped(&editor).isEmpty(), qPrintable(mwtest::whyTextClipped(&editor)));
    }
    // Typed with either decimal mark, whatever the shop writes.
    QCOMPARE(limitFor("Lead", {"perm_pos.sell"}, "12.5", true), Json(12.5));
    QCOMPARE(limitFor("Lead two", {"perm_pos.sell"}, env.commaDecimal() ? "7,5" : "7.5", true), Json(7.5));
    // An empty field is stored as null and not as 0, so the shop default goes on applying to the
    // role.
    QVERIFY(limitFor("Empty", {"perm_pos.sell"}, "", true).is_null());
    // Once discounts are unlimited the field hides and the role keeps no limit of its own.
    QVERIFY(limitFor("Boss", {"perm_pos.sell", "perm_pos.discount.unlimited"}, QString(), false).is_null());
    // A role that cannot sell has no use for a discount limit: the field stays hidden and null is
    // stored.
    QVERIFY(limitFor("Books", {"perm_reports.view"}, QString(), false).is_null());
}

void RoleEditorTest::copyingAnotherRoleTakesItsAreasAsActions() {
    mwtest::ScreenTestEnv env(stafftest::withoutCatalog());
    // Stored with the area key on purpose, to see it arrive in the other role as single actions.
    env.addRole("Catalogue lead", Json{"catalog.manage", "pos.sell"});
    env.signInAs("owner");
    const mw::RolesScreenState state = loadedMatrix(env);
    const Json waiter = roleOf(env, "Waiter");
    mw::RoleEditor editor(state, waiter);
    editor.show();
    QCOMPARE(editor.windowTitle(), QString("Edit role"));
    QVERIFY(editor.copyButton());
    QStringList offered;
    QAction* lead = nullptr;
    for (QAction* a : editor.copyButton()->menu()->actions()) {
        offered << a->text();
        if (a->text() == "Catalogue lead")
            lead = a;
    }
    // Neither the Owner role nor the role itself.
    QVERIFY(!offered.contains("Owner") && !offered.contains("Waiter"));
    QVERIFY(offered.contains("Manager"));
    typeInto(editor.nameEdit(), "Floor");
    // Copying replaces the ticks but leaves the name just typed. pos.sell comes first because the
    // actions of catalog.manage are added after the keys that need no expanding.
    lead->trigger();
    QCOMPARE(editor.nameEdit()->text(), QString("Floor"));
    QCOMPARE(editor.selected(),
             (QStringList{"pos.sell", "catalog.view", "catalog.create", "catalog.edit", "catalog.delete"}));
    QCOMPARE(saveEditor(editor), QString());
    // What is stored matches the ticks one for one: the copied area key itself is not written.
    QCOMPARE(stafftest::permissionsOf(roleOf(env, "Floor")),
             (QStringList{"pos.sell", "catalog.view", "catalog.create", "catalog.edit", "catalog.delete"}));

    // Without another role to copy from there is no menu.
    mw::RolesScreenState alone = state;
    // Leaves only Owner and the edited role, the two the menu never offers.
    alone.roles = Json::array();
    for (const Json& role : state.roles)
        if (role["name"] == "Owner" || role["name"] == "Floor")
            alone.roles.push_back(role);
    mw::RoleEditor lonely(alone, roleOf(env, "Floor"));
    QVERIFY(!lonely.copyButton());
}

void RoleEditorTest::aSavedStarterRoleStoresItsActions() {
    mwtest::ScreenTestEnv env(stafftest::withoutCatalog());
    env.signInAs("owner");
    {
        // Saved without a single change. The block ends this editor before the next one is built
        // from newly fetched roles.
        mw::RoleEditor editor(loadedMatrix(env), roleOf(env, "Manager"));
        editor.show();
        QCOMPARE(saveEditor(editor), QString());
    }
    QStringList stored = stafftest::permissionsOf(roleOf(env, "Manager"));
    // Each area key has given way to its four actions. That is what lets a single action be taken
    // away later.
    for (const char* area : {"catalog", "purchasing", "customers", "expenses"}) {
        QVERIFY(!stored.contains(QString(area) + ".manage"));
        for (const char* action : {"view", "create", "edit", "delete"})
            QVERIFY2(stored.contains(QString(area) + "." + action), area);
    }
    // Unticking one action afterwards withdraws just that one.
    mw::RoleEditor editor(loadedMatrix(env), roleOf(env, "Manager"));
    editor.show();
    tick(editor, "perm_catalog_delete");
    QCOMPARE(saveEditor(editor), QString());
    // The expected list is the earlier one less this key. Comparing it whole also shows that no
    // other permission was lost or moved.
    stored.removeAll("catalog.delete");
    QCOMPARE(stafftest::permissionsOf(roleOf(env, "Manager")), stored);
}

void RoleEditorTest::aRoleIsStoredOnceWhateverFailsAfterIt() {
    mwtest::ScreenTestEnv env(stafftest::withoutCatalog());
    env.signInAs("owner");
    mw::RoleEditor editor(loadedMatrix(env), Json());
    editor.show();
    typeInto(editor.nameEdit(), "Floor lead");
    tick(editor, "perm_pos.sell");
    // The editor lets 150 through, so the refusal comes from the server, and by then the role
    // itself has been stored.
    typeInto(editor.discountEdit(), "150");
    // The role is stored, its limit refused: the message shows and everything typed stays.
    QCOMPARE(saveEditor(editor), QString("The discount percent field must not be greater than 100."));
    // The editor remembers the role it made. Without that the next Save would post the same name
    // again and be refused as taken.
    QVERIFY(editor.storedRole());
    QCOMPARE(editor.discountEdit()->text(), QString("150"));
    const Json made = roleOf(env, "Floor lead");
    QVERIFY(made.is_object());
    const auto id = made["id"].get<std::int64_t>();
    // The next Save changes the role it made.
    typeInto(editor.discountEdit(), "15");
    QCOMPARE(saveEditor(editor), QString());
    // Two Saves, but one POST for the role and one PUT for the change to it.
    QCOMPARE(env.calls().count("POST", "/roles"), 1);
    QCOMPARE(env.calls().count("PUT", "/roles/" + std::to_string(id)), 1);
    QCOMPARE(limitOf(env, id), Json(15.0));
}

void RoleEditorTest::aLimitThatDidNotLoadIsNeverWrittenBack() {
    mwtest::ScreenTestEnv env(stafftest::withoutCatalog());
    env.signInAs("owner");
    const auto id = env.shop().roles.at("Waiter");
    const std::string limits = "/roles/" + std::to_string(id) + "/limits";
    // Requests made through env.call are neither counted nor stopped by the failing list. This PUT
    // is therefore missing from the count below, and limitOf() can still read the limit while the
    // editor's GET fails.
    env.call("PUT", limits, Json{{"discount_percent", 7}});
    // Only the limit's own request fails; the roles and the matrix load as usual.
    env.calls().failing = {"GET " + limits};
    {
        mw::RoleEditor editor(loadedMatrix(env), roleOf(env, "Waiter"));
        editor.show();
        // The limit's place shows the error with Retry; the rest of the role saves.
        QVERIFY(!editor.discountEdit()->isVisible());
        QVERIFY(mwtest::child<QWidget>(&editor, "roleEditorPartError")->isVisible());
        typeInto(editor.nameEdit(), "Server");
        QCOMPARE(saveEditor(editor), QString());
    }
    // Sending the field as it stood would have cleared the stored 7, so no PUT may go out at all.
    QCOMPARE(env.calls().count("PUT", limits), 0);
    QCOMPARE(limitOf(env, id), Json(7.0));
    QVERIFY(roleOf(env, "Server").is_object());
    // Once it loads, the field starts from the stored limit as the number it is, with the
    // shop's decimal mark: never rounded to the money places of a shop without decimals.
    env.calls().failing.clear();
    // A half is the telling value: cut to zero decimals, 12.5 could not come back as itself.
    env.call("PUT", limits, Json{{"discount_percent", 12.5}});
    env.setMoneyDecimals(0);
    // Makes sure the money format really has no decimals now, since the checks below would prove
    // nothing otherwise.
    QCOMPARE(mw::MoneyFormat::current().decimals, 0);
    mw::RoleEditor editor(loadedMatrix(env), roleOf(env, "Server"));
    editor.show();
    QCOMPARE(editor.discountEdit()->text(), env.commaDecimal() ? QString("12,5") : QString("12.5"));
    // Saved untouched, so the limit has to survive the way from number to text and back.
    QCOMPARE(saveEditor(editor), QString());
    QCOMPARE(limitOf(env, id), Json(12.5));
}

void RoleEditorTest::refusalsStayInTheDialog() {
    mwtest::ScreenTestEnv env(stafftest::withoutCatalog());
    env.signInAs("owner");
    mw::RoleEditor editor(loadedMatrix(env), Json());
    editor.show();
    // No box is ticked, so the server has a name but no permissions to store.
    typeInto(editor.nameEdit(), "Nobody");
    QCOMPARE(saveEditor(editor), QString("The permissions field is required."));
    auto* message = mwtest::child<QWidget>(&editor, "roleEditorError");
    // The message must be wholly in view and not just present. The check allows the layout a
    // moment to make room for it.
    QVERIFY2(mwtest::whyNotShownWholeSoon(message).isEmpty(), qPrintable(mwtest::whyNotShownWhole(message)));
    // Nothing was stored, so the next Save has to try a POST again. That is why two are counted at
    // the end, both refused.
    QVERIFY(!editor.storedRole());
    tick(editor, "perm_pos.sell");
    // Manager is one of the seeded roles, so this name is sure to clash.
    typeInto(editor.nameEdit(), "Manager");
    QCOMPARE(saveEditor(editor), QString("The name has already been taken."));
    QVERIFY2(mwtest::whyNotShownWholeSoon(message).isEmpty(), qPrintable(mwtest::whyNotShownWhole(message)));
    QCOMPARE(editor.nameEdit()->text(), QString("Manager"));
    QCOMPARE(env.calls().count("POST", "/roles"), 2);
}

void RoleEditorTest::theRolesTabShowsEachRole() {
    mwtest::ScreenTestEnv env(stafftest::withoutCatalog());
    env.signInAs("owner");
    // A stored role without permissions.
    env.calls().rewrite = [](const std::string& key, Json& reply) {
        if (key == "GET /roles")
            for (Json& role : reply["data"])
                if (role["name"] == "Waiter")
                    role["permissions"] = nullptr;
    };
    mw::RolesScreen roles;
    QVERIFY(showRoles(roles));
    QWidget* owner = stafftest::cardWith(&roles, "roleCard", "roleId", env.shop().roles.at("Owner"));
    // The Owner card has neither button, so the tab offers no way to change or delete that role.
    QVERIFY(owner && !owner->findChild<QToolButton*>("roleEdit") &&
            !owner->findChild<QToolButton*>("roleDelete"));
    QCOMPARE(owner->findChild<QLabel*>("roleSummaryNote")->text(),
             QString("Can do everything. This role cannot be changed."));
    QWidget* waiter = stafftest::cardWith(&roles, "roleCard", "roleId", env.shop().roles.at("Waiter"));
    QCOMPARE(waiter->findChild<QLabel*>("roleSummaryNote")->text(), QString("No permissions"));
    QWidget* manager = stafftest::cardWith(&roles, "roleCard", "roleId", env.shop().roles.at("Manager"));
    // The same member of staff makes the server refuse to delete this role in the deleting test.
    QCOMPARE(manager->findChild<mw::Pill*>("roleStaffCount")->label(), QString("1 staff"));
    // Sorted by key and not by text: "Products" leads because its keys start with catalog, and
    // purchasing comes before reports.
    QCOMPARE(chipsOf(roles, "Accountant", env),
             (QStringList{"Products, categories, units, stock: view", "Customers and store credit: view",
                          "Expenses: everything", "Purchase orders and suppliers: view",
                          "See reports, profit and the activity log"}));
    // The editor opens from the card and a saved change shows after the reload.
    env.calls().rewrite = {};
    // The Accountant role holds only "view" for customers, so this click unticks it and the whole
    // chip has to go.
    auto edit = mwtest::whenModal<QDialog>([](QDialog* d) {
        QTest::mouseClick(d->findChild<QCheckBox*>("perm_customers_view"), Qt::LeftButton);
        stafftest::saveAndWait(d, "role_save", "roleEditorError");
    });
    QTest::mouseClick(stafftest::cardWith(&roles, "roleCard", "roleId", env.shop().roles.at("Accountant"))
                          ->findChild<QToolButton*>("roleEdit"),
                      Qt::LeftButton);
    QVERIFY(edit.ran());
    QVERIFY2(edit.failure().isEmpty(), qPrintable(edit.failure()));
    QVERIFY(stafftest::loaded(roles.page()));
    // Polled, because the list can still count as loaded with its old cards just before the reload
    // replaces them.
    QTRY_VERIFY(!chipsOf(roles, "Accountant", env).contains("Customers and store credit: view"));
}

void RoleEditorTest::deletingAsksFirstAndARefusalKeepsTheList() {
    mwtest::ScreenTestEnv env(stafftest::withoutCatalog());
    env.signInAs("owner");
    mw::RolesScreen roles;
    QVERIFY(showRoles(roles));
    // Looks the button up for each press and holds no pointer to it, since a reload may replace
    // the cards. It expects the card to be there.
    const auto deleteButton = [&](const std::string& name) {
        return stafftest::cardWith(&roles, "roleCard", "roleId", env.shop().roles.at(name))
            ->findChild<QToolButton*>("roleDelete");
    };
    // The question names the role; No sends nothing.
    QString asked;
    auto no = mwtest::whenModal<QDialog>([&](QDialog* d) {
        asked = mwtest::child<QLabel>(d, "roleDeleteMessage")->text();
        mwtest::click(d, "roleDelete_cancel");
    });
    QTest::mouseClick(deleteButton("Waiter"), Qt::LeftButton);
    QVERIFY(no.ran());
    QCOMPARE(asked, QString("The role \"Waiter\" will be deleted for good. This cannot be undone."));
    // Counted right after the dialog closed: a No must not let any DELETE out.
    QCOMPARE(env.calls().countMethod("DELETE"), 0);
    // A role staff still use is refused with the reason, and the list stays.
    auto yes = mwtest::whenModal<QDialog>([](QDialog* d) { mwtest::click(d, "roleDelete_ok"); });
    // The confirmation is accepted this time, so the refusal comes from the server and not from
    // the dialog.
    QTest::mouseClick(deleteButton("Manager"), Qt::LeftButton);
    QVERIFY(yes.ran());
    QVERIFY(mwtest::waitSnack(&roles, "Move the staff on this role to another role first."));
    QVERIFY(stafftest::cardWith(&roles, "roleCard", "roleId", env.shop().roles.at("Manager")));
    auto sure = mwtest::whenModal<QDialog>([](QDialog* d) { mwtest::click(d, "roleDelete_ok"); });
    QTest::mouseClick(deleteButton("Waiter"), Qt::LeftButton);
    QVERIFY(sure.ran());
    QVERIFY(stafftest::loaded(roles.page()));
    // The card disappears with the reload, so this waits for it. The check after it asks the
    // server, as a missing card alone would not prove the role deleted.
    QTRY_VERIFY(!stafftest::cardWith(&roles, "roleCard", "roleId", env.shop().roles.at("Waiter")));
    QVERIFY(roleOf(env, "Waiter").is_null());
}

void RoleEditorTest::starterRolesAreAddedOnce() {
    mwtest::ScreenTestEnv env(stafftest::withoutCatalog());
    env.signInAs("owner");
    mw::RolesScreen roles;
    QVERIFY(showRoles(roles));
    // The shop starts with the full set, so the first press has nothing to add and says so.
    mwtest::click(&roles, "roleStarters");
    QVERIFY(mwtest::waitSnack(&roles, "You already have the starter roles."));
    // Deleted behind the page's back, so the next press has exactly one role to put back.
    env.call("DELETE", "/roles/" + std::to_string(env.shop().roles.at("Waiter")));
    QVERIFY(stafftest::loaded(roles.page()));
    mwtest::click(&roles, "roleStarters");
    // Waits longer than usual, as the message comes only after the role has been added.
    QVERIFY(mwtest::waitSnack(&roles, "Added 1 starter role.", 10000));
    QVERIFY(stafftest::loaded(roles.page()));
    // The page's own list must catch up with the server. Both sides are counted, so no fixed
    // number of roles is built in here.
    QTRY_VERIFY(roles.state().roles.size() == env.call("GET", "/roles")["data"].size());
}

void RoleEditorTest::theMatrixTextsHaveEveryLanguage() {
    mwtest::ScreenTestEnv env(stafftest::withoutCatalog());
    const mw::RolesScreenState state = loadedMatrix(env);
    // Gathers the texts the matrix supplies: the action names, the label and group of each single
    // permission, and the label of each grid row. Text added to the matrix later is covered
    // without changing this test.
    QStringList texts = state.actions;
    for (const Json& s : state.singles)
        texts << QString::fromStdString(s["label"].get<std::string>())
              << QString::fromStdString(s["group"].get<std::string>());
    for (const Json& m : state.grid)
        texts << QString::fromStdString(m["label"].get<std::string>());
    // Gaps are collected and reported together as "language: text", so one run names every
    // translation still to be written.
    QStringList missing;
    for (const char* language : {"es", "ur", "hi", "bn"})
        for (const QString& text : texts)
            if (!mw::TranslationTables::instance().find(QString::fromLatin1(language), text))
                missing << QString::fromLatin1(language) + ": " + text;
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
}

MIRROWEN_QTEST_MAIN(RoleEditorTest)
#include "tst_RoleEditor.moc"
