/*
 * Calls the /tax-classes routes as the shop's owner and checks the replies together with the rows
 * and audit entries they leave in the database. Products refer to a rate by its code instead of
 * its id, so much of what is checked is how a code is derived from the name, kept unique, kept
 * through a rename and freed by a delete. Rows of the second shop are inserted directly, because
 * the owner's calls act for the own shop.
 */
#include "PricingFixture.h"

#include "backend/catalog/pricing/TaxClassController.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

class TaxRates : public mwtest::PricingFixture {
  protected:
    Json addRate(const std::string& name, double rate) {
        return asOwner("POST", "/tax-classes", Json{{"name", name}, {"rate", rate}})["data"];
    }
};

TEST(TaxCodes, AreMadeFromTheName) {
    // A run of characters other than letters and digits becomes one underscore, and none stay at
    // either end, so "V.A.T." gives v_a_t. Nothing left gives "tax". The cut to 30 characters
    // comes after that trimming, which is why the long name's code still ends in an underscore.
    const struct {
        // The capital Ü is spelled as its two UTF-8 bytes, and the literal is split after them
        // because the b and e that follow are hex digits and would extend the escape.
        const char* name;
        const char* code;
    } cases[] = {
        {"VAT 15%", "vat_15"},
        {"\xC3\x9C"
         "ber-Steuer",
         "ber_steuer"},
        {"V.A.T.", "v_a_t"},
        {"%%", "tax"},
        {"", "tax"},
        {"Sales  Tax -- reduced", "sales_tax_reduced"},
        {"A very long tax rate name for the shop", "a_very_long_tax_rate_name_for_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mw::taxCodeFromName(c.name), c.code) << c.name;
}

TEST_F(TaxRates, CodesStayUniqueAmongLiveRates) {
    const Json vat = addRate("VAT", 15);
    EXPECT_EQ(vat["code"], "vat");
    EXPECT_EQ(vat["rate"], 15.0);
    EXPECT_EQ(addRate("vat", 5)["code"], "vat_2");
    EXPECT_EQ(addRate("V.A.T", 0)["code"], "v_a_t");
    // "Vat!" reduces to vat as well; vat and vat_2 are both taken by live rates, so the suffix
    // moves on to 3.
    EXPECT_EQ(addRate("Vat!", 1)["code"], "vat_3");

    asOwner("DELETE", "/tax-classes/" + vat["id"].dump());
    // The deleted rate no longer holds its code, and the bare code is tried before any suffix,
    // although vat_2 and vat_3 are still live.
    EXPECT_EQ(addRate("Vat", 12)["code"], "vat");

    // A long base keeps its 30 characters and takes the suffix after them.
    const std::string longName = "A very long tax rate name for the shop";
    addRate(longName, 1);
    // The double underscore is the one that ends the cut base followed by the one of the suffix
    // "_2", 32 characters in all.
    EXPECT_EQ(addRate(longName, 2)["code"], "a_very_long_tax_rate_name_for__2");
}

TEST_F(TaxRates, ListIsHighestRateFirstThenByName) {
    addRate("Zero", 0);
    addRate("Beta", 10);
    addRate("Alpha", 10);
    // Sent with spaces around the name to show that it is stored trimmed.
    addRate("  Standard  ", 17.5);
    const Json list = asOwner("GET", "/tax-classes")["data"];
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]["name"], "Standard");
    EXPECT_EQ(list[0]["rate"], 17.5);
    // Alpha and Beta share the rate 10, so the name decides, against the order they were made in.
    EXPECT_EQ(list[1]["name"], "Alpha");
    EXPECT_EQ(list[2]["name"], "Beta");
    EXPECT_EQ(list[3]["name"], "Zero");
    EXPECT_EQ(list[0].size(), 4u);  // id, code, name, rate
}

TEST_F(TaxRates, RenameKeepsTheCodeAndIsAudited) {
    const Json rate = addRate("VAT", 15);
    const auto p = item("Kettle", 0, Json{{"tax_class", "vat"}});
    const Json updated = asOwner("PUT", "/tax-classes/" + rate["id"].dump(),
                                 Json{{"name", "Value added tax"}, {"rate", "16.5"}})["data"];
    EXPECT_EQ(updated["code"], "vat");
    EXPECT_EQ(updated["name"], "Value added tax");
    EXPECT_EQ(updated["rate"], 16.5);
    // The product holds the code as text, so a rename that changed the code would leave it
    // pointing at nothing.
    EXPECT_EQ(db->scalar("SELECT tax_class FROM products WHERE id = ?", Json::array({p.product})), "vat");
    const Json audit = db->selectOne("SELECT * FROM audit_logs WHERE action = 'tax_class.update'");
    ASSERT_TRUE(audit.is_object());
    EXPECT_EQ(audit["entity_type"], "tax_class");
    EXPECT_EQ(audit["entity_id"], rate["id"]);
    EXPECT_EQ(mw::decodeJson(audit["meta"].get<std::string>()), (Json{{"rate", 16.5}}));
    // Making the rate wrote no audit entry; the one row is the update's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_logs WHERE action LIKE 'tax_class%'"), 1);
}

TEST_F(TaxRates, DeleteIsRefusedWhileLiveProductsUseTheRate) {
    const Json rate = addRate("VAT", 15);
    item("One", 0, Json{{"tax_class", "vat"}});
    item("Two", 0, Json{{"tax_class", "vat"}});
    item("Gone", 0, Json{{"tax_class", "vat"}, {"is_deleted", 1}});
    item("Theirs", otherTenant, Json{{"tax_class", "vat"}});
    const std::string path = "/tax-classes/" + rate["id"].dump();
    // Of the four products with this code, the deleted one and the other shop's are left out,
    // which gives the 2 in the message.
    const auto e = refusedForOwner("DELETE", path);
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "This tax rate is used by 2 product(s). Change those first.");
    EXPECT_EQ(count("SELECT is_deleted FROM tax_classes WHERE id = ?", Json::array({rate["id"]})), 0);

    db->execute("UPDATE products SET is_deleted = 1 WHERE tenant_id = ?", Json::array({tenant}));
    EXPECT_EQ(asOwner("DELETE", path)["message"], "Tax rate deleted.");
    EXPECT_TRUE(asOwner("GET", "/tax-classes")["data"].empty());
    // Gone for the routes too.
    EXPECT_EQ(refusedForOwner("PUT", path, Json{{"name", "x"}, {"rate", 1}}).message, "No such tax rate.");
}

TEST_F(TaxRates, RefusalsWriteNothing) {
    // The one rate in the table belongs to the other shop, so the final count of 1 shows that no
    // refused POST inserted a row.
    const auto theirs =
        db->insert("tax_classes", Json{{"tenant_id", otherTenant}, {"code", "vat"}, {"name", "VAT"}});
    const struct {
        const char* method;
        std::string path;
        Json body;
        int status;
        const char* message;
    } cases[] = {
        {"POST", "/tax-classes", Json{{"name", "Big"}, {"rate", 100.5}}, 422,
         "The rate field must not be greater than 100."},
        {"POST", "/tax-classes", Json{{"name", "Neg"}, {"rate", -1}}, 422,
         "The rate field must be at least 0."},
        {"POST", "/tax-classes", Json{{"name", "NaN"}, {"rate", "nan"}}, 422,
         "The rate field must be a number."},
        {"POST", "/tax-classes", Json{{"rate", 5}}, 422, "The name field is required."},
        {"POST", "/tax-classes", Json{{"name", std::string(61, 'a')}, {"rate", 5}}, 422,
         "The name field must not be greater than 60 characters."},
        {"PUT", "/tax-classes/" + std::to_string(theirs), Json{{"name", "Mine"}, {"rate", 5}}, 404,
         "No such tax rate."},
        {"DELETE", "/tax-classes/" + std::to_string(theirs), Json::object(), 404, "No such tax rate."},
        {"PUT", "/tax-classes/999", Json{{"name", "Mine"}, {"rate", 5}}, 404, "No such tax rate."},
        {"DELETE", "/tax-classes/abc", Json::object(), 404, "No such tax rate."},
    };
    for (const auto& c : cases) {
        const auto e = refusedForOwner(c.method, c.path, c.body);
        EXPECT_EQ(e.status, c.status) << c.method << " " << c.path;
        EXPECT_EQ(e.message, c.message) << c.method << " " << c.path;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM tax_classes"), 1);
    EXPECT_EQ(db->scalar("SELECT name FROM tax_classes WHERE id = ?", Json::array({theirs})), "VAT");
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_logs WHERE action LIKE 'tax_class%'"), 0);
}

}  // namespace
