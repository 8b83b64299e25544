/*
 * Checks when a cashier's discount needs a manager's PIN, whose PIN counts, and where the limit
 * comes from. The fixture opens a till for the cashier and stocks one product priced at 100, so a
 * discount amount is also its percentage. Tests create managers, give them PINs and send the same
 * kind of body to the preview, which reports the need for approval, or to the sale route, which
 * refuses without it.
 */
#include "../SalesFixture.h"
#include "core/api/auth/Passwords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using mw::Json;

// A cashier at the till and managers whose PINs approve discounts above the cashier's limit.
class Approval : public mwtest::SalesFixture {
  protected:
    void SetUp() override {
        SalesFixture::SetUp();
        cashier = userWith(owner, "cashier", Json{"pos.sell"});
        openTill(cashier);
        hundred = stocked("Hundred", 100);
    }
    // Stores a hash, never the plain PIN. The user must exist already, since an update that
    // matches no name changes nothing.
    void pin(const std::string& username, const std::string& plain) {
        db->execute("UPDATE users SET pin = ? WHERE username = ?",
                    Json::array({mw::hashPassword(plain), username}));
    }
    // One piece at 100 with the rest paid by card: a discount of 10.01 leaves 89.99 to pay. Keys
    // in extra are added or replace those above, which is how a PIN gets in.
    Json body(double discount, const Json& extra = Json::object()) {
        Json b{{"lines", {line(hundred, 1)}},
               {"discount_total", discount},
               {"payments", {card(100 - discount)}}};
        b.update(extra);
        return b;
    }
    std::string cashier;
    std::int64_t hundred = 0;
};

TEST_F(Approval, ADiscountAboveTheLimitNeedsAManagersPinWhoIsThenRecorded) {
    const std::string manager = userWith(owner, "manager", Json{"pos.sell", "pos.discount.unlimited"});
    userWith(owner, "lookalike", Json{"pos.sell"});
    userWith(owner, "second", Json{"pos.discount.unlimited"});
    pin("manager", "4321");
    pin("lookalike", "9999");
    pin("second", "4321");

    // Exactly the limit passes without a PIN.
    EXPECT_NO_THROW(call("POST", "/sales", body(10), cashier));
    EXPECT_EQ(call("POST", "/sales/preview", body(10.01), cashier)["data"]["needs_approval"], true);

    // Counted after the allowed sale, so the comparison below covers the refused attempts alone:
    // they may leave no row behind, not even in the audit log.
    const auto before = counts();
    mw::ApiError e = refusal("POST", "/sales", body(10.01), cashier);
    EXPECT_EQ(e.status, 403);
    EXPECT_EQ(e.code, "approval_required");
    EXPECT_EQ(e.message, "Manager approval needed: discount is above the 10% limit.");
    for (const char* wrong : {"1111", "9999"}) {  // nobody's, and a PIN of a user without the right
        e = refusal("POST", "/sales", body(10.01, Json{{"approver_pin", wrong}}), cashier);
        EXPECT_EQ(e.status, 403);
        EXPECT_EQ(e.code, "invalid_pin");
        EXPECT_EQ(e.message, "That manager PIN was not accepted.");
    }
    EXPECT_EQ(counts(), before);

    const Json sale = call("POST", "/sales", body(10.01, Json{{"approver_pin", "4321"}}), cashier)["data"];
    const Json audit = db->selectOne(
        "SELECT user_id, approver_id, meta FROM audit_logs WHERE entity_id = ? AND action = 'sale.create'",
        Json::array({sale["id"]}));
    EXPECT_EQ(audit["user_id"], idOf("cashier"));
    EXPECT_EQ(audit["approver_id"], idOf("manager"));  // the lower id of the two sharing the PIN
    // The PIN itself must not end up in the audit entry's details.
    EXPECT_EQ(audit["meta"].get<std::string>().find("4321"), std::string::npos);
    (void)manager;
}

// A wrong PIN is refused as slowly where nobody could approve as where someone could, so the
// time of the answer tells nothing about the shop's managers.
TEST_F(Approval, AWrongPinTakesAsLongWithNobodyToApprove) {
    // Takes the quickest of three tries, because other load on the machine can only make a try
    // longer.
    const auto fastest = [&] {
        auto best = std::chrono::steady_clock::duration::max();
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(refusal("POST", "/sales", body(10.01, Json{{"approver_pin", "1111"}}), cashier).code,
                      "invalid_pin");
            best = std::min(best, std::chrono::steady_clock::now() - start);
        }
        return best;
    };
    // Must be measured before the manager below exists, or both figures would describe the same
    // case.
    const auto nobody = fastest();
    userWith(owner, "manager", Json{"pos.sell", "pos.discount.unlimited"});
    pin("manager", "4321");
    // The factor of two leaves room for noise: 60 ms without a manager passes against anything
    // under 120 ms. An early answer that skipped the slow hashing would fall far short.
    EXPECT_GT(nobody * 2, fastest());
}

TEST_F(Approval, WhoNeedsApprovalAndWhatTheLimitIs) {
    const std::string all = userWith(owner, "all", Json{"*"});
    const std::string area = userWith(owner, "area", Json{"pos.*"});
    openTill(all);
    openTill(area);
    // Both wildcards, * and pos.*, cover the right to unlimited discounts, so even 60 percent
    // needs no approval.
    for (const std::string& token : {all, area})
        EXPECT_EQ(call("POST", "/sales/preview", body(60), token)["data"]["needs_approval"], false);

    // Promotions never count against the limit.
    db->insert("promotions",
               Json{{"tenant_id", tenant}, {"name", "Big"}, {"kind", "percent"}, {"value", 80}});
    // The promotion takes 80 percent, but the discount typed in is 0.
    EXPECT_EQ(call("POST", "/sales/preview", body(0), cashier)["data"]["needs_approval"], false);
    db->execute("DELETE FROM promotions");

    const auto role = db->scalar("SELECT role_id FROM users WHERE username = 'cashier'");
    const std::string key = "role." + std::to_string(role.get<std::int64_t>()) + ".discount_percent";
    struct Case {
        std::string setting;
        double discount;
        bool needs;
        Json configLimit;
    };
    // The limit itself still passes: 12.5 does and 12.51 does not. A setting of 0 is a real limit
    // and doesn't fall back to the default of 10.
    const Case cases[] = {
        {"12.5", 12.5, false, 12.5}, {"12.5", 12.51, true, 12.5},
        {"12,5", 10.01, true, 10},  // not a number as it stands: the default
        {"abc", 10, false, 10},      {"0", 0.01, true, 0},
    };
    for (const Case& c : cases) {
        // The old value goes first, because setting only inserts and never replaces.
        db->execute("DELETE FROM app_settings WHERE key = ?", Json::array({key}));
        setting(key, c.setting);
        EXPECT_EQ(call("POST", "/sales/preview", body(c.discount), cashier)["data"]["needs_approval"],
                  c.needs)
            << c.setting;
        EXPECT_EQ(call("GET", "/pos/config", Json::object(), cashier)["data"]["max_cashier_discount_percent"],
                  c.configLimit)
            << c.setting;
    }
    db->execute("DELETE FROM app_settings WHERE key = ?", Json::array({key}));
    setting(key, "12.5");
    EXPECT_EQ(refusal("POST", "/sales", body(13), cashier).message,
              "Manager approval needed: discount is above the 12.5% limit.");
}
