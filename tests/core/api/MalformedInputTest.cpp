// Every registered route gets malformed bodies and odd path values; each answer must be a
// success or a refusal (ApiError), never another error and never a crash.
#include "core/db/Db.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using mw::Json;

namespace {

const char* kFields[] = {"name", "username", "password", "role_id", "permissions", "pin", "discount_percent",
                         "shop_name", "admin_name", "admin_username", "admin_password", "country_code",
                         "business_profile", "language", "address", "lines", "quantity", "id", "value", "key",
                         "entries", "email", "price", "is_active", "code", "type", "amount", "note"};

Json randomValue(std::mt19937& rng, int depth) {
    switch (std::uniform_int_distribution<int>(0, 13)(rng)) {
        case 0: return nullptr;
        case 1: return std::uniform_int_distribution<int>(-5, 5)(rng);
        case 2: return 1e308 * 10;  // inf
        case 3: return std::numeric_limits<double>::quiet_NaN();
        case 4: return "nan";
        case 5: return "1e999";
        case 6: return std::string(100000, 'a') + "@b.c";
        case 7: return std::string("\0x\xff\xfe", 4);
        case 8: return "  ";
        case 9: return true;
        case 10: return -9223372036854775807LL - 1;
        case 11: {
            Json list = Json::array();
            if (depth < 3) {
                for (int i = 0; i < 3; ++i) list.push_back(randomValue(rng, depth + 1));
            }
            return list;
        }
        case 12: {
            Json map = Json::object();
            if (depth < 3) map[kFields[rng() % std::size(kFields)]] = randomValue(rng, depth + 1);
            return map;
        }
        default: {
            // Deep nesting.
            Json deep = Json::array();
            for (int i = 0; i < 200; ++i) deep = Json::array({deep});
            return deep;
        }
    }
}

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

}  // namespace

class MalformedInput : public mwtest::ApiFixture {};

TEST_F(MalformedInput, EveryRouteAnswersSuccessOrRefusal) {
    const std::string owner = setupShop();
    std::mt19937 rng(20261215);
    const char* pathValues[] = {"1", "999999", "abc", "-1", "%00", "1.5", "%E2%82%AC"};
    int calls = 0;
    for (const auto& route : api->routeTable().routes()) {
        if (route.path == "/auth/logout") continue;  // would end the owner's session for the rest
        for (int round = 0; round < 12; ++round) {
            Json body = Json::object();
            const int fields = std::uniform_int_distribution<int>(0, 5)(rng);
            for (int f = 0; f < fields; ++f) body[kFields[rng() % std::size(kFields)]] = randomValue(rng, 0);
            const std::string path = fillParams(route.path, pathValues[round % std::size(pathValues)]);
            try {
                call(route.method, path, body, owner);
            } catch (const mw::ApiError&) {
                // A refusal is a fine answer.
            } catch (const std::exception& e) {
                ADD_FAILURE() << route.method << " " << path << " with " << body.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 300)
                              << " raised: " << e.what();
            }
            ++calls;
        }
    }
    EXPECT_GT(calls, 0);
    // The owner can still sign in: nothing the noise did locked the shop.
    EXPECT_NO_THROW(call("POST", "/auth/login", Json{{"username", "owner"}, {"password", "secret1"}}));
}
