/*
 * Tests two kinds of product data saved by owner requests: the ingredients of a recipe, and the
 * settings for tax class, wholesale price and reorder level. A recipe save replaces the product's
 * whole ingredient list and answers with the recipes of the shop, so tests read the result from
 * the answer and confirm it by counting rows. Settings answer only with a message, so their effect
 * is read from the product, variant and stock tables. In both groups a refused request must leave
 * the earlier rows as they were, even if part of its body was valid.
 */
#include "PricingFixture.h"

#include "core/values/Numbers.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

class Recipes : public mwtest::PricingFixture {
  protected:
    // The data is an object keyed by product id as text, with a list of ingredients under each
    // key. It covers the other recipes of the shop too, not just the one saved.
    Json save(std::int64_t product, const Json& body) {
        return asOwner("PUT", "/recipes/" + std::to_string(product), body)["data"];
    }
    // The quantity is a Json so that tests can send numbers as text and values that must be
    // refused.
    static Json line(std::int64_t variant, const Json& quantity) {
        return Json{{"variant_id", variant}, {"quantity", quantity}};
    }
};

class RecipeProductSettings : public mwtest::PricingFixture {
  protected:
    void SetUp() override {
        PricingFixture::SetUp();
        // The three tax classes are one that may be used, one deleted and one of the other shop.
        // The refusal test expects the last two to be as unknown as a code that does not exist.
        db->insert("tax_classes",
                   Json{{"tenant_id", tenant}, {"code", "vat"}, {"name", "VAT"}, {"rate", 15}});
        db->insert("tax_classes",
                   Json{{"tenant_id", tenant}, {"code", "old"}, {"name", "Old"}, {"is_deleted", 1}});
        db->insert("tax_classes", Json{{"tenant_id", otherTenant}, {"code", "theirs"}, {"name", "Theirs"}});
        // The kettle starts with a tax class and a wholesale price, so that clearing or keeping
        // either can be told apart.
        kettle = item("Kettle", 0, Json{{"tax_class", "vat"}});
        db->update("product_variants", kettle.variant, Json{{"wholesale_price", 7.5}});
    }
    // Returns the whole answer, since the message is what callers check. Product 0 stands for the
    // kettle.
    Json settings(const Json& body, std::int64_t product = 0) {
        return asOwner("PUT", "/products/" + std::to_string(product ? product : kettle.product) + "/settings",
                       body);
    }
    // A reorder level is kept per branch and variant, so both are needed to find the row.
    Json stockRow() {
        return db->selectOne("SELECT * FROM stock_levels WHERE branch_id = ? AND product_variant_id = ?",
                             Json::array({branch, kettle.variant}));
    }
    Item kettle{};
};

TEST_F(Recipes, LinesAreMergedPerIngredientAndListedByProduct) {
    const auto latte = item("Latte");
    const auto milk = item("Milk");
    const auto beans = item("Beans");
    const auto cup = item("Cup");
    // Milk is listed twice, and its lines are added: 0.5 + 0.25 = 0.75. Three lines therefore
    // become two rows.
    const Json all = save(
        latte.product, Json{{"ingredients", Json::array({line(milk.variant, 0.5), line(beans.variant, "0.02"),
                                                         line(milk.variant, 0.25)})}});
    const std::string key = std::to_string(latte.product);
    ASSERT_EQ(all[key].size(), 2u);
    // By ingredient name.
    EXPECT_EQ(all[key][0], (Json{{"variant_id", beans.variant}, {"name", "Beans"}, {"quantity", 0.02}}));
    EXPECT_EQ(all[key][1], (Json{{"variant_id", milk.variant}, {"name", "Milk"}, {"quantity", 0.75}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM recipes WHERE product_id = ?", Json::array({latte.product})), 2);

    // The update answers every recipe of the shop; another shop's recipes never show.
    const auto tea = item("Tea");
    const auto theirs = item("Theirs", otherTenant);
    db->insert(
        "recipes",
        Json{{"product_id", theirs.product}, {"ingredient_variant_id", theirs.variant}, {"quantity", 1}});
    // The answer holds the latte and the tea, although only the tea was saved, and must equal what
    // the list endpoint gives.
    const Json both = save(tea.product, Json{{"ingredients", Json::array({line(cup.variant, 1)})}});
    EXPECT_EQ(both.size(), 2u);
    EXPECT_EQ(both, asOwner("GET", "/recipes")["data"]);
    EXPECT_FALSE(both.contains(std::to_string(theirs.product)));
}

TEST_F(Recipes, EmptyOrMissingIngredientsClearTheRecipe) {
    const auto latte = item("Latte");
    const auto milk = item("Milk");
    for (const Json& body :
         {Json{{"ingredients", Json::array()}}, Json::object(), Json{{"ingredients", nullptr}}}) {
        // The recipe is filled again in each round. Without this, the second and third bodies
        // would find nothing to clear and pass whatever they did.
        save(latte.product, Json{{"ingredients", Json::array({line(milk.variant, 1)})}});
        EXPECT_TRUE(save(latte.product, body).empty()) << body.dump();
        EXPECT_EQ(count("SELECT COUNT(*) FROM recipes"), 0) << body.dump();
    }
}

TEST_F(Recipes, AVariantOfADeletedProductStillCounts) {
    const auto soup = item("Soup");
    // Deletion is marked on the product while its variant row stays, so the variant can still be
    // used and its name is still found.
    const auto stock = item("Old stock", 0, Json{{"is_deleted", 1}});
    const auto deletedSoup = item("Deleted soup", 0, Json{{"is_deleted", 1}});
    save(soup.product, Json{{"ingredients", Json::array({line(stock.variant, 2)})}});
    // A deleted product's own recipe can be saved too.
    const Json all = save(deletedSoup.product, Json{{"ingredients", Json::array({line(stock.variant, 1)})}});
    EXPECT_EQ(all[std::to_string(soup.product)][0]["name"], "Old stock");
    // Both recipes are listed, including the one whose own product is deleted.
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(Recipes, RefusalsLeaveTheStoredRecipe) {
    const auto latte = item("Latte");
    const auto milk = item("Milk");
    const auto theirs = item("Their milk", otherTenant);
    // The stored quantity is 1. The first two refused lists begin with a valid milk line of 2, so
    // replacing the recipe line by line before checking the rest would be seen in the quantity
    // read after the loop.
    save(latte.product, Json{{"ingredients", Json::array({line(milk.variant, 1)})}});
    const std::string path = "/recipes/" + std::to_string(latte.product);
    // A quantity of 0 is below the smallest allowed amount of 0.001, and text that spells a
    // non-number is refused as well. Field messages name the line by its index, starting at 0.
    const struct {
        Json ingredients;
        const char* message;
    } cases[] = {
        {Json::array({line(milk.variant, 2), line(latte.variant, 1)}),
         "An item cannot be an ingredient of itself."},
        {Json::array({line(milk.variant, 2), line(theirs.variant, 1)}), "Unknown ingredient."},
        {Json::array({line(99999, 1)}), "Unknown ingredient."},
        {Json::array({line(milk.variant, 0)}), "The ingredients.0.quantity field must be at least 0.001."},
        {Json::array({Json{{"quantity", 1}}}), "The ingredients.0.variant_id field is required."},
        {Json::array({line(milk.variant, "nan")}), "The ingredients.0.quantity field must be a number."},
        {Json("milk"), "The ingredients field must be an array."},
    };
    for (const auto& c : cases) {
        const auto e = refusedForOwner("PUT", path, Json{{"ingredients", c.ingredients}});
        EXPECT_EQ(e.status, 422) << c.ingredients.dump();
        EXPECT_EQ(e.message, c.message) << c.ingredients.dump();
    }
    EXPECT_EQ(db->scalar("SELECT quantity FROM recipes WHERE product_id = ?", Json::array({latte.product})),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM recipes"), 1);
    // An empty body would clear a recipe of this shop, so the owner of the product has to be
    // checked even when no ingredients are sent.
    EXPECT_EQ(refusedForOwner("PUT", "/recipes/" + std::to_string(theirs.product), Json::object()).message,
              "No such product.");
    EXPECT_EQ(refusedForOwner("PUT", "/recipes/abc", Json::object()).status, 404);
}

TEST_F(RecipeProductSettings, SavesTaxRateWholesalePriceAndReorderLevel) {
    EXPECT_EQ(settings(Json{{"tax_class", ""}, {"reorder_level", 5}})["message"], "Saved.");
    EXPECT_TRUE(
        db->scalar("SELECT tax_class FROM products WHERE id = ?", Json::array({kettle.product})).is_null());
    Json level = stockRow();
    // The kettle had no stock row before, so the first reorder level has to create one, with
    // nothing on hand. The assertion ends the test here if it is missing, before its fields are
    // read.
    ASSERT_TRUE(level.is_object());
    EXPECT_EQ(mw::toDouble(level["reorder_level"]), 5.0);
    EXPECT_EQ(mw::toDouble(level["quantity_on_hand"]), 0.0);
    // Without the key the wholesale price stays.
    EXPECT_EQ(db->scalar("SELECT wholesale_price FROM product_variants WHERE id = ?",
                         Json::array({kettle.variant})),
              7.5);

    // An existing stock row is updated, not doubled, and keeps what is on hand.
    db->execute("UPDATE stock_levels SET quantity_on_hand = 12");
    // The level and the price arrive as text and are stored as 2.5 and 6.
    settings(Json{{"tax_class", "vat"}, {"reorder_level", "2.5"}, {"wholesale_price", "6"}});
    EXPECT_EQ(db->scalar("SELECT tax_class FROM products WHERE id = ?", Json::array({kettle.product})),
              "vat");
    level = stockRow();
    EXPECT_EQ(mw::toDouble(level["reorder_level"]), 2.5);
    EXPECT_EQ(mw::toDouble(level["quantity_on_hand"]), 12.0);
    // A second row for the same branch and variant would mean the save inserted again instead of
    // updating.
    EXPECT_EQ(count("SELECT COUNT(*) FROM stock_levels"), 1);
    EXPECT_EQ(db->scalar("SELECT wholesale_price FROM product_variants WHERE id = ?",
                         Json::array({kettle.variant})),
              6.0);

    // Null clears the wholesale price; a request without tax_class clears the rate; a null
    // reorder level leaves the stock row alone.
    settings(Json{{"wholesale_price", nullptr}, {"reorder_level", nullptr}});
    EXPECT_TRUE(
        db->scalar("SELECT wholesale_price FROM product_variants WHERE id = ?", Json::array({kettle.variant}))
            .is_null());
    EXPECT_TRUE(
        db->scalar("SELECT tax_class FROM products WHERE id = ?", Json::array({kettle.product})).is_null());
    // The level from the save before is kept, so null does not reset it to 0, unlike the wholesale
    // price, which null clears.
    EXPECT_EQ(mw::toDouble(stockRow()["reorder_level"]), 2.5);
}

TEST_F(RecipeProductSettings, ProductWithoutVariantsOnlyChangesTheTaxRate) {
    // The product is inserted directly because item would give it a variant. Price and stock
    // belong to variants, so those two settings have nowhere to go and are passed over without a
    // refusal, while the tax class is saved.
    const auto bare = db->insert("products", Json{{"tenant_id", tenant}, {"name", "Service"}});
    settings(Json{{"tax_class", "vat"}, {"reorder_level", 3}, {"wholesale_price", 1}}, bare);
    EXPECT_EQ(db->scalar("SELECT tax_class FROM products WHERE id = ?", Json::array({bare})), "vat");
    EXPECT_EQ(count("SELECT COUNT(*) FROM stock_levels"), 0);
}

TEST_F(RecipeProductSettings, RefusalsWriteNothing) {
    const auto theirs = item("Theirs", otherTenant);
    // The first body pairs an unknown tax class with a valid reorder level of 5. If the level were
    // saved before the class was checked, a stock row would be left and the final count would not
    // be 0.
    const struct {
        Json body;
        std::int64_t product;
        int status;
        const char* message;
    } cases[] = {
        {Json{{"tax_class", "none"}, {"reorder_level", 5}}, 0, 422, "Unknown tax rate."},
        {Json{{"tax_class", "old"}}, 0, 422, "Unknown tax rate."},
        {Json{{"tax_class", "theirs"}}, 0, 422, "Unknown tax rate."},
        {Json{{"reorder_level", -1}}, 0, 422, "The reorder level field must be at least 0."},
        {Json{{"wholesale_price", "abc"}}, 0, 422, "The wholesale price field must be a number."},
        {Json{{"tax_class", 15}}, 0, 422, "The tax class field must be a string."},
        {Json{{"tax_class", ""}}, theirs.product, 404, "No such product."},
        {Json{{"tax_class", ""}}, 99999, 404, "No such product."},
    };
    for (const auto& c : cases) {
        const auto e = refusal(
            "PUT", "/products/" + std::to_string(c.product ? c.product : kettle.product) + "/settings",
            c.body, owner);
        EXPECT_EQ(e.status, c.status) << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.body.dump();
    }
    // The kettle keeps the class from SetUp, though several of the refused bodies tried to change
    // it.
    EXPECT_EQ(db->scalar("SELECT tax_class FROM products WHERE id = ?", Json::array({kettle.product})),
              "vat");
    EXPECT_EQ(count("SELECT COUNT(*) FROM stock_levels"), 0);
}

TEST_F(RecipeProductSettings, UserWithoutABranchGetsAClearRefusal) {
    const std::string token = userWith(owner, "roamer", Json::array({"catalog.edit"}));
    // The branch is removed after the token was issued, and the next request is already refused,
    // so the branch is not fixed at sign-in.
    db->execute("UPDATE users SET branch_id = NULL WHERE username = 'roamer'");
    const std::string path = "/products/" + std::to_string(kettle.product) + "/settings";
    const auto e = refusal("PUT", path, Json{{"tax_class", ""}, {"reorder_level", 4}}, token);
    EXPECT_EQ(e.status, 422);
    EXPECT_EQ(e.message, "Your user has no branch, so a reorder level cannot be saved.");
    // The refused body also asked for a different tax class. That it is still "vat" shows the
    // request is turned down as a whole, not saved in part.
    EXPECT_EQ(db->scalar("SELECT tax_class FROM products WHERE id = ?", Json::array({kettle.product})),
              "vat");
    // Everything else can still be saved.
    EXPECT_EQ(call("PUT", path, Json{{"tax_class", ""}, {"wholesale_price", 3}}, token)["message"], "Saved.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM stock_levels"), 0);
}

}  // namespace
