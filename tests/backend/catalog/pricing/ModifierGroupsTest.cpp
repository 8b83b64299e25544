/*
 * Drives the option group routes as the shop's owner and checks both the JSON answers and the rows
 * left in the database. Groups are made and changed through create and update, and tied to
 * products through setGroups, which replaces a product's whole list. The tests follow a group from
 * its first save through option matching by name, ordering and deletion, and end with requests
 * that must be refused without changing anything. Direct SQL is used where the answers do not show
 * the state, such as sort orders and rows marked deleted.
 */
#include "PricingFixture.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

class ModifierGroups : public mwtest::PricingFixture {
  protected:
    // Builds the options array in the order given. The delta is a Json value rather than a number
    // so that tests can send text or null as a price.
    static Json options(std::initializer_list<std::pair<const char*, Json>> list) {
        Json out = Json::array();
        for (const auto& [name, delta] : list)
            out.push_back(Json{{"name", name}, {"price_delta", delta}});
        return out;
    }
    // Fields in extra are merged last, so they are added to the body or replace name and options.
    // Returns the "data" part of the answer, which is the saved group with its generated ids.
    Json create(const std::string& name, const Json& opts, const Json& extra = Json::object()) {
        Json body{{"name", name}, {"options", opts}};
        body.update(extra);
        return asOwner("POST", "/modifier-groups", body)["data"];
    }
    // Sends the full list of options, not a change to it: an existing option left out of opts ends
    // up marked deleted.
    Json update(const Json& id, const std::string& name, const Json& opts,
                const Json& extra = Json::object()) {
        Json body{{"name", name}, {"options", opts}};
        body.update(extra);
        return asOwner("PUT", "/modifier-groups/" + id.dump(), body)["data"];
    }
    // Replaces all links of the product with ids and returns the list the route answers with.
    Json setGroups(std::int64_t product, const Json& ids) {
        return asOwner("PUT", "/products/" + std::to_string(product) + "/modifier-groups",
                       Json{{"group_ids", ids}})["data"];
    }
};

TEST_F(ModifierGroups, StoreAnswersTheGroupForm) {
    // Each value here is in a form that needs cleaning: names with outer spaces are trimmed, "1.5"
    // becomes 1.5, a null price becomes 0 and "1" becomes true. The flag "multi" is not sent and
    // must come back false.
    const Json g = create("  Size ", options({{" Small ", 0}, {"Large", "1.5"}, {"Huge", nullptr}}),
                          Json{{"required", "1"}, {"max_choices", 2}});
    // The generated ids are taken from the answer itself, so only the other fields are really
    // compared. The parentheses round the Json value keep its commas from splitting the macro's
    // arguments.
    EXPECT_EQ(
        g,
        (Json{{"id", g["id"]},
              {"name", "Size"},
              {"required", true},
              {"multi", false},
              {"max_choices", 2},
              {"options",
               Json::array({Json{{"id", g["options"][0]["id"]}, {"name", "Small"}, {"price_delta", 0.0}},
                            Json{{"id", g["options"][1]["id"]}, {"name", "Large"}, {"price_delta", 1.5}},
                            Json{{"id", g["options"][2]["id"]}, {"name", "Huge"}, {"price_delta", 0.0}}})}}));
    // The answer has no sort order, so it is read from the table; the first group of a shop gets
    // 1.
    EXPECT_EQ(db->scalar("SELECT sort_order FROM modifier_groups WHERE id = ?", Json::array({g["id"]})), 1);
    EXPECT_EQ(asOwner("GET", "/modifier-groups")["data"], Json::array({g}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_logs WHERE action LIKE 'modifier%'"), 0);
}

// Sends each value in both flags at once. Text is read by meaning, so "0" and "false" are false
// although they are not empty, and null is accepted as false. Other text such as "yes" is refused,
// as RefusalsWriteNothing checks.
TEST_F(ModifierGroups, FlagsReadEveryBooleanFormAsWhatItSays) {
    const struct {
        Json sent;
        bool set;
    } cases[] = {{"1", true}, {1, true},    {true, true},     {"true", true},  {false, false},
                 {0, false},  {"0", false}, {"false", false}, {nullptr, false}};
    for (const auto& c : cases) {
        const Json g = create("G", options({{"A", 0}}), Json{{"required", c.sent}, {"multi", c.sent}});
        EXPECT_EQ(g["required"], c.set) << c.sent.dump();
        EXPECT_EQ(g["multi"], c.set) << c.sent.dump();
    }
    // Leaving the flag out gives the same result as sending false.
    EXPECT_EQ(create("G", options({{"A", 0}}))["required"], false);
}

TEST_F(ModifierGroups, SortOrderCountsDeletedGroupsAndListIsBySortThenName) {
    create("Zeta", options({{"A", 0}}));
    const Json b = create("Beta", options({{"A", 0}}));
    asOwner("DELETE", "/modifier-groups/" + b["id"].dump());
    const Json c = create("Alpha", options({{"A", 0}}));
    // Zeta took 1 and Beta took 2. Beta is deleted but its row still counts, so Alpha gets 3 and
    // not 2.
    EXPECT_EQ(db->scalar("SELECT sort_order FROM modifier_groups WHERE id = ?", Json::array({c["id"]})), 3);
    // Puts all rows on the same sort order, so that the name has to decide: Alpha now comes before
    // Zeta, which was created first.
    db->execute("UPDATE modifier_groups SET sort_order = 1");
    const Json list = asOwner("GET", "/modifier-groups")["data"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["name"], "Alpha");
    EXPECT_EQ(list[1]["name"], "Zeta");
    // Another shop's groups never count.
    db->insert("modifier_groups", Json{{"tenant_id", otherTenant}, {"name", "Theirs"}, {"sort_order", 40}});
    const Json d = create("Delta", options({{"A", 0}}));
    // The new value is the shop's highest sort order plus one, here 1 + 1 = 2. Counting the shop's
    // three rows would give 4, and including the other shop's 40 would give 41.
    EXPECT_EQ(db->scalar("SELECT sort_order FROM modifier_groups WHERE id = ?", Json::array({d["id"]})), 2);
}

// Options are matched to existing rows by name, because the request carries no option ids. A kept
// id means that anything holding it still points at the same option after a price change or a
// reorder.
TEST_F(ModifierGroups, SavingKeepsTheIdsOfOptionsWhoseNameIsUnchanged) {
    const Json g = create("Size", options({{"Small", 0}, {"Medium", 1}, {"Large", 2}}));
    // Remembered before the update so that the ids can be compared after the order of the options
    // has changed.
    const Json small = g["options"][0]["id"];
    const Json large = g["options"][2]["id"];
    const Json saved = update(g["id"], "Sizes", options({{"Large", 2.5}, {"Small", 0}, {"Extra large", 4}}),
                              Json{{"multi", true}});
    EXPECT_EQ(saved["name"], "Sizes");
    EXPECT_EQ(saved["multi"], true);
    // It was not part of this update, so it is null in the answer.
    EXPECT_TRUE(saved["max_choices"].is_null());
    ASSERT_EQ(saved["options"].size(), 3u);
    // In the order sent, with the new price; only the new name has a new id.
    EXPECT_EQ(saved["options"][0], (Json{{"id", large}, {"name", "Large"}, {"price_delta", 2.5}}));
    EXPECT_EQ(saved["options"][1], (Json{{"id", small}, {"name", "Small"}, {"price_delta", 0.0}}));
    EXPECT_EQ(saved["options"][2]["name"], "Extra large");
    // Medium was left out of the list, so its row stays in the table and is only marked deleted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM modifier_options WHERE group_id = ? AND is_deleted = 1",
                    Json::array({g["id"]})),
              1);
    EXPECT_EQ(db->scalar("SELECT name FROM modifier_options WHERE group_id = ? AND is_deleted = 1",
                         Json::array({g["id"]})),
              "Medium");

    // All names new: every old row is kept as deleted and the new ones get 1, 2.
    update(g["id"], "Sizes", options({{"Tall", 0}, {"Grande", 1.5}}));
    // Medium was already marked; Large, Small and Extra large now join it, which makes 4.
    EXPECT_EQ(count("SELECT COUNT(*) FROM modifier_options WHERE group_id = ? AND is_deleted = 1",
                    Json::array({g["id"]})),
              4);
    // Reads the rows by id, that is in the order they were inserted, to show that numbering
    // follows the position in the request and starts again at 1 instead of going on from the
    // replaced options.
    const Json live = db->select(
        "SELECT name, sort_order FROM modifier_options WHERE group_id = ? AND is_deleted = 0 ORDER BY id",
        Json::array({g["id"]}));
    EXPECT_EQ(live, (Json::array({Json{{"name", "Tall"}, {"sort_order", 1}},
                                  Json{{"name", "Grande"}, {"sort_order", 2}}})));

    // A name sent twice keeps the old row once and adds one.
    const Json twice = update(g["id"], "Sizes", options({{"Tall", 0}, {"Tall", 1}}));
    EXPECT_NE(twice["options"][0]["id"], twice["options"][1]["id"]);
}

// Follows the link rows through a group's deletion: the links go, the option rows stay live, and
// the group id can no longer be deleted a second time.
TEST_F(ModifierGroups, DeletingUnlinksProductsAndKeepsOptions) {
    const auto pizza = item("Pizza");
    const auto pasta = item("Pasta");
    const Json size = create("Size", options({{"S", 0}, {"L", 2}}));
    const Json extras = create("Extras", options({{"Cheese", 1}}));
    const auto sid = size["id"].get<std::int64_t>();
    const auto eid = extras["id"].get<std::int64_t>();
    // The answer repeats the list as sent, with the duplicate, but the duplicate is stored once:
    // two links for pizza and one for pasta give the 3 rows counted below.
    EXPECT_EQ(setGroups(pizza.product, Json::array({eid, eid, sid})), Json::array({eid, eid, sid}));
    setGroups(pasta.product, Json::array({eid}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM product_modifier_groups"), 3);
    // Keyed by product id as text. Size was created first and is listed first, although it was
    // sent last.
    EXPECT_EQ(asOwner("GET", "/product-modifiers")["data"],
              (Json{{std::to_string(pizza.product), Json::array({sid, eid})},
                    {std::to_string(pasta.product), Json::array({eid})}}));

    EXPECT_EQ(asOwner("DELETE", "/modifier-groups/" + extras["id"].dump())["message"],
              "Option group deleted.");
    // Pasta had no other group, so its key is missing altogether instead of holding an empty list.
    EXPECT_EQ(asOwner("GET", "/product-modifiers")["data"],
              (Json{{std::to_string(pizza.product), Json::array({sid})}}));
    // The option of the deleted group is not marked deleted itself; code that reads
    // modifier_options directly must look at the group as well.
    EXPECT_EQ(count("SELECT COUNT(*) FROM modifier_options WHERE group_id = ? AND is_deleted = 0",
                    Json::array({eid})),
              1);
    EXPECT_EQ(refusedForOwner("DELETE", "/modifier-groups/" + extras["id"].dump()).message,
              "No such option group.");

    // A deleted group may still be linked, but is never listed; an empty list removes all.
    setGroups(pasta.product, Json::array({eid}));
    EXPECT_FALSE(asOwner("GET", "/product-modifiers")["data"].contains(std::to_string(pasta.product)));
    EXPECT_EQ(setGroups(pizza.product, Json::array()), Json::array());
    EXPECT_EQ(count("SELECT COUNT(*) FROM product_modifier_groups WHERE product_id = ?",
                    Json::array({pizza.product})),
              0);
    // A body without group_ids clears the links just like an empty list. The count covers the
    // whole table, so it also proves that pasta's link to the deleted group, which the listing
    // hides, is gone.
    asOwner("PUT", "/products/" + std::to_string(pasta.product) + "/modifier-groups", Json::object());
    EXPECT_EQ(count("SELECT COUNT(*) FROM product_modifier_groups"), 0);
}

// Starts from one group with one option, linked to one product, then sends requests that must all
// fail. The checks after the loop compare the state with that starting point.
TEST_F(ModifierGroups, RefusalsWriteNothing) {
    const auto pizza = item("Pizza");
    const auto theirs = item("Theirs", otherTenant);
    const Json size = create("Size", options({{"S", 0}}));
    const auto sid = size["id"].get<std::int64_t>();
    setGroups(pizza.product, Json::array({sid}));
    // Inserted directly, without options, so the total of one row in modifier_options below still
    // holds across both shops.
    const auto theirGroup =
        db->insert("modifier_groups", Json{{"tenant_id", otherTenant}, {"name", "Theirs"}});
    const std::string groupPath = "/modifier-groups/" + size["id"].dump();
    const std::string linkPath = "/products/" + std::to_string(pizza.product) + "/modifier-groups";
    // Rows worth noting: another shop's group or product answers 404 like an unknown id. PUT on
    // group 999 with an empty body gives 404, not 422, so the group is looked up before the fields
    // are checked. Two link lists pair the valid sid with a bad id to show that one bad entry
    // refuses the whole list.
    const struct {
        const char* method;
        std::string path;
        Json body;
        int status;
        const char* message;
    } cases[] = {
        {"POST", "/modifier-groups", Json{{"name", "G"}, {"options", Json::array()}}, 422,
         "The options field is required."},
        {"POST", "/modifier-groups", Json{{"name", "G"}}, 422, "The options field is required."},
        {"POST", "/modifier-groups",
         Json{{"name", "G"}, {"options", Json::array({Json{{"price_delta", 1}}})}}, 422,
         "The options.0.name field is required."},
        {"POST", "/modifier-groups", Json{{"name", "G"}, {"options", options({{"A", "x"}})}}, 422,
         "The options.0.price_delta field must be a number."},
        {"POST", "/modifier-groups",
         Json{{"name", "G"}, {"max_choices", 51}, {"options", options({{"A", 0}})}}, 422,
         "The max choices field must not be greater than 50."},
        {"POST", "/modifier-groups",
         Json{{"name", "G"}, {"required", "yes"}, {"options", options({{"A", 0}})}}, 422,
         "The required field must be true or false."},
        {"PUT", "/modifier-groups/" + std::to_string(theirGroup),
         Json{{"name", "G"}, {"options", options({{"A", 0}})}}, 404, "No such option group."},
        {"PUT", "/modifier-groups/999", Json::object(), 404, "No such option group."},
        {"PUT", groupPath, Json{{"name", "G"}, {"options", Json::array()}}, 422,
         "The options field is required."},
        {"PUT", linkPath, Json{{"group_ids", Json::array({sid, theirGroup})}}, 422, "Unknown option group."},
        {"PUT", linkPath, Json{{"group_ids", Json::array({sid, 12345})}}, 422, "Unknown option group."},
        {"PUT", linkPath, Json{{"group_ids", Json::array({"x"})}}, 422,
         "The group_ids.0 field must be an integer."},
        {"PUT", linkPath, Json{{"group_ids", 5}}, 422, "The group ids field must be an array."},
        {"PUT", "/products/" + std::to_string(theirs.product) + "/modifier-groups",
         Json{{"group_ids", Json::array()}}, 404, "No such product."},
    };
    for (const auto& c : cases) {
        const auto e = refusedForOwner(c.method, c.path, c.body);
        EXPECT_EQ(e.status, c.status) << c.method << " " << c.path << " " << c.body.dump();
        EXPECT_EQ(e.message, c.message) << c.method << " " << c.path << " " << c.body.dump();
    }
    // Limited to this shop because the other shop's group is in the same table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM modifier_groups WHERE tenant_id = ?", Json::array({tenant})), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM modifier_options"), 1);
    // Pizza still has its one link, so the refused lists neither removed it nor saved their valid
    // part.
    EXPECT_EQ(asOwner("GET", "/product-modifiers")["data"],
              (Json{{std::to_string(pizza.product), Json::array({sid})}}));
    // Comparing with the group as first answered covers its name, flags, options and ids, so the
    // refused update of it left no trace.
    EXPECT_EQ(asOwner("GET", "/modifier-groups")["data"], Json::array({size}));
}

}  // namespace
