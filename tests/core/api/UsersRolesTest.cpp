/*
 * Drives the user and role routes through the API fixture and checks both the replies and the rows
 * left in the database. The fixture sets up one shop and keeps its owner's token and role ids,
 * which the tests pass to call for requests that should succeed and to refusal for those that
 * should fail. Many expected counts and list positions assume that a test starts with just one
 * user, the owner, and two roles, Cashier and Owner. Steps within a test build on one another, so
 * moving a request can change later counts, tokens or stored values.
 */
#include "core/api/auth/Passwords.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using mw::Json;

namespace {

// Nine bytes with a NUL in the middle. The explicit length is needed because building from a plain
// C string would stop after "1234". The literal is split because "\05678" would be read as the
// octal escape \056 followed by "78".
const std::string kNul(
    "1234\0"
    "5678",
    9);

// Collects the keys in iteration order, and the callers compare them with an ordered list, so a
// reply with the right fields in another order fails too. It works on any JSON object and is used
// below on user rows.
std::vector<std::string> roleKeysOf(const Json& row) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : row.items())
        keys.push_back(key);
    return keys;
}

}  // namespace

// GoogleTest builds a new fixture object for each test, so the token and ids below are never
// carried from one test to the next.
class UsersRoles : public mwtest::ApiFixture {
  protected:
    void SetUp() override {
        // The base set-up has to come first, since setupShop and the id look-ups work on what it
        // prepares.
        ApiFixture::SetUp();
        // The returned value is the owner's token. It goes in as the last argument of call and
        // refusal to make a request as the owner.
        owner = setupShop();
        ownerId = idOf("users", "username", "owner");
        ownerRole = idOf("roles", "name", "Owner");
        cashierRole = idOf("roles", "name", "Cashier");
    }

    // Table and column names cannot be bound as parameters, so they are joined into the SQL text
    // and must be literals from the tests; only the value is bound. The query does not filter by
    // shop, so the value should be unique across the whole table.
    std::int64_t idOf(const std::string& table, const std::string& column, const std::string& value) {
        return mw::toInt(
            db->scalar("SELECT id FROM " + table + " WHERE " + column + " = ?", Json::array({value})));
    }

    // Counts over the whole table, whoever or whatever the action was about, so a test has to add
    // up all its earlier requests that log the same action.
    std::int64_t auditCount(const std::string& action) {
        return mw::toInt(
            db->scalar("SELECT COUNT(*) FROM audit_logs WHERE action = ?", Json::array({action})));
    }

    // A user made through the route, by the owner.
    std::int64_t addUser(const std::string& username, std::int64_t roleId) {
        // The name doubles as the username, which also decides where the user falls in lists
        // sorted by name. The password matches the default of login, so login(username) works
        // straight after this.
        return call("POST", "/users",
                    Json{{"name", username},
                         {"username", username},
                         {"password", "secret1"},
                         {"role_id", roleId}},
                    owner)["data"]["id"]
            .get<std::int64_t>();
    }

    // Sends no token, as the caller is not signed in yet. The token sits at the top level of the
    // reply, not under "data". A new sign-in leaves earlier ones valid, which the password test
    // relies on to hold two owner tokens at once.
    std::string login(const std::string& username, const std::string& password = "secret1") {
        return call("POST", "/auth/login", Json{{"username", username}, {"password", password}})["token"];
    }

    // Any ApiError counts as a failed sign-in, whatever its status, while other exceptions still
    // escape and fail the test. A true result has a side effect: it leaves one more sign-in behind
    // for that user.
    bool canLogin(const std::string& username, const std::string& password) {
        try {
            login(username, password);
            return true;
        } catch (const mw::ApiError&) {
            return false;
        }
    }

    // Token of the shop's owner, not a name or an id.
    std::string owner;
    std::int64_t ownerId = 0;
    std::int64_t ownerRole = 0;
    std::int64_t cashierRole = 0;
};

// Follows a new role from the request to its stored form, its audit row and its place in the list.
// The repeated "pos.sell" is dropped at its second place and the order of first appearance is
// kept, so four entries become three.
TEST_F(UsersRoles, RoleStoreDropsRepeatedPermissionsAndAudits) {
    const Json reply = call(
        "POST", "/roles",
        Json{{"name", "Floor"}, {"permissions", {"pos.sell", "pos.sell", "reports.view", "expenses.delete"}}},
        owner);
    const Json& role = reply["data"];
    EXPECT_EQ(role["name"], "Floor");
    EXPECT_EQ(role["permissions"], (Json{"pos.sell", "reports.view", "expenses.delete"}));
    // The column holds the list as compact JSON text, so the comparison is with a string and would
    // also notice added spaces or a changed order.
    EXPECT_EQ(db->scalar("SELECT permissions FROM roles WHERE id = ?", Json::array({role["id"]})),
              "[\"pos.sell\",\"reports.view\",\"expenses.delete\"]");
    EXPECT_EQ(
        db->selectOne("SELECT entity_type, entity_id, meta FROM audit_logs WHERE action = 'role.create'"),
        (Json{{"entity_type", "role"}, {"entity_id", role["id"]}, {"meta", "{\"name\":\"Floor\"}"}}));

    const Json list = call("GET", "/roles", Json::object(), owner)["data"];
    // Asserts rather than expects, because the lines after it index into the list and make no
    // sense if the size is wrong.
    ASSERT_EQ(list.size(), 3u);  // Cashier, Floor, Owner by name
    EXPECT_EQ(list[0]["name"], "Cashier");
    EXPECT_EQ(list[2]["name"], "Owner");
    EXPECT_EQ(list[2]["permissions"], (Json{"*"}));
    // The owner is the one member of staff on this role.
    EXPECT_EQ(list[2]["staff_count"], 1);
}

// Sends bodies that each break one rule and checks that neither creating nor updating lets them
// through. Errors in a list are keyed by position: in {"pos.sell", "users.view"} the first entry
// passes, so the error is under "permissions.1".
TEST_F(UsersRoles, RoleStoreRefusals) {
    struct Case {
        Json body;
        std::string key;
        std::string message;
    };
    // "users.view" is refused here although the route test at the end shows that it does open
    // routes for a user who holds it, so being a working permission is not enough to be accepted
    // in this list. The long name has 61 characters, one over the limit.
    const std::vector<Case> cases{
        {{{"name", "X"}, {"permissions", {"*"}}}, "permissions.0", "The selected permissions.0 is invalid."},
        {{{"name", "X"}, {"permissions", {"pos.sell", "users.view"}}},
         "permissions.1",
         "The selected permissions.1 is invalid."},
        {{{"name", "Cashier"}, {"permissions", {"pos.sell"}}}, "name", "The name has already been taken."},
        {{{"name", "X"}, {"permissions", Json::array()}},
         "permissions",
         "The permissions field is required."},
        {{{"name", "X"}, {"permissions", "pos.sell"}},
         "permissions",
         "The permissions field must be an array."},
        {{{"name", std::string(61, 'n')}, {"permissions", {"pos.sell"}}},
         "name",
         "The name field must not be greater than 60 characters."},
        // A blank entry would be stored as the word "null", after which the role could never be
        // saved again.
        {{{"name", "X"}, {"permissions", {"pos.sell", " "}}},
         "permissions.1",
         "The permissions.1 field is required."},
        {{{"name", "X"}, {"permissions", {nullptr}}},
         "permissions.0",
         "The permissions.0 field is required."},
    };
    for (const auto& c : cases) {
        // Adds the body to any failure message, since all the cases share the same assertions.
        SCOPED_TRACE(c.body.dump());
        const auto e = refusal("POST", "/roles", c.body, owner);
        EXPECT_EQ(e.status, 422);
        EXPECT_EQ(e.message, c.message);
        EXPECT_TRUE(e.errors.contains(c.key));
        // The update goes to the Cashier role itself, for which "Cashier" is not a taken name.
        // That case would therefore succeed and overwrite the permissions checked at the end. The
        // filter goes by key, so it leaves the long name out of the update as well.
        if (c.key != "name") {
            EXPECT_EQ(refusal("PUT", "/roles/" + std::to_string(cashierRole), c.body, owner).message,
                      c.message);
        }
    }
    // Still only Cashier and Owner, and Cashier keeps its permissions: no refused request wrote
    // anything.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM roles"), 2);
    EXPECT_EQ(db->scalar("SELECT permissions FROM roles WHERE id = ?", Json::array({cashierRole})),
              R"(["pos.sell","pos.return"])");
}

// The uniqueness rule for names must leave out the role being saved, or no role could be edited
// without renaming it. The Owner role refuses both change and deletion, even when the owner asks.
TEST_F(UsersRoles, RoleUpdateKeepsItsOwnNameAndTheOwnerRoleIsFixed) {
    // Stays a JSON value here, so the path is built with asText and not with std::to_string.
    const auto floor =
        call("POST", "/roles", Json{{"name", "Floor"}, {"permissions", {"pos.sell"}}}, owner)["data"]["id"];
    const std::string path = "/roles/" + mw::asText(floor);

    // Same name, new permissions: this is the case that would fail if the role's own row counted
    // as a duplicate.
    const Json updated =
        call("PUT", path, Json{{"name", "Floor"}, {"permissions", {"reports.view"}}}, owner)["data"];
    EXPECT_EQ(updated["permissions"], (Json{"reports.view"}));
    EXPECT_EQ(auditCount("role.update"), 1);
    EXPECT_EQ(refusal("PUT", path, Json{{"name", "Cashier"}, {"permissions", {"pos.sell"}}}, owner).message,
              "The name has already been taken.");

    const std::string ownerPath = "/roles/" + std::to_string(ownerRole);
    // The body would be valid for another role, so the refusal comes from the role in the path and
    // not from the fields.
    auto e = refusal("PUT", ownerPath, Json{{"name", "Boss"}, {"permissions", {"pos.sell"}}}, owner);
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "The Owner role cannot be changed.");
    e = refusal("DELETE", ownerPath, Json::object(), owner);
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "The Owner role cannot be deleted.");
    EXPECT_EQ(db->scalar("SELECT permissions FROM roles WHERE id = ?", Json::array({ownerRole})), "[\"*\"]");
}

// Active staff block the deletion of their role. Deactivated staff do not, but their rows still
// point at it, so deletion also has to clear that reference.
TEST_F(UsersRoles, RoleDeleteWaitsForActiveStaffAndReleasesDeactivatedOnes) {
    const auto floor =
        call("POST", "/roles", Json{{"name", "Floor"}, {"permissions", {"pos.sell"}}}, owner)["data"]["id"]
            .get<int>();
    const std::string path = "/roles/" + std::to_string(floor);
    const auto sam = addUser("sam", floor);

    const auto e = refusal("DELETE", path, Json::object(), owner);
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "Move the staff on this role to another role first.");

    // Deactivating sam is what unblocks the role. The list then counts no staff on it, although
    // sam's row still exists.
    call("DELETE", "/users/" + std::to_string(sam), Json::object(), owner);
    EXPECT_EQ(call("GET", "/roles", Json::object(), owner)["data"][1]["staff_count"], 0);  // Floor
    EXPECT_EQ(call("DELETE", path, Json::object(), owner), (Json{{"message", "Role deleted."}}));
    EXPECT_TRUE(db->find("roles", floor).is_null());
    // The user row outlives the role and is left with no role, not with the id of a deleted one.
    EXPECT_TRUE(db->find("users", sam)["role_id"].is_null());
    // The role row is gone by now, so the name in meta is what still tells which role it was.
    EXPECT_EQ(
        db->selectOne("SELECT entity_type, entity_id, meta FROM audit_logs WHERE action = 'role.delete'"),
        (Json{{"entity_type", "role"}, {"entity_id", floor}, {"meta", "{\"name\":\"Floor\"}"}}));
}

// A starter role is matched by name. "Manager" exists already with its own permissions, so the
// first call adds the other three and leaves it untouched, and the second finds all of them
// present.
TEST_F(UsersRoles, StartersSkipNamesTheShopHasAndAddNothingTwice) {
    call("POST", "/roles", Json{{"name", "Manager"}, {"permissions", {"pos.sell"}}}, owner);
    EXPECT_EQ(call("POST", "/roles/starters", Json::object(), owner), (Json{{"added", 3}}));
    EXPECT_EQ(call("POST", "/roles/starters", Json::object(), owner), (Json{{"added", 0}}));

    EXPECT_EQ(db->scalar("SELECT permissions FROM roles WHERE name = 'Manager'"), "[\"pos.sell\"]");
    EXPECT_EQ(
        db->scalar("SELECT permissions FROM roles WHERE name = 'Accountant'"),
        "[\"reports.view\",\"expenses.manage\",\"catalog.view\",\"purchasing.view\",\"customers.view\"]");
    // Cashier and Owner from the set-up, Manager from the first request and three added starters
    // make six.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM roles"), 6);
    // A call that adds nothing is logged too, with a count of 0.
    EXPECT_EQ(
        db->select("SELECT entity_type, meta FROM audit_logs WHERE action = 'role.starters' ORDER BY id"),
        (Json{{{"entity_type", "tenant"}, {"meta", "{\"added\":3}"}},
              {{"entity_type", "tenant"}, {"meta", "{\"added\":0}"}}}));
}

// Takes one role's discount limit through setting, refusal, clearing and an unreadable stored
// value. The limit is not a column of the role: it is a text in app_settings under a key such as
// "role.7.discount_percent" for role 7.
TEST_F(UsersRoles, RoleLimitsStoreTheTextAndClearOnNull) {
    const std::string path = "/roles/" + std::to_string(cashierRole) + "/limits";
    // Queries again at each use, so it shows the state after the latest request. It gives null
    // once the limit is cleared.
    const auto stored = [&] {
        return db->scalar("SELECT value FROM app_settings WHERE key = ?",
                          Json::array({"role." + std::to_string(cashierRole) + ".discount_percent"}));
    };
    EXPECT_EQ(call("GET", path, Json::object(), owner), (Json{{"data", {{"discount_percent", nullptr}}}}));

    // A number and a numeric string are both accepted. The reply gives a number in either case,
    // while the table keeps the text, "15" and "12.5".
    EXPECT_EQ(call("PUT", path, Json{{"discount_percent", 15}}, owner)["data"]["discount_percent"], 15.0);
    EXPECT_EQ(stored(), "15");
    EXPECT_EQ(call("PUT", path, Json{{"discount_percent", "12.5"}}, owner)["data"]["discount_percent"], 12.5);
    EXPECT_EQ(stored(), "12.5");

    const auto e = refusal("PUT", path, Json{{"discount_percent", 120}}, owner);
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "The discount percent field must not be greater than 100.");
    // A refused value leaves the earlier limit in force and does not clear it.
    EXPECT_EQ(stored(), "12.5");

    // An explicit null and a missing field both clear the limit. It is set to 5 again before each,
    // so that there is something to clear the second time as well.
    for (const Json& body : {Json{{"discount_percent", nullptr}}, Json::object()}) {
        call("PUT", path, Json{{"discount_percent", 5}}, owner);
        EXPECT_EQ(call("PUT", path, body, owner), (Json{{"data", {{"discount_percent", nullptr}}}}));
        EXPECT_TRUE(stored().is_null());
    }
    // A stored text that is not a number reads as no limit.
    call("PUT", path, Json{{"discount_percent", 5}}, owner);
    // There is no WHERE, so this overwrites the value of each row in app_settings. That is fine
    // here, as the test goes on to read and set only discount limits.
    db->execute("UPDATE app_settings SET value = 'lots'");
    EXPECT_EQ(call("GET", path, Json::object(), owner)["data"]["discount_percent"], nullptr);

    // The Owner role has a limit like any other.
    EXPECT_EQ(call("PUT", "/roles/" + std::to_string(ownerRole) + "/limits", Json{{"discount_percent", 50}},
                   owner)["data"]["discount_percent"],
              50.0);
    // Two accepted values, then set and clear twice in the loop, then the 5 before the bad text
    // and the 50 for the Owner role: 2 + 4 + 1 + 1 = 8. The refused 120 and the reads add no row.
    EXPECT_EQ(auditCount("role.limits"), 8);
}

// Pins down the data that the role editors are built from. Order is part of the check: entries are
// picked by index and the single permissions are compared as a sequence, so inserting one in the
// middle changes the result.
TEST_F(UsersRoles, CatalogueAndMatrixForTheEditors) {
    const Json perms = call("GET", "/roles/permissions", Json::object(), owner)["data"];
    ASSERT_EQ(perms.size(), 11u);
    EXPECT_EQ(
        perms[1],
        (Json{{"key", "pos.return"}, {"label", "Process returns (needs manager PIN)"}, {"group", "Till"}}));

    const Json m = call("GET", "/roles/matrix", Json::object(), owner)["data"];
    std::vector<std::string> singles;
    for (const auto& s : m["singles"])
        singles.push_back(s["key"]);
    EXPECT_EQ(singles, (std::vector<std::string>{"pos.sell", "pos.return", "pos.return.unrestricted",
                                                 "pos.discount.unlimited", "pos.price_override",
                                                 "reports.view", "users.manage", "settings.manage"}));
    ASSERT_EQ(m["grid"].size(), 4u);
    EXPECT_EQ(m["grid"][3], (Json{{"module", "expenses"}, {"label", "Expenses"}}));
    EXPECT_EQ(m["actions"], (Json{"view", "create", "edit", "delete"}));
    EXPECT_EQ(m["default_discount_percent"], 10);
}

// The reply to creating a user and a row of the user list have different fields in a different
// order. Only the first has timestamps and only the second has has_pin; neither gives out the
// password or the PIN.
TEST_F(UsersRoles, UserStoreAndIndexShapes) {
    // Read before the request because setting up the shop may have logged rows of its own.
    // Creating a user must not add one, unlike creating a role.
    const Json auditsBefore = db->scalar("SELECT COUNT(*) FROM audit_logs");
    const Json made =
        call("POST", "/users",
             Json{{"name", "Zed"}, {"username", "zed"}, {"password", "secret1"}, {"role_id", cashierRole}},
             owner)["data"];
    EXPECT_EQ(roleKeysOf(made),
              (std::vector<std::string>{"id", "name", "created_at", "updated_at", "tenant_id", "branch_id",
                                        "role_id", "username", "role"}));
    // The request names no branch. The new user gets the branch of the caller, as the last part of
    // this test shows by taking the owner's branch away.
    EXPECT_EQ(made["branch_id"], 1);
    EXPECT_EQ(made["role"]["name"], "Cashier");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM audit_logs"), auditsBefore);
    EXPECT_TRUE(db->find("users", made["id"])["pin"].is_null());
    EXPECT_TRUE(canLogin("zed", "secret1"));

    const Json list = call("GET", "/users", Json::object(), owner)["data"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["username"], "owner");  // "Olive Owner" before "Zed"
    EXPECT_EQ(roleKeysOf(list[1]), (std::vector<std::string>{"id", "tenant_id", "branch_id", "role_id",
                                                             "name", "username", "has_pin", "role"}));
    EXPECT_EQ(list[1]["has_pin"], false);
    EXPECT_EQ(list[0]["role"]["permissions"], (Json{"*"}));

    // A caller without a branch gives the new user none.
    db->execute("UPDATE users SET branch_id = NULL WHERE id = ?", Json::array({ownerId}));
    // The same token is used as before the update, so the caller's branch has to come from the
    // current user row and not from the time of sign-in.
    const Json noBranch =
        call("POST", "/users",
             Json{{"name", "Y"}, {"username", "y"}, {"password", "secret1"}, {"role_id", cashierRole}},
             owner)["data"];
    EXPECT_TRUE(noBranch["branch_id"].is_null());
}

// Each case starts from a valid body and spoils one field, so the message can only come from that
// field. The preparation leaves a deactivated user whose name stays reserved and a role that
// belongs to another shop.
TEST_F(UsersRoles, UserStoreRefusals) {
    const auto gone = addUser("gone", cashierRole);
    call("DELETE", "/users/" + std::to_string(gone), Json::object(), owner);
    db->execute("INSERT INTO tenants (name) VALUES ('Other')");
    // The fixture's shop is tenant 1, so the one inserted just above is expected to be 2. The role
    // is written straight to the table because the routes only create roles in the caller's own
    // shop.
    const auto foreignRole =
        db->insert("roles", Json{{"tenant_id", 2}, {"name", "Theirs"}, {"permissions", "[]"}});

    const Json ok{{"name", "N"}, {"username", "new"}, {"password", "secret1"}, {"role_id", cashierRole}};
    // Copies the valid body before changing it, so the cases do not affect one another.
    const auto with = [&](const std::string& key, const Json& value) {
        Json body = ok;
        body[key] = value;
        return body;
    };
    struct Case {
        Json body;
        std::string key;
        std::string message;
    };
    // The lengths sit just outside the bounds: 5 against a minimum of 6, and 512 against a maximum
    // of 511. The NUL password has 9 bytes, so its length is fine and only the NUL rule can refuse
    // it. A role id that is not a number gets a different message from one that is a number but
    // cannot be used.
    const std::vector<Case> cases{
        {with("username", "gone"), "username",
         "That username is already taken (it may belong to a deactivated account)."},
        {with("password", "12345"), "password", "The password field must be at least 6 characters."},
        {with("password", kNul), "password", "The password field must not contain a NUL character."},
        {with("password", std::string(512, 'p')), "password",
         "The password field must not be greater than 511 characters."},
        {with("role_id", foreignRole), "role_id", "The selected role id is invalid."},
        {with("role_id", 999999), "role_id", "The selected role id is invalid."},
        {with("role_id", "abc"), "role_id", "The role id field must be an integer."},
        {with("name", nullptr), "name", "The name field is required."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto e = refusal("POST", "/users", c.body, owner);
        EXPECT_EQ(e.status, 422);
        EXPECT_EQ(e.message, c.message);
        // Compares the whole list for the field, so a second message about the same field would
        // fail the case.
        EXPECT_EQ(e.errors[c.key], (Json{c.message}));
    }
    // The owner and the deactivated "gone"; none of the refused bodies left a user behind.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM users"), 2);
}

// Sets a PIN, then sends values that must leave it alone, then replaces it. The stored hash is
// compared directly, which shows that the column was not rewritten, while verifyPassword shows
// which PIN it stands for.
TEST_F(UsersRoles, PinIsStoredOnlyWhenValid) {
    const auto sam = addUser("sam", cashierRole);
    const std::string path = "/users/" + std::to_string(sam);
    // The pin key is always in the body, so sending no PIN means sending null.
    const auto body = [&](const Json& pin) {
        return Json{{"name", "Sam"}, {"role_id", cashierRole}, {"pin", pin}};
    };

    call("PUT", path, body("4321"), owner);
    const Json firstHash = db->find("users", sam)["pin"];
    ASSERT_TRUE(mw::verifyPassword("4321", firstHash));

    // "0" keeps the stored PIN and writes no audit row.
    call("PUT", path, body("0"), owner);
    EXPECT_EQ(db->find("users", sam)["pin"], firstHash);
    // Too short, not all digits, too long at nine digits, and "1234" followed by a NUL. The last
    // is five bytes long; a check that stopped at the NUL would take it for a valid four-digit
    // PIN.
    for (const Json& pin : {Json("123"), Json("12a4"), Json("123456789"), Json(kNul.substr(0, 5))}) {
        SCOPED_TRACE(pin.dump());
        const auto e = refusal("PUT", path, body(pin), owner);
        EXPECT_EQ(e.status, 422);
        EXPECT_EQ(e.message, "The pin field must be between 4 and 8 digits.");
        EXPECT_EQ(db->find("users", sam)["pin"], firstHash);
    }
    // Only the first "4321" counts: neither the "0" nor the four refusals were logged.
    EXPECT_EQ(auditCount("user.pin_set"), 1);

    // No PIN in the body keeps the stored one.
    call("PUT", path, body(nullptr), owner);
    EXPECT_EQ(db->find("users", sam)["pin"], firstHash);

    // Eight digits is the longest PIN allowed, so this tests the upper bound from the inside.
    const Json reply = call("PUT", path, body("12345678"), owner)["data"];
    EXPECT_TRUE(mw::verifyPassword("12345678", db->find("users", sam)["pin"]));
    EXPECT_FALSE(reply.contains("pin"));
    EXPECT_FALSE(reply.contains("password"));
    EXPECT_EQ(reply["is_deleted"], false);
    EXPECT_EQ(reply["role"]["name"], "Cashier");
    // This is the second such audit row, hence the newest first. Its meta is null, so the log
    // tells whose PIN was set but nothing about the PIN.
    EXPECT_EQ(
        db->selectOne("SELECT entity_type, entity_id, meta FROM audit_logs WHERE action = 'user.pin_set' "
                      "ORDER BY id DESC"),
        (Json{{"entity_type", "user"}, {"entity_id", sam}, {"meta", nullptr}}));
    // Index 1 is Sam, as the list is sorted by name and "Olive Owner" comes first.
    EXPECT_EQ(call("GET", "/users", Json::object(), owner)["data"][1]["has_pin"], true);
}

// Covers when a password is replaced and what that does to existing sign-ins. The parts depend on
// their order, as each accepted change sets the password that the next part signs in with.
TEST_F(UsersRoles, PasswordChangesOnlyWhenGiven) {
    const auto sam = addUser("sam", cashierRole);
    const std::string path = "/users/" + std::to_string(sam);
    // No username is sent, and sam can still sign in under the old one after the name becomes
    // "Samuel".
    const Json base{{"name", "Samuel"}, {"role_id", cashierRole}};

    EXPECT_EQ(call("PUT", path, base, owner)["data"]["name"], "Samuel");
    EXPECT_TRUE(canLogin("sam", "secret1"));

    // An empty array is refused as a wrong type and is not taken for a missing password, which
    // would have been accepted and ignored.
    const std::vector<std::pair<Json, std::string>> refused{
        {"12345", "The password field must be at least 6 characters."},
        {kNul, "The password field must not contain a NUL character."},
        {std::string(512, 'p'), "The password field must not be greater than 511 characters."},
        {Json::array(), "The password field must be a string."},
        {Json::array({"secret1"}), "The password field must be a string."},
    };
    for (const auto& [bad, message] : refused) {
        SCOPED_TRACE(message);
        Json body = base;
        body["password"] = bad;
        const auto e = refusal("PUT", path, body, owner);
        EXPECT_EQ(e.status, 422);
        EXPECT_EQ(e.errors["password"][0], message);
    }
    EXPECT_TRUE(canLogin("sam", "secret1"));
    // Long passwords up to the bound are kept and sign in, in any script: 511 letters, and 300
    // Urdu letters that take 600 bytes.
    std::string urdu;
    // Each letter takes two bytes in UTF-8, so 300 of them make 600 bytes. That is over 511, so
    // accepting it shows that the limit counts characters and not bytes.
    for (int i = 0; i < 300; ++i)
        urdu += "\u06a9";
    for (const std::string& longOne : {std::string(511, 'p'), urdu}) {
        Json body = base;
        body["password"] = longOne;
        call("PUT", path, body, owner);
        EXPECT_TRUE(canLogin("sam", longOne));
        // The first 71 bytes alone must not sign in, so what follows them has to matter in the
        // comparison. In the Urdu text this cut falls in the middle of the 36th letter.
        EXPECT_FALSE(canLogin("sam", longOne.substr(0, 71)));
    }
    Json reset = base;
    reset["password"] = "secret1";
    call("PUT", path, reset, owner);
    // Sam's sign-ins outlive neither a new password nor a deactivation.
    const std::string samToken = login("sam");
    call("PUT", path, base, owner);  // no password given: nothing is revoked
    EXPECT_EQ(call("GET", "/auth/me", Json::object(), samToken)["username"], "sam");
    Json body = base;
    body["password"] = "another1";
    call("PUT", path, body, owner);
    EXPECT_FALSE(canLogin("sam", "secret1"));
    EXPECT_TRUE(canLogin("sam", "another1"));
    // Signing in again with the new password does not bring the old token back.
    EXPECT_EQ(refusal("GET", "/auth/me", Json::object(), samToken).status, 401);

    // Changing one's own password keeps the sign-in it is made from and ends the others.
    const std::string ownerElsewhere = login("owner");
    call("PUT", "/users/" + std::to_string(ownerId),
         Json{{"name", "Olive Owner"}, {"role_id", ownerRole}, {"password", "changed1"}}, owner);
    EXPECT_EQ(call("GET", "/auth/me", Json::object(), owner)["username"], "owner");
    EXPECT_EQ(refusal("GET", "/auth/me", Json::object(), ownerElsewhere).status, 401);

    // Makes sure that sam has a sign-in for the deactivation to remove; without one the count of 0
    // would prove nothing.
    login("sam", "another1");
    call("DELETE", path, Json::object(), owner);
    EXPECT_EQ(
        db->scalar("SELECT COUNT(*) FROM personal_access_tokens WHERE tokenable_id = ?", Json::array({sam})),
        0);
}

// Deactivation only sets a flag. The row stays, which keeps the username reserved, but the user
// leaves the list and their token stops working at once. The owner cannot do this to their own
// account.
TEST_F(UsersRoles, DeactivationHidesTheUserButKeepsTheName) {
    auto e = refusal("DELETE", "/users/" + std::to_string(ownerId), Json::object(), owner);
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "You cannot deactivate your own account.");
    EXPECT_EQ(db->scalar("SELECT is_deleted FROM users WHERE id = ?", Json::array({ownerId})), 0);

    const auto sam = addUser("sam", cashierRole);
    const std::string samToken = login("sam");
    EXPECT_EQ(call("DELETE", "/users/" + std::to_string(sam), Json::object(), owner),
              (Json{{"message", "User deactivated."}}));
    EXPECT_EQ(db->scalar("SELECT is_deleted FROM users WHERE id = ?", Json::array({sam})), 1);
    EXPECT_EQ(call("GET", "/users", Json::object(), owner)["data"].size(), 1u);
    EXPECT_EQ(refusal("GET", "/auth/me", Json::object(), samToken).status, 401);
    EXPECT_EQ(
        refusal("POST", "/users",
                Json{{"name", "S"}, {"username", "sam"}, {"password", "secret1"}, {"role_id", cashierRole}},
                owner)
            .message,
        "That username is already taken (it may belong to a deactivated account).");
}

// Holding users.manage is not the same as being the owner. The manager may neither give out the
// Owner role nor touch an account that has it, and even the owner may not leave the shop without
// an active owner.
TEST_F(UsersRoles, OnlyTheOwnerHandlesOwnerAccounts) {
    // This is the manager's token, used as the caller of the refused requests.
    const std::string boss = userWith(owner, "boss", Json{"users.manage"});
    const auto sam = addUser("sam", cashierRole);
    const std::string ownerPath = "/users/" + std::to_string(ownerId);
    // Keeps the owner's name and role as they are, so each case made from it by plus changes one
    // thing only.
    const Json keepOwner{{"name", "Olive Owner"}, {"role_id", ownerRole}};
    const auto plus = [](Json body, const std::string& key, const Json& value) {
        body[key] = value;
        return body;
    };
    const std::string kAccount = "Only the owner can change the owner's account.";
    const std::string kGive = "Only the owner can give the Owner role.";
    struct Case {
        std::string method;
        std::string path;
        Json body;
        std::string message;
    };
    // The message depends on whom the request is aimed at. Making a new or ordinary user an owner
    // gives the message about the role, while any request on the owner's own account gives the one
    // about the account, even when it would change the role.
    const std::vector<Case> byManager{
        {"POST", "/users",
         Json{{"name", "O2"}, {"username", "o2"}, {"password", "secret1"}, {"role_id", ownerRole}}, kGive},
        {"PUT", "/users/" + std::to_string(sam), Json{{"name", "Sam"}, {"role_id", ownerRole}}, kGive},
        {"PUT", ownerPath, plus(keepOwner, "password", "taken1"), kAccount},
        {"PUT", ownerPath, plus(keepOwner, "pin", "1234"), kAccount},
        {"PUT", ownerPath, plus(keepOwner, "role_id", cashierRole), kAccount},
        {"DELETE", ownerPath, Json::object(), kAccount},
    };
    for (const auto& c : byManager) {
        SCOPED_TRACE(c.method + " " + c.path + " " + c.body.dump());
        const auto e = refusal(c.method, c.path, c.body, boss);
        EXPECT_EQ(e.status, 403);
        EXPECT_EQ(e.message, c.message);
    }
    // The refused "taken1" did not replace the password, and the next checks show the same for
    // role, PIN and active state.
    EXPECT_TRUE(canLogin("owner", "secret1"));
    EXPECT_EQ(
        db->selectOne("SELECT role_id, pin, is_deleted FROM users WHERE id = ?", Json::array({ownerId})),
        (Json{{"role_id", ownerRole}, {"pin", nullptr}, {"is_deleted", 0}}));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM users WHERE role_id = ?", Json::array({ownerRole})), 1);

    // The only active owner cannot step down; with a second owner the first may.
    const auto e = refusal("PUT", ownerPath, plus(keepOwner, "role_id", cashierRole), owner);
    EXPECT_EQ(e.status, 403);
    EXPECT_EQ(e.message, "The shop must keep at least one active owner.");
    // A deactivated owner does not count: with second switched off the refusal stays the same, and
    // only the active third makes the change possible.
    const auto second = addUser("second", ownerRole);
    call("DELETE", "/users/" + std::to_string(second), Json::object(), owner);
    EXPECT_EQ(refusal("PUT", ownerPath, plus(keepOwner, "role_id", cashierRole), owner).message,
              "The shop must keep at least one active owner.");
    const auto third = addUser("third", ownerRole);
    // From here on the owner token belongs to a cashier, so further requests that need the owner
    // would have to use another one.
    call("PUT", ownerPath, plus(keepOwner, "role_id", cashierRole), owner);
    EXPECT_EQ(db->scalar("SELECT role_id FROM users WHERE id = ?", Json::array({ownerId})), cashierRole);
    EXPECT_EQ(db->scalar("SELECT role_id FROM users WHERE id = ?", Json::array({third})), ownerRole);
}

// An id that exists in another shop gives 403 with an empty message, and one that exists nowhere
// gives 404 with the model and id. The bodies are valid, so the id decides the result.
TEST_F(UsersRoles, UnknownAndOtherShopsIds) {
    db->execute("INSERT INTO tenants (name) VALUES ('Other')");
    const auto theirRole =
        db->insert("roles", Json{{"tenant_id", 2}, {"name", "Theirs"}, {"permissions", "[]"}});
    // Written straight to the table. The password is only a filler, as this user never signs in.
    const auto theirUser = db->insert("users", Json{{"tenant_id", 2},
                                                    {"name", "Them"},
                                                    {"username", "them"},
                                                    {"password", "x"},
                                                    {"role_id", theirRole}});
    const Json userBody{{"name", "N"}, {"role_id", cashierRole}};
    const Json roleBody{{"name", "N"}, {"permissions", {"pos.sell"}}};
    const std::string u = std::to_string(theirUser);
    const std::string r = std::to_string(theirRole);
    struct Case {
        std::string method;
        std::string path;
        Json body;
        int status;
        std::string message;
    };
    const std::vector<Case> cases{
        {"PUT", "/users/" + u, userBody, 403, ""},
        {"DELETE", "/users/" + u, Json::object(), 403, ""},
        {"PUT", "/roles/" + r, roleBody, 403, ""},
        {"DELETE", "/roles/" + r, Json::object(), 403, ""},
        {"GET", "/roles/" + r + "/limits", Json::object(), 403, ""},
        {"PUT", "/roles/" + r + "/limits", Json{{"discount_percent", 5}}, 403, ""},
        {"PUT", "/users/999999", userBody, 404, "No query results for model [App\\Models\\User] 999999"},
        {"DELETE", "/users/999999", Json::object(), 404,
         "No query results for model [App\\Models\\User] 999999"},
        {"PUT", "/roles/999999", roleBody, 404, "No query results for model [App\\Models\\Role] 999999"},
        {"DELETE", "/roles/999999", Json::object(), 404,
         "No query results for model [App\\Models\\Role] 999999"},
        {"GET", "/roles/999999/limits", Json::object(), 404,
         "No query results for model [App\\Models\\Role] 999999"},
        {"PUT", "/roles/999999/limits", Json::object(), 404,
         "No query results for model [App\\Models\\Role] 999999"},
        // The role of another shop cannot be handed to one of ours.
        {"PUT", "/users/" + std::to_string(ownerId), Json{{"name", "O"}, {"role_id", theirRole}}, 422,
         "The selected role id is invalid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path);
        const auto e = refusal(c.method, c.path, c.body, owner);
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.message, c.message);
    }
    // The refused requests changed nothing in the other shop, and its user and role do not show up
    // in our lists either.
    EXPECT_EQ(db->find("users", theirUser)["name"], "Them");
    EXPECT_EQ(db->find("users", theirUser)["is_deleted"], 0);
    EXPECT_EQ(db->find("roles", theirRole)["name"], "Theirs");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM app_settings WHERE tenant_id = 2"), 0);
    EXPECT_EQ(db->scalar("SELECT role_id FROM users WHERE id = ?", Json::array({ownerId})), ownerRole);
    EXPECT_EQ(call("GET", "/users", Json::object(), owner)["data"].size(), 1u);
    EXPECT_EQ(call("GET", "/roles", Json::object(), owner)["data"].size(), 2u);
}

// Runs each route as each kind of caller and compares the outcome with a table of letters. It
// looks only at the permission check, so the empty bodies and unknown ids do no harm.
TEST_F(UsersRoles, EveryRouteNeedsUsersManage) {
    // Creates the roles that tokenOn looks up by name below; Cashier comes from the set-up.
    call("POST", "/roles/starters", Json::object(), owner);
    struct Column {
        std::string name;
        std::string token;
        // One letter per route below, in order: y = allowed, n = "Missing permission".
        std::string allowed;
    };
    // A user on the named role, signed in; the role's name doubles as the user name.
    const auto tokenOn = [&](const std::string& role) {
        addUser(role, idOf("roles", "name", role));
        return login(role);
    };
    // The order is tied to the letters in the columns: adding or moving a route means changing
    // each string at the same position.
    const std::vector<std::pair<std::string, std::string>> routes{
        {"GET", "/roles/matrix"},        {"POST", "/roles/starters"}, {"GET", "/roles/999999/limits"},
        {"PUT", "/roles/999999/limits"}, {"GET", "/users"},           {"POST", "/users"},
        {"PUT", "/users/999999"},        {"DELETE", "/users/999999"}, {"GET", "/roles"},
        {"GET", "/roles/permissions"},   {"POST", "/roles"},          {"PUT", "/roles/999999"},
        {"DELETE", "/roles/999999"},
    };
    // The letters for users.view, "ynynynnnyynnn", allow the five GET routes and nothing else.
    // Those for users.edit add the three PUT routes but still no POST or DELETE. These two columns
    // are named after the permission, the others after the role.
    const std::vector<Column> columns{
        {"Manager", tokenOn("Manager"), "nnnnnnnnnnnnn"},
        {"Stock keeper", tokenOn("Stock keeper"), "nnnnnnnnnnnnn"},
        {"Accountant", tokenOn("Accountant"), "nnnnnnnnnnnnn"},
        {"Waiter", tokenOn("Waiter"), "nnnnnnnnnnnnn"},
        {"Cashier", tokenOn("Cashier"), "nnnnnnnnnnnnn"},
        {"users.view", userWith(owner, "viewer", Json{"users.view"}), "ynynynnnyynnn"},
        {"users.edit", userWith(owner, "editor", Json{"users.edit"}), "ynyyynynyynyn"},
        {"Owner", owner, "yyyyyyyyyyyyy"},
    };
    for (const auto& col : columns) {
        // Stops the test if a string is too short or too long, before the loop below reads letters
        // by index.
        ASSERT_EQ(col.allowed.size(), routes.size());
        for (std::size_t i = 0; i < routes.size(); ++i) {
            const auto& [method, path] = routes[i];
            SCOPED_TRACE(col.name + ": " + method + " " + path);
            bool refused = false;
            try {
                call(method, path, Json::object(), col.token);
            } catch (const mw::ApiError& e) {
                // Only this exact refusal counts as not allowed. A 404 for id 999999 or a 422 for
                // the empty body means that the caller got past the permission check, so it counts
                // as allowed.
                refused = e.status == 403 && e.message == "Missing permission: users.manage";
            }
            EXPECT_EQ(!refused, col.allowed[i] == 'y');
        }
    }
}
