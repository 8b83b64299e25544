// Every registered route gets malformed bodies and odd path values; each answer must be a
// success or a refusal (ApiError), never another error and never a crash.
#include "core/db/Db.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

using mw::Json;

namespace {

// Keys the random bodies draw from, at the top level and inside nested maps. They mix the fields
// of many routes, so one body can carry a field that a route reads beside others it has no use
// for. The draws depend on the length of the list, so adding or removing a key changes the bodies
// that the fixed seed gives.
const char* kFields[] = {"name",
                         "username",
                         "password",
                         "role_id",
                         "permissions",
                         "pin",
                         "discount_percent",
                         "shop_name",
                         "admin_name",
                         "admin_username",
                         "admin_password",
                         "country_code",
                         "business_profile",
                         "language",
                         "address",
                         "lines",
                         "quantity",
                         "id",
                         "value",
                         "key",
                         "entries",
                         "email",
                         "price",
                         "is_active",
                         "code",
                         "type",
                         "amount",
                         "note",
                         "product_variant_id",
                         "quantity_delta",
                         "reason",
                         "cost_price",
                         "sale_price",
                         "supplier_id",
                         "category_id",
                         "uom_id",
                         "vendor_id",
                         "opening_balance",
                         "credit_limit",
                         "quantity_ordered",
                         "unit_cost",
                         "rate",
                         "reorder_level",
                         "wholesale_price",
                         "expense_date",
                         "category",
                         "group_ids",
                         "price_delta"};

// Draws one of 20 kinds of value; a list or map calls back here with depth + 1. Containers at
// depth 3 stay empty, which ends the recursion: a list drawn at depth 0 holds three values, each
// of which may be a list of three, and so on for three levels. The number 13 has no label of its
// own and lands in the default.
Json randomValue(std::mt19937& rng, int depth) {
    switch (std::uniform_int_distribution<int>(0, 19)(rng)) {
        case 0:
            return nullptr;
        case 1:
            return std::uniform_int_distribution<int>(-5, 5)(rng);
        case 2:
            return 1e308 * 10;  // inf
        case 3:
            return std::numeric_limits<double>::quiet_NaN();
        case 4:
            return "nan";
        case 5:
            // Text with the form of a number, but beyond the range of a double, so a reader that
            // only checks the form would let infinity in.
            return "1e999";
        case 6:
            return std::string(100000, 'a') + "@b.c";
        case 7:
            // The length is given because the text starts with a zero byte: built from the pointer
            // alone, the string would be empty. The last two of its four bytes are not valid
            // UTF-8.
            return std::string("\0x\xff\xfe", 4);
        case 8:
            return "  ";
        case 9:
            return true;
        case 10:
            // The smallest 64-bit integer. It is written as a subtraction because
            // 9223372036854775808 does not fit a long long, and the minus sign would only be
            // applied after the literal is read.
            return -9223372036854775807LL - 1;
        // Finite numbers no amount, quantity or id can be.
        case 14:
            return 1e308;
        case 15:
            return -1e308;
        case 16:
            return 1e20;
        case 17:
            return "1e20";
        case 18:
            // 2^53 + 1, the first whole number a double cannot hold: converted, it becomes
            // 9007199254740992.
            return 9007199254740993LL;
        case 19:
            return 1;  // a real id or a small amount, so that later checks are reached
        case 11: {
            Json list = Json::array();
            if (depth < 3) {
                for (int i = 0; i < 3; ++i)
                    list.push_back(randomValue(rng, depth + 1));
            }
            return list;
        }
        case 12: {
            Json map = Json::object();
            if (depth < 3)
                map[kFields[rng() % std::size(kFields)]] = randomValue(rng, depth + 1);
            return map;
        }
        default: {
            // Deep nesting.
            Json deep = Json::array();
            // Each turn wraps the list so far in a new list of one element, so 200 turns around
            // the empty start give 201 nested lists.
            for (int i = 0; i < 200; ++i)
                deep = Json::array({deep});
            return deep;
        }
    }
}

// Copies the path with the value in place of each braced part: "/a/{id}/b" with "-1" becomes
// "/a/-1/b". The index jumps to the closing brace and the loop's own step moves past it, so each
// '{' in a route path needs its '}'. The value goes in as it stands, so "%00" is sent still
// encoded.
std::string fillParams(const std::string& path, const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '{') {
            i = path.find('}', i);
            out += value;
        } else {
            out += path[i];
        }
    }
    return out;
}

// "table.column" of every column holding a number beyond a trillion (or infinite) in some row.
std::vector<std::string> columnsBeyondTheBound(mw::Db& db) {
    std::vector<std::string> out;
    // The tables and columns are read from the database's own catalogue, so a new one is covered
    // without a change here. Names starting with sqlite_ belong to SQLite itself.
    for (const Json& table :
         db.select("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) {
        const std::string name = table["name"].get<std::string>();
        for (const Json& column : db.select("SELECT name FROM pragma_table_info(?)", Json::array({name}))) {
            // SQL cannot bind a column or table name in these places, so the names are put into
            // the text in double quotes, which also lets a name that is an SQL keyword work.
            const std::string col = "\"" + column["name"].get<std::string>() + "\"";
            // The typeof test leaves texts and NULL out, so only values stored as numbers are
            // judged. The rest works for both signs and for infinity: 1e12 passes, while 1e12 + 1
            // and -1e20 are counted.
            const Json bad = db.scalar("SELECT COUNT(*) FROM \"" + name + "\" WHERE typeof(" + col +
                                       ") IN ('integer', 'real') AND NOT (abs(" + col + ") <= 1e12)");
            if (bad != 0)
                out.push_back(name + "." + column["name"].get<std::string>());
        }
    }
    return out;
}

}  // namespace

class MalformedInput : public mwtest::ApiFixture {};

TEST_F(MalformedInput, EveryRouteAnswersSuccessOrRefusal) {
    const std::string owner = setupShop();
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced. A new
    // route shifts the draws of the routes after it.
    std::mt19937 rng(20261215);
    // One small id, one large id, and then values that are no id at all: letters, a negative, an
    // encoded zero byte, a fraction and an encoded euro sign.
    const char* pathValues[] = {"1", "999999", "abc", "-1", "%00", "1.5", "%E2%82%AC"};
    int calls = 0;
    for (const auto& route : api->routeTable().routes()) {
        if (route.path == "/auth/logout")
            continue;  // would end the owner's session for the rest
        for (int round = 0; round < 12; ++round) {
            Json body = Json::object();
            // Up to five draws. A key drawn twice keeps its last value, so the body may hold fewer
            // fields, and zero draws send an empty object, which tries the checks for missing
            // fields.
            const int fields = std::uniform_int_distribution<int>(0, 5)(rng);
            for (int f = 0; f < fields; ++f)
                body[kFields[rng() % std::size(kFields)]] = randomValue(rng, 0);
            // Seven values over twelve rounds: rounds 0 to 6 use each value once, and rounds 7 to
            // 11 use the first five again.
            const std::string path = fillParams(route.path, pathValues[round % std::size(pathValues)]);
            try {
                call(route.method, path, body, owner);
            } catch (const mw::ApiError&) {
                // A refusal is a fine answer.
            } catch (const std::exception& e) {
                // A strict dump throws on bytes that are not UTF-8, which the noise does produce,
                // so they are replaced. The cut at 300 keeps the text of 100000 letters out of the
                // report.
                ADD_FAILURE() << route.method << " " << path << " with "
                              << body.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 300)
                              << " raised: " << e.what();
            }
            ++calls;
        }
    }
    // With an empty route table the loop would check nothing and still pass; this line makes that
    // a failure.
    EXPECT_GT(calls, 0);
    // Nothing the noise wrote holds a number no amount, quantity or id may hold.
    EXPECT_EQ(columnsBeyondTheBound(*db), std::vector<std::string>());
    // The owner can still sign in: nothing the noise did locked the shop.
    EXPECT_NO_THROW(call("POST", "/auth/login", Json{{"username", "owner"}, {"password", "secret1"}}));
}

// Every route gets a body that would pass its other checks (real ids, sound texts), with one
// number at a time made one that no amount, quantity or id can be: each answer is a success or
// a refusal, and nothing stored holds such a number.
TEST_F(MalformedInput, HugeNumbersAndIdsAreRefusedOnEveryRoute) {
    const std::string owner = setupShop();
    // The base body needs ids of rows that exist, so they are made in the order they depend on
    // each other: the product gives the variant, supplier and variant give the order, and the
    // order gives the line.
    const auto id = [](const Json& reply) { return reply["data"]["id"].get<std::int64_t>(); };
    const auto product =
        call("POST", "/products", Json{{"name", "Tea"}, {"cost_price", 1}, {"sale_price", 2}}, owner);
    const std::int64_t variant = product["data"]["variants"][0]["id"].get<std::int64_t>();
    const std::int64_t supplier = id(call("POST", "/suppliers", Json{{"name", "Acme"}}, owner));
    const Json order = call(
        "POST", "/purchase-orders",
        Json{{"supplier_id", supplier},
             {"lines", Json::array({Json{
                           {"product_variant_id", variant}, {"quantity_ordered", 5}, {"unit_cost", 1}}})}},
        owner);
    const Json line = order["data"]["lines"][0]["id"];
    const Json role = db->scalar("SELECT role_id FROM users WHERE username = 'owner'");
    // One body for all routes, with the fields of many of them together and small numbers
    // throughout. The loops below copy it and spoil one number per call.
    const Json base{{"name", "Name"},
                    {"username", "someone"},
                    {"password", "secret12"},
                    {"role_id", role},
                    {"reason", "count"},
                    {"kind", "percent"},
                    {"scope", "all"},
                    {"category", "Rent"},
                    {"expense_date", "2025-03-10"},
                    {"product_variant_id", variant},
                    {"supplier_id", supplier},
                    {"quantity_delta", 1},
                    {"amount", 1},
                    {"value", 1},
                    {"rate", 1},
                    {"cost_price", 1},
                    {"sale_price", 2},
                    {"opening_balance", 1},
                    {"lines", Json::array({Json{{"product_variant_id", variant},
                                                {"line_id", line},
                                                {"quantity", 1},
                                                {"quantity_ordered", 1},
                                                {"unit_cost", 1}}})}};
    // Besides the extreme values there is 1e12 + 1, just one above the bound that
    // columnsBeyondTheBound uses, so a limit set only a little too high is noticed as well.
    const Json huge[] = {1e308, -1e308, 1e20, "1e20", 9007199254740993LL, 1e12 + 1};
    std::vector<std::string> numberKeys;
    for (auto it = base.begin(); it != base.end(); ++it) {
        // Taking the keys from base means that a number added there is tried too. The numbers
        // inside "lines" are not found this way, as the value there is a list.
        if (it.value().is_number())
            numberKeys.push_back(it.key());
    }
    // Records a failure and goes on, so one route that raises another error does not hide the
    // routes after it.
    const auto attempt = [&](const mw::Route& route, const Json& body) {
        try {
            call(route.method, fillParams(route.path, "1"), body, owner);
        } catch (const mw::ApiError&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << route.method << " " << route.path << " with " << body.dump()
                          << " raised: " << e.what();
        }
    };
    for (const auto& route : api->routeTable().routes()) {
        if (route.path == "/auth/logout" || route.path.find("restore") != std::string::npos)
            continue;
        for (const Json& value : huge) {
            for (const std::string& key : numberKeys) {
                // A new copy for each call keeps the other numbers sound, so a route cannot refuse
                // because of a value left over from the call before.
                Json body = base;
                body[key] = value;
                attempt(route, body);
            }
            // The numbers of the single order line, named by hand. For each route, every huge
            // value makes one call per entry of numberKeys and then five more here.
            for (const char* key :
                 {"line_id", "quantity", "quantity_ordered", "unit_cost", "product_variant_id"}) {
                Json body = base;
                body["lines"][0][key] = value;
                attempt(route, body);
            }
        }
    }
    // Sums of numbers that are each allowed are held to the same bound: with a trillion on
    // hand, one more would take the stock beyond it.
    const auto adjust = [&](double delta) {
        call("POST", "/stock/adjust",
             Json{{"product_variant_id", variant}, {"quantity_delta", delta}, {"reason", "count"}}, owner);
    };
    // The calls above may have moved the stock, so the step is worked out from what is on hand
    // now: with 7 on hand it is 999999999993, and the stock ends at exactly 1e12. The bound itself
    // is allowed, so this call stands outside the try and a refusal would fail the test.
    adjust(1e12 - db->scalar("SELECT quantity_on_hand FROM stock_levels WHERE product_variant_id = ?",
                             Json::array({variant}))
                      .get<double>());
    try {
        adjust(1);
        ADD_FAILURE() << "a stock of two trillion was stored";
    } catch (const mw::ApiError& e) {
        // A step of 1 is fine by itself; what is refused is the sum, 1000000000001.
        EXPECT_EQ(e.status, 422);
        EXPECT_EQ(e.message, "The stock on hand must not be greater than 1000000000000.");
    }
    EXPECT_EQ(columnsBeyondTheBound(*db), std::vector<std::string>());
}

// One-line texts (names, user names, codes, barcodes, reasons) refuse control characters with the
// field's sentence and keep tabs and every script; refusals that repeat typed text cut it short.
TEST_F(MalformedInput, OneLineTextsRefuseControlCharacters) {
    const std::string owner = setupShop();
    const auto cashierRole = db->scalar("SELECT id FROM roles WHERE name = 'Cashier'");
    call("POST", "/shifts/open", Json{{"opening_float", 0}}, owner);
    // The key names the field to spoil and the entry to look up in the refusal's errors; field is
    // the word used in the message. Each body is sound as written, so a refusal comes from the
    // added characters.
    struct Route {
        const char* method;
        const char* path;
        Json body;
        const char* key;
        const char* field;
    };
    const std::vector<Route> routes{
        {"POST", "/users",
         Json{{"name", "Sam"}, {"username", "sam"}, {"password", "secret1"}, {"role_id", cashierRole}},
         "name", "name"},
        {"POST", "/users",
         Json{{"name", "Sam"}, {"username", "sam"}, {"password", "secret1"}, {"role_id", cashierRole}},
         "username", "username"},
        {"POST", "/roles", Json{{"name", "Floor"}, {"permissions", {"pos.sell"}}}, "name", "name"},
        {"POST", "/customers", Json{{"name", "Ayesha"}}, "name", "name"},
        {"POST", "/suppliers", Json{{"name", "Wholesale"}}, "name", "name"},
        {"POST", "/products",
         Json{{"name", "Tea"}, {"barcode", "4006381333931"}, {"cost_price", 1}, {"sale_price", 2}}, "name",
         "name"},
        {"POST", "/products",
         Json{{"name", "Tea"}, {"barcode", "4006381333931"}, {"cost_price", 1}, {"sale_price", 2}}, "barcode",
         "barcode"},
        {"POST", "/gift-cards", Json{{"amount", 10}, {"paid_by", "card"}, {"code", "GIFT-0001"}}, "code",
         "code"},
        {"POST", "/shifts/cash-movement", Json{{"type", "in"}, {"amount", 5}, {"reason", "Float top-up"}},
         "reason", "reason"},
    };
    // The first text gives its length because it holds a zero byte. "\x7f" and "B" are separate
    // literals because a hex escape takes in every hex digit that follows, and B is one.
    const std::string controls[] = {std::string("A\0B", 3),
                                    "A\nB",
                                    "A\rB",
                                    "A\x1b[2JB",
                                    "A\x7f"
                                    "B",
                                    "A\x01"};
    for (const Route& r : routes) {
        SCOPED_TRACE(std::string(r.path) + " " + r.key);
        for (const std::string& bad : controls) {
            Json body = r.body;
            // The bad text is added to a valid one, "Sam" becoming "SamA\nB", so the field is
            // neither missing nor empty when it is refused.
            body[r.key] = body[r.key].get<std::string>() + bad;
            const auto e = refusal(r.method, r.path, body, owner);
            EXPECT_EQ(e.status, 422);
            // The list must hold this one sentence, so a second complaint about the same field
            // fails too.
            EXPECT_EQ(e.errors[r.key],
                      (Json{std::string("The ") + r.field + " field must not contain control characters."}));
        }
    }
    // A tab and every script stay.
    const std::string urdu = "\u0686\u0627\u0626\u06d2\tTea \u0995\u09be \u091a\u093e\u092f";
    // The name mixes Arabic, Bengali and Devanagari letters with a tab, and must come back
    // unchanged.
    EXPECT_EQ(call("POST", "/customers", Json{{"name", urdu}}, owner)["data"]["name"], urdu);

    // A refusal that repeats what was typed shows no more than its first 60 characters.
    const auto e = refusal("GET", "/" + std::string(300, 'x'));
    // The slash counts as one of the 60 characters, so 59 of the 300 letters are left, followed by
    // the ellipsis.
    EXPECT_EQ(e.message, "The route api/" + std::string(59, 'x') + "\u2026 could not be found.");
}
