/*
 * Sends owner requests to the product extras and serial number endpoints and compares both the
 * JSON answer and the rows left behind. Each fixture first lets the base prepare the shop, then
 * adds a Phone product for its tests to act on. Extras are written through the endpoint itself, so
 * merging and validation run on the way in. Serials are inserted straight into the table, and
 * requests only look them up or mark them returned. Tests that read the warranty hold a fixed
 * clock, since the answer depends on the current time.
 */
#include "PricingFixture.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

class ProductExtras : public mwtest::PricingFixture {
  protected:
    // The base SetUp has to come first, because item and the vendor insert use the database and
    // the tenant id.
    void SetUp() override {
        PricingFixture::SetUp();
        phone = item("Phone");
        vendor = db->insert("vendors", Json{{"tenant_id", tenant}, {"name", "Acme"}});
    }
    // Product 0 stands for the phone from SetUp. The result is the data part of the answer, which
    // carries all three extras after the merge, including those the body left out.
    Json put(const Json& body, std::int64_t product = 0) {
        return asOwner("PUT", "/products/" + std::to_string(product ? product : phone.product) + "/extras",
                       body)["data"];
    }
    Item phone{};
    std::int64_t vendor = 0;
};

class SerialNumbers : public mwtest::PricingFixture {
  protected:
    void SetUp() override {
        PricingFixture::SetUp();
        phone = item("Phone");
        customer = db->insert("customers", Json{{"tenant_id", tenant}, {"name", "Cara Customer"}});
        // The sale supplies the invoice number that a lookup shows. Its cashier is found by
        // username.
        sale = db->insert("sales",
                          Json{{"tenant_id", tenant},
                               {"branch_id", branch},
                               {"cashier_id", db->scalar("SELECT id FROM users WHERE username = 'owner'")},
                               {"invoice_number", "INV-000042"},
                               {"sale_date", "2025-01-15 10:00:00"}});
    }
    // The row belongs to the phone even when another tenant is given, so tenant_id on the serial
    // alone makes it foreign. The sale and customer default to JSON null, and status is left to
    // the column default, which a later test reads as "sold".
    std::int64_t serial(const std::string& text, const Json& warrantyUntil, std::int64_t ofTenant = 0,
                        const Json& saleId = Json(), const Json& customerId = Json()) {
        return db->insert("serial_numbers", Json{{"tenant_id", ofTenant ? ofTenant : tenant},
                                                 {"product_id", phone.product},
                                                 {"variant_id", phone.variant},
                                                 {"serial", text},
                                                 {"sale_id", saleId},
                                                 {"customer_id", customerId},
                                                 {"sold_at", "2025-01-15 10:00:00"},
                                                 {"warranty_until", warrantyUntil}});
    }
    Item phone{};
    std::int64_t customer = 0, sale = 0;
};

TEST_F(ProductExtras, MergeKeyByKey) {
    // The first save makes the row; the index lists it under the product id as text.
    EXPECT_EQ(put(Json{{"track_serial", true}, {"warranty_months", 24}, {"vendor_id", vendor}}),
              (Json{{"track_serial", true}, {"warranty_months", 24}, {"vendor_id", vendor}}));
    EXPECT_EQ(asOwner("GET", "/product-extras")["data"],
              (Json{{std::to_string(phone.product),
                     Json{{"track_serial", true}, {"warranty_months", 24}, {"vendor_id", vendor}}}}));

    // Keys left out keep what is stored.
    EXPECT_EQ(put(Json{{"warranty_months", 12}}),
              (Json{{"track_serial", true}, {"warranty_months", 12}, {"vendor_id", vendor}}));
    // An empty body is accepted and answers the stored values, so 12 months and the vendor
    // survive.
    EXPECT_EQ(put(Json::object()),
              (Json{{"track_serial", true}, {"warranty_months", 12}, {"vendor_id", vendor}}));
    // Null clears.
    EXPECT_EQ(put(Json{{"vendor_id", nullptr}, {"warranty_months", nullptr}}),
              (Json{{"track_serial", true}, {"warranty_months", 0}, {"vendor_id", nullptr}}));
    // Clearing a boolean gives false, not null, just as cleared months give 0; only the vendor
    // becomes null.
    EXPECT_EQ(put(Json{{"track_serial", nullptr}})["track_serial"], false);
    // Five saves of the phone have run by now, so a save that inserted instead of updating would
    // show here.
    EXPECT_EQ(count("SELECT COUNT(*) FROM product_extra"), 1);

    // A product without a row reads as nothing set.
    const auto cable = item("Cable");
    // The vendor id goes in as text and comes back as a number.
    EXPECT_EQ(put(Json{{"vendor_id", std::to_string(vendor)}}, cable.product),
              (Json{{"track_serial", false}, {"warranty_months", 0}, {"vendor_id", vendor}}));
    // Deleted products are listed and may be saved.
    const auto old = item("Old", 0, Json{{"is_deleted", 1}});
    put(Json{{"warranty_months", 6}}, old.product);
    // The three entries are the phone, the cable and the deleted product.
    EXPECT_EQ(asOwner("GET", "/product-extras")["data"].size(), 3u);
}

TEST_F(ProductExtras, TrackSerialReadsEveryBooleanFormAsWhatItSays) {
    const struct {
        Json sent;
        bool on;
    } cases[] = {{"1", true},  {1, true},  {true, true},   {"true", true},
                 {"0", false}, {0, false}, {false, false}, {"false", false}};
    for (const auto& c : cases) {
        // The opposite value is stored first, so a save that ignored the sent form would leave the
        // wrong flag and fail. For "0" the row starts at true and must end at false.
        put(Json{{"track_serial", !c.on}});
        EXPECT_EQ(put(Json{{"track_serial", c.sent}})["track_serial"], c.on) << c.sent.dump();
        // The answer holds a boolean but the column holds 1 or 0, so both are checked.
        EXPECT_EQ(db->scalar("SELECT track_serial FROM product_extra WHERE product_id = ?",
                             Json::array({phone.product})),
                  c.on ? 1 : 0)
            << c.sent.dump();
    }
}

TEST_F(ProductExtras, RefusalsWriteNothing) {
    // This is the one row that must survive unchanged. Some bodies below pair a bad field with a
    // valid track_serial of false, which would turn the stored 1 into 0 if keys were written
    // before the whole body was checked.
    put(Json{{"track_serial", true}, {"warranty_months", 12}, {"vendor_id", vendor}});
    const auto theirVendor = db->insert("vendors", Json{{"tenant_id", otherTenant}, {"name", "Theirs"}});
    // A vendor of this shop that is marked deleted is refused with the same message as a foreign
    // or missing one.
    const auto deletedVendor =
        db->insert("vendors", Json{{"tenant_id", tenant}, {"name", "Gone"}, {"is_deleted", 1}});
    const auto theirs = item("Theirs", otherTenant);
    const std::string path = "/products/" + std::to_string(phone.product) + "/extras";
    const struct {
        std::string path;
        Json body;
        int status;
        const char* message;
    } cases[] = {
        {path, Json{{"warranty_months", 121}, {"track_serial", false}}, 422,
         "The warranty months field must not be greater than 120."},
        {path, Json{{"warranty_months", -1}}, 422, "The warranty months field must be at least 0."},
        {path, Json{{"warranty_months", 1.5}}, 422, "The warranty months field must be an integer."},
        {path, Json{{"track_serial", "yes"}}, 422, "The track serial field must be true or false."},
        {path, Json{{"vendor_id", theirVendor}, {"track_serial", false}}, 422, "Unknown vendor."},
        {path, Json{{"vendor_id", deletedVendor}}, 422, "Unknown vendor."},
        {path, Json{{"vendor_id", 99999}}, 422, "Unknown vendor."},
        {"/products/" + std::to_string(theirs.product) + "/extras", Json{{"warranty_months", 1}}, 404,
         "No such product."},
        {"/products/nope/extras", Json::object(), 404, "No such product."},
    };
    for (const auto& c : cases) {
        const auto e = refusedForOwner("PUT", c.path, c.body);
        EXPECT_EQ(e.status, c.status) << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.body.dump();
    }
    // Comparing the whole table catches a changed column as well as a stray row for the other
    // shop's product.
    EXPECT_EQ(db->select("SELECT * FROM product_extra"), (Json::array({Json{{"product_id", phone.product},
                                                                            {"track_serial", 1},
                                                                            {"warranty_months", 12},
                                                                            {"vendor_id", vendor}}})));
    // Another shop's extras never show.
    db->insert("product_extra", Json{{"product_id", theirs.product}, {"track_serial", 1}});
    EXPECT_EQ(asOwner("GET", "/product-extras")["data"].size(), 1u);
}

TEST_F(SerialNumbers, LookUpShowsSaleCustomerAndWarranty) {
    // The clock starts one second before the day the warranty ends, and the steps below move it
    // across that limit.
    mwtest::FixedClock clock("2030-01-14 23:59:59");
    serial("SN-1", "2030-01-15 00:00:00", 0, sale, customer);
    EXPECT_EQ(asOwner("GET", "/serials/SN-1")["data"], (Json{{"serial", "SN-1"},
                                                             {"product", "Phone"},
                                                             {"invoice", "INV-000042"},
                                                             {"customer", "Cara Customer"},
                                                             {"sold_at", "2025-01-15 10:00:00"},
                                                             {"status", "sold"},
                                                             {"warranty_until", "2030-01-15"},
                                                             {"in_warranty", true}}));
    // The end moment itself is still covered: equal times give true, and one second later gives
    // false. The answer shows only the date, though the stored time takes part in the comparison.
    clock.set("2030-01-15 00:00:00");
    EXPECT_EQ(asOwner("GET", "/serials/SN-1")["data"]["in_warranty"], true);
    clock.set("2030-01-15 00:00:01");
    EXPECT_EQ(asOwner("GET", "/serials/SN-1")["data"]["in_warranty"], false);

    // A serial with no sale, customer or warranty is still found. Its missing parts are null, and
    // a null warranty counts as not covered.
    serial("SN-2", nullptr);
    const Json none = asOwner("GET", "/serials/SN-2")["data"];
    EXPECT_TRUE(none["warranty_until"].is_null());
    EXPECT_TRUE(none["invoice"].is_null());
    EXPECT_TRUE(none["customer"].is_null());
    EXPECT_EQ(none["in_warranty"], false);

    // Blanks around the serial in the path are dropped.
    EXPECT_EQ(asOwner("GET", "/serials/%20SN-2%20")["data"]["serial"], "SN-2");
}

TEST_F(SerialNumbers, ReturnMarksTheSerialEveryTime) {
    // The date lies well inside a warranty that runs to 2030, so in_warranty can only be false
    // below because the serial was returned.
    mwtest::FixedClock clock("2026-01-01 00:00:00");
    const auto id = serial("SN-9", "2030-01-15 00:00:00", 0, sale, customer);
    // The second round repeats the request on a serial already returned. It must succeed with the
    // same answer and add its own audit row, which makes two.
    for (int i = 0; i < 2; ++i) {
        const Json r = asOwner("POST", "/serials/SN-9/return")["data"];
        EXPECT_EQ(r["status"], "returned");
        EXPECT_EQ(r["in_warranty"], false);
        EXPECT_EQ(r["invoice"], "INV-000042");
    }
    EXPECT_EQ(asOwner("GET", "/serials/SN-9")["data"]["status"], "returned");
    const Json audits =
        db->select("SELECT entity_type, entity_id, meta FROM audit_logs WHERE action = 'serial.returned'");
    ASSERT_EQ(audits.size(), 2u);
    // The audit points at the id of the serial row, not the sale. Its meta is compared as raw
    // text, so a change in spacing would fail here.
    EXPECT_EQ(audits[0],
              (Json{{"entity_type", "serial"}, {"entity_id", id}, {"meta", "{\"serial\":\"SN-9\"}"}}));
}

TEST_F(SerialNumbers, SerialsNoSaleOfTheShopHoldsAreNotFound) {
    serial("THEIRS", nullptr, otherTenant);
    // The only stored serial belongs to the other shop. THEIRS fails on the tenant, sn-1 matches
    // nothing, and the encoded blank has no text left once trimmed. All three get the same answer,
    // so the other shop's serial is not revealed.
    for (const std::string path : {"/serials/THEIRS", "/serials/sn-1", "/serials/%20"}) {
        for (const char* method : {"GET", "POST"}) {
            // The method is wrapped in a std::string because comparing two char pointers would
            // compare addresses, not text.
            const auto e = refusedForOwner(method, std::string(method) == "GET" ? path : path + "/return");
            EXPECT_EQ(e.status, 404) << method << " " << path;
            EXPECT_EQ(e.message, "No sale with that serial number.") << method << " " << path;
        }
    }
    // No WHERE is needed while the table holds a single row. It shows that the refused return left
    // the other shop's serial as it was.
    EXPECT_EQ(db->scalar("SELECT status FROM serial_numbers"), "sold");
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_logs WHERE action = 'serial.returned'"), 0);
}

}  // namespace
