/*
 * Tests the product catalogue through its API: products with their variants and stock, categories,
 * units, suppliers and the product search. Name and category sit on the product, while barcode,
 * SKU, unit and prices sit on its variant and the quantities in a stock row per branch, so one
 * request can touch three tables. The tests reach into the database for states they do not make
 * through the API, such as stock amounts and the rows of a second shop. Refusals are followed by a
 * look at the tables to show that nothing was written.
 */
#include "CatalogFixture.h"

#include "core/values/Numbers.h"

#include <gtest/gtest.h>

using mw::Json;

class CatalogProducts : public mwtest::CatalogFixture {};

TEST_F(CatalogProducts, ProductIsCreatedListedChangedAndDeletedSoftly) {
    // The clock stands still so that the timestamps in the reply can be compared exactly.
    mwtest::FixedClock clock("2024-05-01 09:30:00");
    const auto drinks = asOwner("POST", "/categories", Json{{"name", "Drinks"}})["data"]["id"];
    const Json created = makeProduct("Cola", Json{{"category_id", drinks},
                                                  {"barcode", "5000112"},
                                                  {"sku", "COLA-1"},
                                                  {"uom_id", "1"},
                                                  {"cost_price", "0.5"},
                                                  {"sale_price", 1.25}});
    // The create answers the restricted product row, then its variants.
    std::vector<std::string> keys;
    // The keys are collected in the order of the reply, so a missing, added or moved key fails the
    // comparison.
    for (auto it = created.begin(); it != created.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "tenant_id", "category_id", "name", "created_at",
                                              "updated_at", "variants"}));
    EXPECT_EQ(created["created_at"], "2024-05-01T09:30:00.000000Z");
    ASSERT_EQ(created["variants"].size(), 1u);
    const Json& v = created["variants"][0];
    EXPECT_EQ(v["barcode"], "5000112");
    EXPECT_EQ(v["sku"], "COLA-1");
    EXPECT_EQ(v["uom_id"], 1);
    // Prices may be sent as text or as numbers, but come back as text with two decimals: "0.5"
    // becomes "0.50". The unit id goes the other way, sent as "1" and answered as the number 1.
    EXPECT_EQ(v["cost_price"], "0.50");
    EXPECT_EQ(v["sale_price"], "1.25");
    EXPECT_EQ(v["is_deleted"], false);
    // Creating a product also adds a stock row for its variant in the owner's branch, with zero
    // quantity and zero reorder level.
    EXPECT_EQ(db->select("SELECT branch_id, quantity_on_hand, reorder_level FROM stock_levels"),
              (Json{{{"branch_id", 1}, {"quantity_on_hand", 0}, {"reorder_level", 0}}}));

    // No WHERE is needed, as the product above has the one stock row in the table.
    db->execute("UPDATE stock_levels SET quantity_on_hand = 7.25, reorder_level = 3");
    Json listed = asOwner("GET", "/products")["data"];
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["name"], "Cola");
    EXPECT_EQ(listed[0]["category"]["name"], "Drinks");
    EXPECT_EQ(listed[0]["variants"][0]["uom"]["name"], "Piece");
    EXPECT_EQ(listed[0]["variants"][0]["sale_price"], "1.25");
    // The quantities are given once on the product, summed over its variants, and not on the
    // variants themselves.
    EXPECT_FALSE(listed[0]["variants"][0].contains("quantity_on_hand"));
    EXPECT_EQ(listed[0]["stock_on_hand"], 7.25);
    EXPECT_EQ(listed[0]["reorder_level"], 3.0);

    // A change without category_id, barcode or uom_id clears them.
    const std::string path = "/products/" + std::to_string(created["id"].get<int>());
    Json changed = asOwner(
        "PUT", path,
        Json{{"name", "Cola Zero"}, {"sku", "COLA-0"}, {"cost_price", 0.6}, {"sale_price", "1.40"}})["data"];
    EXPECT_EQ(changed["name"], "Cola Zero");
    EXPECT_TRUE(changed["category_id"].is_null());
    EXPECT_TRUE(changed.contains("tax_class"));  // the whole row
    EXPECT_TRUE(changed["variants"][0]["barcode"].is_null());
    EXPECT_TRUE(changed["variants"][0]["uom_id"].is_null());
    EXPECT_EQ(changed["variants"][0]["sale_price"], "1.40");

    // Saving its own barcode again passes the barcode check.
    asOwner("PUT", path,
            Json{{"name", "Cola Zero"}, {"barcode", "5000113"}, {"cost_price", 0.6}, {"sale_price", 1}});
    // The save before this one set the barcode, so this one finds it in the table on the product's
    // own variant, and the check must not take that for a clash.
    EXPECT_NO_THROW(
        asOwner("PUT", path,
                Json{{"name", "Cola Zero"}, {"barcode", "5000113"}, {"cost_price", 0.6}, {"sale_price", 1}}));

    // The row stays in the table with is_deleted set, so a second delete still finds it and gives
    // the same answer as the first.
    EXPECT_EQ(asOwner("DELETE", path), (Json{{"message", "Product deleted."}}));
    EXPECT_EQ(asOwner("DELETE", path), (Json{{"message", "Product deleted."}}));
    EXPECT_EQ(asOwner("GET", "/products")["data"], Json::array());
    EXPECT_EQ(db->scalar("SELECT is_deleted FROM products"), 1);
    // Its barcode is free for another product at once.
    EXPECT_TRUE(db->scalar("SELECT barcode FROM product_variants").is_null());
    EXPECT_EQ(makeProduct("Cola Classic", Json{{"barcode", "5000113"}})["variants"][0]["barcode"], "5000113");
}

TEST_F(CatalogProducts, SnapshotSumsRoundedBranchStockAndSortsByBytes) {
    const Json zebra = makeProduct("Zebra");
    const Json apple = makeProduct("apple");
    const Json mango = makeProduct("Mango");
    // Rounded per variant before summing: 2.0005 shows as 2.001.
    db->execute("UPDATE stock_levels SET quantity_on_hand = 2.0005 WHERE product_variant_id = ?",
                Json::array({variantOf(zebra)}));
    // A second variant of apple with two stock rows that sum with float noise.
    db->execute(
        "UPDATE stock_levels SET quantity_on_hand = 0.1, reorder_level = 0.1 WHERE product_variant_id = ?",
        Json::array({variantOf(apple)}));
    // The second variant is inserted directly, together with its own stock row, to give the
    // product two amounts to sum.
    const auto second = db->insert("product_variants", Json{{"product_id", apple["id"]}, {"sku", "APL-2"}});
    db->insert("stock_levels", Json{{"branch_id", 1},
                                    {"product_variant_id", second},
                                    {"quantity_on_hand", 0.2},
                                    {"reorder_level", 0.2}});
    // Mango's stock row belongs to another branch of the shop only.
    const auto branch2 = db->insert("branches", Json{{"tenant_id", 1}, {"name", "Second"}});
    // This moves Mango's stock row instead of adding one, so the caller's branch has no row left
    // for it and the list must show 0 and not 9.
    db->execute("UPDATE stock_levels SET branch_id = ?, quantity_on_hand = 9 WHERE product_variant_id = ?",
                Json::array({branch2, variantOf(mango)}));

    Json listed = asOwner("GET", "/products")["data"];
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0]["name"], "Mango");  // upper case sorts before lower case
    EXPECT_EQ(listed[1]["name"], "Zebra");
    EXPECT_EQ(listed[2]["name"], "apple");
    EXPECT_EQ(listed[0]["stock_on_hand"], 0.0);
    EXPECT_EQ(listed[1]["stock_on_hand"], 2.001);
    // In floating point 0.1 + 0.2 is 0.30000000000000004, so the sum has to be rounded as well as
    // the single amounts for this to equal 0.3.
    EXPECT_EQ(listed[2]["stock_on_hand"], 0.3);
    EXPECT_EQ(listed[2]["reorder_level"], 0.3);
    ASSERT_EQ(listed[2]["variants"].size(), 2u);
    // Variants are listed in the order they were added, so the inserted one is second.
    EXPECT_EQ(listed[2]["variants"][1]["sku"], "APL-2");
    EXPECT_TRUE(listed[2]["variants"][1]["uom"].is_null());
    EXPECT_TRUE(listed[2]["category"].is_null());

    // A caller without a branch sees no stock, and a product made by one gets no stock row.
    const std::string clerk = userWith(owner, "clerk", Json{"catalog.manage"});
    // The user is made first and loses the branch afterwards in the database; the token taken
    // before the change is still used for the calls below.
    db->execute("UPDATE users SET branch_id = NULL WHERE username = 'clerk'");
    const Json seen = call("GET", "/products", {}, clerk);
    for (const Json& p : seen["data"])
        EXPECT_EQ(p["stock_on_hand"], 0.0);
    // Counted just before the clerk's POST, so an extra stock row could only come from that
    // request.
    const auto before = count("stock_levels");
    call("POST", "/products", Json{{"name", "No branch"}, {"cost_price", 1}, {"sale_price", 1}}, clerk);
    EXPECT_EQ(count("stock_levels"), before);
}

TEST_F(CatalogProducts, DeletedCategoryAndUnitStayInsideTheirProducts) {
    const auto cat = asOwner("POST", "/categories", Json{{"name", "Old"}})["data"]["id"].get<int>();
    const auto unit = asOwner("POST", "/uoms", Json{{"name", "Box"}})["data"]["id"].get<int>();
    makeProduct("Crate", Json{{"category_id", cat}, {"uom_id", unit}});
    // A product still uses this category, and the delete goes through all the same.
    EXPECT_EQ(asOwner("DELETE", "/categories/" + std::to_string(cat)),
              (Json{{"message", "Category deleted."}}));
    EXPECT_EQ(asOwner("DELETE", "/categories/" + std::to_string(cat)),
              (Json{{"message", "Category deleted."}}));
    EXPECT_EQ(asOwner("DELETE", "/uoms/" + std::to_string(unit)), (Json{{"message", "Unit deleted."}}));

    EXPECT_EQ(asOwner("GET", "/categories")["data"], Json::array());
    ASSERT_EQ(asOwner("GET", "/uoms")["data"].size(), 1u);  // the shop's "Piece"
    const Json product = asOwner("GET", "/products")["data"][0];
    // The product keeps its category_id, and the category inside it is read whether deleted or
    // not. Filtering out deleted rows there would leave the product with no category name.
    EXPECT_EQ(product["category"]["name"], "Old");
    EXPECT_EQ(product["category"]["is_deleted"], true);
    EXPECT_EQ(product["variants"][0]["uom"]["name"], "Box");
    // A deleted category of the shop may still be chosen; it is the shop's own row.
    EXPECT_NO_THROW(makeProduct("Crate 2", Json{{"category_id", cat}}));
}

TEST_F(CatalogProducts, BarcodeIsUniqueOverEveryShopAndVariant) {
    // Gives the other shop a variant with barcode 777, so that the first refusal below comes from
    // a product this shop cannot see in its own list.
    otherShop("777");
    const Json mine = makeProduct("Mine", Json{{"barcode", "123"}});
    // Taken after Mine was made, so the later comparison with products + 1 allows for Other and
    // nothing else.
    const auto products = count("products");
    EXPECT_EQ(refusedForOwner("POST", "/products",
                              Json{{"name", "X"}, {"barcode", "777"}, {"cost_price", 1}, {"sale_price", 1}})
                  .message,
              "That barcode is already used by another product.");
    const Json other = makeProduct("Other");
    const auto e =
        refusedForOwner("PUT", "/products/" + std::to_string(other["id"].get<int>()),
                        Json{{"name", "Other"}, {"barcode", "123"}, {"cost_price", 1}, {"sale_price", 1}});
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "That barcode is already used by another product.");
    EXPECT_EQ(count("products"), products + 1);
    // Other was made without a barcode and must still have none, so the check has to run before
    // the variant is written.
    EXPECT_TRUE(
        db->scalar("SELECT barcode FROM product_variants WHERE product_id = ?", Json::array({other["id"]}))
            .is_null());
}

TEST_F(CatalogProducts, BadInputIsRefusedWithItsMessageAndNothingWritten) {
    const auto theirs = otherShop();
    const Json existing = makeProduct("Existing");
    const std::string existingPath = "/products/" + std::to_string(existing["id"].get<int>());
    struct Case {
        Json patch;
        std::string message;
    };
    // Another shop's category or unit gets the same message as an id that does not exist. The text
    // 1e999 is too large for a double and is refused as not being a number. The long texts are one
    // character past their limits, 256 for 255 and 101 for 100.
    const Case cases[] = {
        {{{"category_id", 999}}, "The selected category id is invalid."},
        {{{"category_id", theirs.category}}, "The selected category id is invalid."},
        {{{"uom_id", 999}}, "The selected uom id is invalid."},
        {{{"uom_id", std::to_string(theirs.uom)}}, "The selected uom id is invalid."},
        {{{"category_id", "abc"}}, "The category id field must be an integer."},
        {{{"cost_price", "nan"}}, "The cost price field must be a number."},
        {{{"sale_price", "1e999"}}, "The sale price field must be a number."},
        {{{"sale_price", -1}}, "The sale price field must be at least 0."},
        {{{"name", nullptr}}, "The name field is required."},
        {{{"name", std::string(256, 'n')}}, "The name field must not be greater than 255 characters."},
        {{{"barcode", std::string(101, '1')}}, "The barcode field must not be greater than 100 characters."},
    };
    const auto products = count("products");
    const auto variants = count("product_variants");
    for (const auto& c : cases) {
        Json body{{"name", "New"}, {"cost_price", 1}, {"sale_price", 2}};
        // The patch is laid over a body that is valid by itself, so each case has one wrong field
        // and the message can have one cause.
        body.update(c.patch);
        for (const char* method : {"POST", "PUT"}) {
            // The second letter tells the methods apart: the O of POST picks the list path, while
            // PUT needs the path of the existing product.
            const auto e = refusedForOwner(method, method[1] == 'O' ? "/products" : existingPath, body);
            EXPECT_EQ(e.status, 422) << body.dump();
            EXPECT_EQ(e.message, c.message) << method << " " << body.dump();
        }
    }
    EXPECT_EQ(count("products"), products);
    EXPECT_EQ(count("product_variants"), variants);
    // The counts above would catch a product added by POST; this catches a PUT that saved its
    // changes in spite of the refusal, as most bodies carry the name "New".
    EXPECT_EQ(db->scalar("SELECT name FROM products WHERE id = ?", Json::array({existing["id"]})),
              "Existing");
}

TEST_F(CatalogProducts, PathIdsThatNameNoRowOrAnotherShopsRow) {
    const auto theirs = otherShop();
    const Json product{{"name", "P"}, {"cost_price", 1}, {"sale_price", 1}};
    const Json named{{"name", "N"}};
    struct Case {
        std::string method, base, model;
        std::int64_t foreign;
        Json body;
    };
    // Each route is paired with the model name that its 404 message quotes and with a row of the
    // other shop that does exist.
    const Case cases[] = {
        {"PUT", "/products/", "Product", theirs.product, product},
        {"DELETE", "/products/", "Product", theirs.product, Json::object()},
        {"PUT", "/categories/", "Category", theirs.category, named},
        {"DELETE", "/categories/", "Category", theirs.category, Json::object()},
        {"PUT", "/uoms/", "Uom", theirs.uom, named},
        {"DELETE", "/uoms/", "Uom", theirs.uom, Json::object()},
        {"PUT", "/suppliers/", "Supplier", theirs.supplier, named},
        {"DELETE", "/suppliers/", "Supplier", theirs.supplier, Json::object()},
    };
    for (const auto& c : cases) {
        auto e = refusedForOwner(c.method, c.base + "999", c.body);
        EXPECT_EQ(e.status, 404);
        EXPECT_EQ(e.message, "No query results for model [App\\Models\\" + c.model + "] 999");
        e = refusedForOwner(c.method, c.base + "abc", c.body);
        // A path id that is not a number is read as -1, which matches no row, so it ends in the
        // same 404 with -1 in the message.
        EXPECT_EQ(e.message, "No query results for model [App\\Models\\" + c.model + "] -1");
        e = refusedForOwner(c.method, c.base + std::to_string(c.foreign), c.body);
        // A row that exists but belongs to another shop gives a 403 with an empty message. This
        // differs from the ids in a request body, where a foreign id is answered like a missing
        // one.
        EXPECT_EQ(e.status, 403) << c.method << " " << c.base;
        EXPECT_EQ(e.message, "");
    }
    // Nothing of the other shop changed.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM products WHERE is_deleted = 0"), 1);
    // The other shop's category is the only one here, so a sum of 0 means it was not deleted; in
    // the same way its supplier is the only row the next query can return.
    EXPECT_EQ(db->scalar("SELECT SUM(is_deleted) FROM categories"), 0);
    EXPECT_EQ(db->scalar("SELECT name FROM suppliers"), "Their supplier");
}

TEST_F(CatalogProducts, CategoriesUnitsAndSuppliers) {
    mwtest::FixedClock clock("2024-05-01 09:30:00");
    const Json cat = asOwner("POST", "/categories", Json{{"name", "  Snacks "}})["data"];
    // The name is stored trimmed. The reply to a creation has no is_deleted, while the listed row
    // further down does.
    EXPECT_EQ(cat, (Json{{"id", cat["id"]},
                         {"tenant_id", 1},
                         {"name", "Snacks"},
                         {"created_at", "2024-05-01T09:30:00.000000Z"},
                         {"updated_at", "2024-05-01T09:30:00.000000Z"}}));
    asOwner("POST", "/categories", Json{{"name", "Bakery"}});
    Json list = asOwner("GET", "/categories")["data"];
    ASSERT_EQ(list.size(), 2u);
    // Made after Snacks but listed first, as the list is sorted by name.
    EXPECT_EQ(list[0]["name"], "Bakery");
    EXPECT_EQ(list[0]["is_deleted"], false);
    // Without this step the rename would fall on the same second as the creation, and a changed
    // updated_at could not be told from an unchanged one.
    clock.advanceSeconds(60);
    const Json renamed =
        asOwner("PUT", "/categories/" + std::to_string(cat["id"].get<int>()), Json{{"name", "Chips"}});
    EXPECT_EQ(renamed["data"]["name"], "Chips");
    EXPECT_EQ(renamed["data"]["updated_at"], "2024-05-01T09:31:00.000000Z");
    // An empty name counts as missing, so the message is the one for a required field.
    EXPECT_EQ(refusedForOwner("POST", "/uoms", Json{{"name", ""}}).message, "The name field is required.");
    EXPECT_EQ(asOwner("POST", "/uoms", Json{{"name", "Kg"}})["data"]["name"], "Kg");

    // A new supplier answers only what was sent plus its own keys.
    const Json s = asOwner("POST", "/suppliers",
                           Json{{"name", "Acme"}, {"email", "sales@acme.test"}, {"phone", "555"}})["data"];
    std::vector<std::string> keys;
    for (auto it = s.begin(); it != s.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "tenant_id", "name", "email", "phone", "created_at",
                                              "updated_at"}));
    EXPECT_EQ(
        refusedForOwner("POST", "/suppliers", Json{{"name", "Bad"}, {"email", "not-an-address"}}).message,
        "The email field must be a valid email address.");
    const std::string path = "/suppliers/" + std::to_string(s["id"].get<int>());
    // Keys left out keep their values; a key sent empty clears.
    Json updated = asOwner("PUT", path, Json{{"name", "Acme Ltd"}, {"phone", ""}})["data"];
    EXPECT_EQ(updated["name"], "Acme Ltd");
    // The email was left out of the body and is kept, while the phone was sent empty and becomes
    // null. A product's PUT is different: there a barcode or unit left out is cleared.
    EXPECT_EQ(updated["email"], "sales@acme.test");
    EXPECT_TRUE(updated["phone"].is_null());
    // A change answers the whole row, so columns that the reply to the creation left out, such as
    // this balance, appear here, with money as text.
    EXPECT_EQ(updated["payable_balance"], "0.00");
    EXPECT_EQ(asOwner("DELETE", path), (Json{{"message", "Supplier deleted."}}));
    EXPECT_EQ(asOwner("GET", "/suppliers")["data"], Json::array());
}

TEST_F(CatalogProducts, SearchFindsByNameSkuOrBarcodeWithinTheLimit) {
    const Json tea = makeProduct("Green Tea Bags", Json{{"sku", "TEA-25"}, {"barcode", "8901234500017"}});
    makeProduct("Black tea loose", Json{{"sku", "LOOSE-1"}});
    makeProduct("Coffee", Json{{"barcode", "5000000000099"}});
    makeProduct("Sugar");  // no code at all
    // The deleted product and the foreign barcode TEA-FOREIGN both contain the search word, so
    // either would show up in the results if its filter were missing.
    const Json old = makeProduct("Old tea", Json{{"sku", "OLD-1"}});
    asOwner("DELETE", "/products/" + std::to_string(old["id"].get<int>()));
    const OtherShop other = otherShop("TEA-FOREIGN");
    // Returns the names in the order of the reply, so the comparisons below check the sorting as
    // well as the matches.
    const auto names = [&](const std::string& query) {
        std::vector<std::string> out;
        const Json reply = asOwner("GET", "/products?" + query);
        for (const Json& p : reply["data"])
            out.push_back(p["name"].get<std::string>());
        return out;
    };
    using Names = std::vector<std::string>;
    // The name in any case, the SKU, the barcode; deleted and foreign products never; by name.
    EXPECT_EQ(names("search=tea"), (Names{"Black tea loose", "Green Tea Bags"}));
    EXPECT_EQ(names("search=TEA-2"), (Names{"Green Tea Bags"}));
    // The match may lie anywhere in the code: 45000 is in the middle of 8901234500017, just as
    // TEA-2 is the start of the SKU TEA-25.
    EXPECT_EQ(names("search=45000"), (Names{"Green Tea Bags"}));
    // The limit is applied after sorting by name; two products match, and the first by name is
    // kept.
    EXPECT_EQ(names("search=tea&limit=1"), (Names{"Black tea loose"}));
    EXPECT_EQ(names("limit=2"), (Names{"Black tea loose", "Coffee"}));
    // Sugar has neither SKU nor barcode, so it is left out; one of the two is enough, as Coffee
    // has just a barcode.
    EXPECT_EQ(names("coded=1"), (Names{"Black tea loose", "Coffee", "Green Tea Bags"}));
    EXPECT_EQ(names("variant_ids=" + std::to_string(variantOf(tea))), (Names{"Green Tea Bags"}));
    // Another shop's variant id gives an empty list and no error.
    EXPECT_EQ(names("variant_ids=" + std::to_string(other.variant)), Names{});
    // A found row reads exactly as the catalogue's row of the same product.
    const Json whole = asOwner("GET", "/products")["data"];
    const Json found = asOwner("GET", "/products?search=Green")["data"];
    ASSERT_EQ(found.size(), 1u);
    // By name the catalogue reads Black tea loose, Coffee, Green Tea Bags, Sugar, which puts the
    // product found at index 2.
    EXPECT_EQ(found[0], whole[2]);
    // A limit of 0 or 201 is refused and not moved into range, and one bad entry in variant_ids
    // refuses the whole request instead of being skipped.
    for (const char* bad : {"limit=0", "limit=201", "limit=ten", "variant_ids=1,x"})
        EXPECT_EQ(refusedForOwner("GET", std::string("/products?") + bad).status, 422) << bad;
}
