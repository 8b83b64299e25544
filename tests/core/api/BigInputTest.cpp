// Inputs far larger than a shop's own: each is answered at once, with a refusal or with no match,
// instead of holding the window's thread or failing inside SQLite.
#include "core/api/input/Input.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using mw::Json;

namespace {

// A map of n keys built without the library's search for each key it adds.
Json mapOfKeys(std::size_t n) {
    Json map = Json::object();
    // Appends straight to the container under the JSON object, which leaves keeping the keys
    // unique to the caller; "k0", "k1" and so on never repeat.
    auto& entries = map.get_ref<Json::object_t&>();
    entries.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        entries.emplace_back("k" + std::to_string(i), 1);
    return map;
}

// A list of n copies of item, filled in one go.
Json listOf(std::size_t n, const Json& item) {
    Json list = Json::array();
    list.get_ref<Json::array_t&>().assign(n, item);
    return list;
}

class BigInput : public mwtest::ShopFixture {
  protected:
    struct Answer {
        int status = 200;
        std::string message;
        Json reply;
        std::chrono::steady_clock::duration took{};
    };
    // Sends a request as the owner and turns each outcome into a value, so a table of cases can
    // compare them alike. A reply leaves the status at 200, an ApiError brings its own status,
    // message and field errors, and any other exception counts as 500. The time is taken in all of
    // these cases.
    Answer answer(const std::string& method, const std::string& path, const Json& body) {
        Answer a;
        const auto started = std::chrono::steady_clock::now();
        try {
            a.reply = asOwner(method, path, body);
        } catch (const mw::ApiError& e) {
            a.status = e.status;
            a.message = e.message;
            a.reply = e.errors;
        } catch (const std::exception& e) {
            a.status = 500;
            a.message = e.what();
        }
        a.took = std::chrono::steady_clock::now() - started;
        return a;
    }
};

TEST_F(BigInput, EachIsAnsweredAtOnce) {
    // SQLite by default refuses a LIKE pattern of more than 50,000 bytes, and this is one longer.
    // The audit case gets there by escaping: 25,001 percent signs become 50,002 characters.
    const std::string longText(50'001, 'a');
    struct Case {
        const char* what;
        std::string method, path;
        Json body;
        int status;
        std::string message;
    };
    // Most cases break one bound on a list or a map. The nested one breaks none of those: 10,000
    // lines with 100 modifiers each stay within both list limits, yet hold a million values
    // against the 200,000 allowed. The last case has exactly 10,000 permissions, so it passes the
    // size check and each entry fails by itself, one named and 9,999 counted.
    const Case cases[] = {
        {"a sale of 100,000 lines", "POST", "/sales",
         Json{{"lines", listOf(100'000, Json{{"product_variant_id", 1}, {"quantity", 1}})},
              {"payments", Json::array({Json{{"method", "cash"}, {"amount", 1}}})}},
         422, "The lines field must not have more than 10000 items."},
        {"a role of 100,000 permissions", "POST", "/roles",
         Json{{"name", "Big"}, {"permissions", listOf(100'000, "pos.sell")}}, 422,
         "The permissions field must not have more than 10000 items."},
        {"a body of 50,000 keys", "POST", "/customers", mapOfKeys(50'000), 422,
         "The request body must not have more than 1000 keys."},
        {"a map of 50,000 keys inside a body", "PUT", "/app-settings", Json{{"values", mapOfKeys(50'000)}},
         422, "The values field must not have more than 1000 keys."},
        {"lists within their bound holding a million values", "POST", "/sales",
         Json{{"lines", listOf(10'000, Json{{"modifier_ids", listOf(100, 1)}})}}, 422,
         "The request body must not hold more than 200000 values."},
        {"a customer search longer than any pattern", "GET", "/customers?search=" + longText, Json::object(),
         200, ""},
        {"a till's customer search", "GET", "/pos/customers?search=" + longText, Json::object(), 200, ""},
        {"an invoice number", "GET", "/sales?invoice_number=" + longText, Json::object(), 200, ""},
        {"an audit action, escaped to twice its length", "GET", "/audit?action=" + std::string(25'001, '%'),
         Json::object(), 200, ""},
        {"10,000 wrong permissions", "POST", "/roles",
         Json{{"name", "Wrong"}, {"permissions", listOf(10'000, "no.such")}}, 422,
         "The selected permissions.0 is invalid. (and 9999 more errors)"},
    };
    // With a customer in the table, an empty search result means that nothing matched, not that
    // there was nothing to search.
    asOwner("POST", "/customers", Json{{"name", "Ada"}});
    for (const auto& c : cases) {
        const Answer a = answer(c.method, c.path, c.body);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.message;
        EXPECT_EQ(a.message, c.message) << c.what;
        if (c.status == 200) {
            // A search has to reply with an empty data list; a reply that is not an object is
            // compared as null and fails.
            EXPECT_EQ(a.reply.is_object() ? a.reply["data"] : Json(), Json::array()) << c.what;
        }
        // Generous for a loaded machine: before these bounds the slowest took minutes.
        EXPECT_LT(a.took, std::chrono::seconds(2) * mwtest::kSanitizedSlowdown) << c.what;
    }
}

TEST_F(BigInput, ARefusedBodyNamesTheFieldAndOnlyTheFirstFailuresAreKept) {
    // The inner list is one item over the limit, and the error names it by its path through the
    // body, with the list index as a step of its own.
    const Json nested{{"lines", Json::array({Json{{"modifier_ids", listOf(10'001, 1)}}})}};
    const auto refusal = mw::refusedBody(nested);
    // Stops the test when nothing was refused, since the result is dereferenced below.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->status, 422);
    EXPECT_EQ(
        refusal->errors,
        (Json{{"lines.0.modifier_ids", Json::array({"The lines.0.modifier_ids field must not have more than "
                                                    "10000 items."})}}));
    // Bounds are kept, not reached: the largest body they allow passes.
    EXPECT_FALSE(mw::refusedBody(Json{{"lines", listOf(10'000, 1)}, {"map", mapOfKeys(1'000)}}));

    const Answer wrong =
        answer("POST", "/roles", Json{{"name", "Wrong"}, {"permissions", listOf(500, "no.such")}});
    // The count and the kept errors differ on purpose: all 500 failures are counted, 1 + 499, but
    // only the first 100 are listed, so permissions.99 is the last entry.
    EXPECT_EQ(wrong.message, "The selected permissions.0 is invalid. (and 499 more errors)");
    EXPECT_EQ(wrong.reply.size(), 100u);
    EXPECT_EQ(wrong.reply["permissions.99"], Json::array({"The selected permissions.99 is invalid."}));
}

}  // namespace
