/*
 * Drives the setup, sign-in and sign-out routes through the fixture's call and refusal, and checks
 * what they reply and what they leave in the database. The route tests share one path: setup
 * creates the shop and its owner and hands out a token, and that token is then shown to later
 * requests while the tests change rows underneath it through db or a second connection. What a
 * request may do must follow those rows as they stand at that moment. The closing tests need no
 * shop and call the password functions and the cash rounding lookup directly.
 */
#include "core/api/auth/AuthController.h"
#include "core/api/auth/AuthUser.h"
#include "core/api/auth/Passwords.h"
#include "core/db/DataPaths.h"
#include "core/db/Db.h"
#include "core/db/OpenDb.h"
#include "core/values/Numbers.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <crypt.h>

#include <algorithm>
#include <chrono>

using mw::Json;

class AuthRoutes : public mwtest::ApiFixture {};

TEST_F(AuthRoutes, HealthTellsWhetherSetupIsNeeded) {
    // The reply carries the current time, so the clock is pinned before the whole object is
    // compared: 12:07:09 comes back as 12:07:09.000Z.
    mwtest::FixedClock clock("2024-03-05 12:07:09");
    Json h = call("GET", "/health");
    EXPECT_EQ(h, (Json{{"status", "ok"},
                       {"service", "mirrowen-v2-backend"},
                       {"database", "connected"},
                       {"needs_setup", true},
                       {"time", "2024-03-05T12:07:09.000Z"}}));
    setupShop();
    EXPECT_EQ(call("GET", "/health")["needs_setup"], false);
    // An unreadable tenants table means setup, not an error.
    db->execute("PRAGMA foreign_keys = OFF");
    // The shop's row still exists under the new table name, so only the failed read of tenants can
    // turn needs_setup back to true.
    db->execute("ALTER TABLE tenants RENAME TO tenants_gone");
    EXPECT_EQ(call("GET", "/health")["needs_setup"], true);
}

TEST_F(AuthRoutes, SetupValidatesCreatesTheShopAndSignsTheOwnerIn) {
    // An empty body fails all four required fields. The message spells out the first and counts
    // the rest, hence "3 more".
    auto e = refusal("POST", "/setup", Json::object());
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "The shop name field is required. (and 3 more errors)");
    // Five characters, one short of the minimum.
    EXPECT_EQ(refusal("POST", "/setup",
                      Json{{"shop_name", "S"},
                           {"admin_name", "A"},
                           {"admin_username", "a"},
                           {"admin_password", "12345"}})
                  .message,
              "The admin password field must be at least 6 characters.");
    // 512 characters, one over the maximum.
    EXPECT_EQ(refusal("POST", "/setup",
                      Json{{"shop_name", "S"},
                           {"admin_name", "A"},
                           {"admin_username", "a"},
                           {"admin_password", std::string(512, 'p')}})
                  .message,
              "The admin password field must not be greater than 511 characters.");
    // None of the three refusals may leave a tenant behind, or the setup below would be turned
    // away as a second one.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tenants"), 0);

    mwtest::FixedClock clock("2024-03-05 12:07:09");
    Json reply = call("POST", "/setup",
                      Json{{"shop_name", "  Corner Shop "},
                           {"admin_name", "Olive"},
                           {"admin_username", "owner"},
                           {"admin_password", "secret1"},
                           {"address", "1 High St"},
                           {"language", "ur"}});
    const std::string token = reply["token"];
    // The prefix "1|" and a secret of 40 characters make 42.
    EXPECT_EQ(token.substr(0, 2), "1|");
    EXPECT_EQ(token.size(), 42u);
    EXPECT_EQ(reply["user"], (Json{{"id", 1},
                                   {"tenant_id", 1},
                                   {"branch_id", 1},
                                   {"name", "Olive"},
                                   {"username", "owner"},
                                   {"role", "Owner"},
                                   {"permissions", {"*"}}}));

    Json tenant = db->find("tenants", 1);
    // The name was sent with spaces around it and is stored trimmed. The currency was not sent at
    // all, so the two values after it are the defaults.
    EXPECT_EQ(tenant["name"], "Corner Shop");
    EXPECT_EQ(tenant["currency_symbol"], "$");
    EXPECT_EQ(tenant["currency_code"], "USD");
    EXPECT_EQ(tenant["enabled_modules"], "[]");
    EXPECT_EQ(mw::toDouble(tenant["default_tax_rate"]), 0);
    EXPECT_EQ(tenant["created_at"], "2024-03-05 12:07:09");
    EXPECT_EQ(db->scalar("SELECT name FROM branches WHERE tenant_id = 1"), "Main Branch");
    EXPECT_EQ(db->scalar("SELECT address FROM branches WHERE tenant_id = 1"), "1 High St");
    // Permissions are kept as JSON text in the column, so the comparison is with the exact string,
    // quotes included, and not with a parsed list.
    EXPECT_EQ(db->select("SELECT name, permissions FROM roles ORDER BY id"),
              (Json{{{"name", "Owner"}, {"permissions", "[\"*\"]"}},
                    {{"name", "Cashier"}, {"permissions", "[\"pos.sell\",\"pos.return\"]"}}}));
    // The one starter unit, named in the language the shop is set up in.
    EXPECT_EQ(db->scalar("SELECT name FROM uoms"), "عدد");
    // Only the required fields and a language: no profile row holds the language.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM shop_profile"), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM app_settings"), 0);

    const std::string hash = db->scalar("SELECT password FROM users WHERE id = 1");
    // The prefix names bcrypt variant 2a at cost 10. Its 7 characters, 22 of salt and 31 of digest
    // give the 60 checked next.
    EXPECT_EQ(hash.substr(0, 7), "$2a$10$");
    EXPECT_EQ(hash.size(), 60u);
    Json tokenRow = db->selectOne("SELECT * FROM personal_access_tokens");
    EXPECT_EQ(tokenRow["tokenable_type"], "App\\Models\\User");
    // The number is the pinned clock as Unix time: 2024-03-05 12:07:09 UTC is 1709640429.
    EXPECT_EQ(tokenRow["name"], "client-1709640429");
    EXPECT_EQ(tokenRow["abilities"], "[\"*\"]");
    // Only a hash of the token is stored, so the token in the reply cannot be read back from the
    // table. The last of these checks drops the "1|" and makes sure the secret itself does not
    // appear in the column.
    EXPECT_EQ(tokenRow["token"], mw::tokenHash(token));
    EXPECT_EQ(tokenRow["token"].get<std::string>().size(), 64u);
    EXPECT_EQ(tokenRow["token"].get<std::string>().find(token.substr(2)), std::string::npos);

    EXPECT_EQ(call("GET", "/auth/me", {}, token)["username"], "owner");
    // A second setup is refused even with a valid body, and changes nothing.
    auto again = refusal("POST", "/setup",
                         Json{{"shop_name", "Other"},
                              {"admin_name", "B"},
                              {"admin_username", "b"},
                              {"admin_password", "secret2"}});
    EXPECT_EQ(again.status, 403);
    EXPECT_EQ(again.message, "This installation is already set up.");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM users"), 1);
}

// Follows one token from sign-in to sign-out, after the sign-ins that must fail. The password with
// a NUL in it is built with an explicit length of 9, because a plain C string would end at the NUL
// and become the correct "secret1".
TEST_F(AuthRoutes, SignInSignOutAndTokens) {
    setupShop();
    // A wrong password, a name in the wrong case and an unknown name must get identical replies,
    // so that the reply does not tell which part was wrong.
    for (auto [user, pass] : {std::pair{"owner", "wrong-pw"}, {"Owner", "secret1"}, {"nobody", "secret1"}}) {
        auto e = refusal("POST", "/auth/login", Json{{"username", user}, {"password", pass}});
        EXPECT_EQ(e.status, 422);
        EXPECT_EQ(e.message, "Invalid username or password.");
        EXPECT_EQ(e.errors, (Json{{"username", {"Invalid username or password."}}}));
    }
    // A NUL in the password never verifies (bcrypt would stop reading there).
    EXPECT_EQ(refusal("POST", "/auth/login",
                      Json{{"username", "owner"}, {"password", std::string("secret1\0x", 9)}})
                  .status,
              422);

    Json login = call("POST", "/auth/login", Json{{"username", "owner"}, {"password", "secret1"}});
    const std::string token = login["token"];
    // The secret after the bar is enough by itself. The reverse does not hold: the prefix with
    // nothing after the bar is refused.
    const std::string bare = token.substr(token.find('|') + 1);
    EXPECT_EQ(call("GET", "/auth/me", {}, bare)["id"], 1);
    EXPECT_EQ(refusal("GET", "/auth/me", {}, token.substr(0, token.find('|') + 1)).status, 401);

    Json user = call("GET", "/user", {}, token);
    // This route replies with the user's columns, so the secret ones have to be left out by name;
    // is_deleted comes out as a JSON boolean.
    EXPECT_FALSE(user.contains("password"));
    EXPECT_FALSE(user.contains("pin"));
    EXPECT_FALSE(user.contains("remember_token"));
    EXPECT_EQ(user["is_deleted"], false);

    // Signing out revokes the token itself, so every later use of it gives 401, a second sign-out
    // included.
    EXPECT_EQ(call("POST", "/auth/logout", {}, token), (Json{{"message", "Logged out."}}));
    for (auto path : {"/auth/me", "/user"}) {
        auto e = refusal("GET", path, {}, token);
        EXPECT_EQ(e.status, 401);
        EXPECT_EQ(e.message, "Unauthenticated.");
    }
    EXPECT_EQ(refusal("POST", "/auth/logout", {}, token).status, 401);
    EXPECT_EQ(refusal("GET", "/auth/me").status, 401);
}

TEST_F(AuthRoutes, UserWithoutRoleRowHasNoPermissions) {
    const std::string owner = setupShop();
    db->execute("PRAGMA foreign_keys = OFF");
    db->execute("UPDATE users SET role_id = 99 WHERE id = 1");
    Json me = call("GET", "/auth/me", {}, owner);
    // A missing role yields a null name and an empty list: the user stays signed in but is granted
    // nothing.
    EXPECT_TRUE(me["role"].is_null());
    EXPECT_EQ(me["permissions"], Json::array());
}

// A token stands for its user only while the user does: the whole users row is read with the
// token, and a user marked deleted or gone refuses the token as no token at all.
TEST_F(AuthRoutes, TokensOfDeletedOrRemovedUsersAreRefused) {
    const std::string owner = setupShop();
    const auto signedIn = mw::authenticateToken(*db, owner);
    // An assertion that stops the test, since the lines below dereference the result.
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->user, db->selectOne("SELECT * FROM users WHERE id = 1"));
    EXPECT_EQ(signedIn->roleName,
              db->scalar("SELECT name FROM roles WHERE id = ?", Json::array({signedIn->user["role_id"]})));
    EXPECT_FALSE(signedIn->permissions.empty());

    db->execute("UPDATE users SET is_deleted = 1 WHERE id = 1");
    EXPECT_FALSE(mw::authenticateToken(*db, owner));
    auto e = refusal("GET", "/auth/me", {}, owner);
    EXPECT_EQ(e.status, 401);
    EXPECT_EQ(e.message, "Unauthenticated.");
    // Clearing the mark makes the same token work again, which shows that the refusal did not
    // delete the token's row.
    db->execute("UPDATE users SET is_deleted = 0 WHERE id = 1");
    EXPECT_EQ(call("GET", "/auth/me", {}, owner)["id"], 1);

    db->execute("PRAGMA foreign_keys = OFF");
    // The token's row stays and its hash still matches, but user 99 does not exist.
    db->execute("UPDATE personal_access_tokens SET tokenable_id = 99");
    e = refusal("GET", "/auth/me", {}, owner);
    EXPECT_EQ(e.status, 401);
    EXPECT_EQ(e.message, "Unauthenticated.");
}

// A sign-in read for one request may serve the next only while nothing has been written since:
// a revoked token, a role's changed permissions or the shop's decimals take effect on the very
// next request, whether this connection wrote them or another one did.
TEST_F(AuthRoutes, EachRequestSeesTheSignInAsItStandsNow) {
    const std::string owner = setupShop();
    const std::string cashier = userWith(owner, "cash", Json::array({"users.manage"}));
    // One supplier has to exist, because balance below reads the first entry of the list.
    call("POST", "/suppliers", Json{{"name", "Acme"}}, owner);
    // A second connection to the same database file. Its writes do not pass through db, so
    // anything remembered between requests has to notice them some other way.
    auto other = mw::openShopDb(mw::databasePathOf(dir.str()), "");
    // The balance is zero throughout; what matters is how many decimals it is written with, which
    // shows the shop setting the request worked with: "0.00" by default, "0.000" for 3 and "0.0"
    // for 1.
    const auto balance = [&](const std::string& token) {
        return call("GET", "/suppliers", {}, token)["data"][0]["payable_balance"];
    };

    // Tokens taking turns each read their own user.
    for (int round = 0; round < 2; ++round) {
        // The second round meets whatever the first one left remembered, so a sign-in kept for the
        // wrong token would show up here.
        EXPECT_EQ(call("GET", "/auth/me", {}, owner)["username"], "owner");
        EXPECT_EQ(call("GET", "/auth/me", {}, cashier)["username"], "cash");
        EXPECT_EQ(balance(cashier), "0.00");
        EXPECT_EQ(call("GET", "/users", {}, cashier)["data"].size(), 2u);
    }

    // Another connection's writes.
    other->execute("INSERT INTO shop_profile (tenant_id, decimals) VALUES (1, 3)");
    EXPECT_EQ(balance(cashier), "0.000");
    other->execute(
        "UPDATE roles SET permissions = '[]' WHERE id = (SELECT role_id FROM users WHERE username = 'cash')");
    // The token is still valid, so this is 403 for the missing permission and not 401. The user
    // can still read their own sign-in, now with an empty list.
    EXPECT_EQ(refusal("GET", "/users", {}, cashier).status, 403);
    EXPECT_EQ(call("GET", "/auth/me", {}, cashier)["permissions"], Json::array());
    other->execute(
        "DELETE FROM personal_access_tokens WHERE tokenable_id = "
        "(SELECT id FROM users WHERE username = 'cash')");
    EXPECT_EQ(refusal("GET", "/auth/me", {}, cashier).status, 401);

    // This connection's own writes, one of them to nothing the sign-in reads.
    EXPECT_EQ(balance(owner), "0.000");
    db->execute("UPDATE suppliers SET name = 'Acme Ltd'");
    EXPECT_EQ(call("GET", "/auth/me", {}, owner)["username"], "owner");
    db->execute("UPDATE users SET username = 'boss' WHERE id = 1");
    EXPECT_EQ(call("GET", "/auth/me", {}, owner)["username"], "boss");
    db->execute("UPDATE shop_profile SET decimals = 1");
    EXPECT_EQ(balance(owner), "0.0");
    // Inside a transaction the caller holds open, its writes count before they are committed.
    EXPECT_EQ(call("GET", "/auth/me", {}, owner)["username"], "boss");
    // The rollback matters as much as the write: a sign-in read while "chief" was pending must not
    // outlive the transaction, so the name has to be "boss" again afterwards.
    db->execute("BEGIN");
    db->execute("UPDATE users SET username = 'chief' WHERE id = 1");
    EXPECT_EQ(call("GET", "/auth/me", {}, owner)["username"], "chief");
    db->execute("ROLLBACK");
    EXPECT_EQ(call("GET", "/auth/me", {}, owner)["username"], "boss");
    db->execute("UPDATE users SET is_deleted = 1 WHERE id = 1");
    EXPECT_EQ(refusal("GET", "/auth/me", {}, owner).status, 401);
}

// A refusal takes as long for a name nobody has (or a deactivated one) as for a wrong password,
// so sign-in cannot tell which names exist.
TEST_F(AuthRoutes, AnUnknownNameTakesAsLongAsAWrongPassword) {
    setupShop();
    // Takes the quickest of three tries, since other load on the machine can only make a try
    // slower.
    const auto fastest = [&](const std::string& username) {
        auto best = std::chrono::steady_clock::duration::max();
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            refusal("POST", "/auth/login", Json{{"username", username}, {"password", "wrong-pw"}});
            best = std::min(best, std::chrono::steady_clock::now() - start);
        }
        return best;
    };
    const auto known = fastest("owner");
    // Only a lower bound is checked, with room for noise: if a wrong password takes 60 ms, an
    // unknown name must take more than 30 ms.
    EXPECT_GT(fastest("nobody") * 2, known);
    db->execute("UPDATE users SET is_deleted = 1 WHERE username = 'owner'");
    EXPECT_GT(fastest("owner") * 2, known);
}

TEST(Passwords, HashesVerifyAcrossBcryptVariants) {
    const std::string h = mw::hashPassword("secret1");
    EXPECT_TRUE(mw::verifyPassword("secret1", h));
    EXPECT_FALSE(mw::verifyPassword("secret2", h));
    // Only the variant letter differs. Salt and digest stay as they were, so the password must
    // verify under all three prefixes.
    std::string b = h, y = h;
    b.replace(0, 4, "$2b$");
    y.replace(0, 4, "$2y$");
    EXPECT_TRUE(mw::verifyPassword("secret1", b));
    EXPECT_TRUE(mw::verifyPassword("secret1", y));
    // An empty, null or malformed stored hash counts as a password that does not match, not as an
    // error.
    EXPECT_FALSE(mw::verifyPassword("secret1", ""));
    EXPECT_FALSE(mw::verifyPassword("secret1", nullptr));
    EXPECT_FALSE(mw::verifyPassword("secret1", "not a hash"));
    EXPECT_NE(mw::hashPassword("secret1"), h);  // fresh salt each time
    // bcrypt reads 72 bytes: a long password's hash is the one of its first 72, in both
    // directions, and a hash made of the whole text by the library verifies.
    const std::string longOne = std::string(100, 'q') + "tail";
    // The text is 100 + 4 + 500 = 604 characters, far past what bcrypt reads. Its first 72 must
    // verify and its first 71 must not, which pins the cut exactly.
    const std::string hl = mw::hashPassword(longOne + std::string(500, 'z'));
    EXPECT_TRUE(mw::verifyPassword(longOne.substr(0, 72), hl));
    EXPECT_FALSE(mw::verifyPassword(longOne.substr(0, 71), hl));
    // crypt_r works in storage the caller provides, zeroed before first use, and its result points
    // into it, hence the copy into a string. Cost 04 is the lowest bcrypt takes and keeps this
    // quick.
    crypt_data data{};
    const std::string whole(crypt_r(longOne.c_str(), "$2a$04$abcdefghijklmnopqrstuu", &data));
    EXPECT_TRUE(mw::verifyPassword(longOne, whole));
    // The country code matches in lower case too, and a country without a rounding step, or a null
    // one, gives 0.
    EXPECT_DOUBLE_EQ(mw::cashRoundingFor("ch"), 0.05);
    EXPECT_DOUBLE_EQ(mw::cashRoundingFor("HU"), 5.0);
    EXPECT_DOUBLE_EQ(mw::cashRoundingFor("US"), 0);
    EXPECT_DOUBLE_EQ(mw::cashRoundingFor(nullptr), 0);
}
