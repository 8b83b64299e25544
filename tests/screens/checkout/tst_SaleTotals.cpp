// The sale's figures on the till: the line form sent to the backend, the cart signature, and the
// totals, which are the backend's preview and count only for the cart it was asked for.
#include "screens/checkout/preview/LivePreview.h"
#include "screens/checkout/preview/SaleTotals.h"
#include "support/QtTestRegistry.h"

#include "i18n/Translation.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <set>

using mw::Json;

namespace {

mw::CartLine line(std::int64_t variantId, double price, double quantity,
                  std::vector<std::int64_t> options = {}) {
    mw::CartLine l;
    l.variantId = variantId;
    l.productId = variantId;
    l.name = "Item";
    l.unitPrice = price;
    l.quantity = quantity;
    for (auto id : options)
        l.modifiers.push_back(Json{{"id", id}, {"name", "o"}, {"price_delta", 0}});
    return l;
}

// Answers /sales/preview from a script; `during` runs inside the call (a cart change that
// happens while the request is under way).
class ScriptedApi : public mw::ApiClient {
  public:
    Json reply = Json{{"data", Json{{"subtotal", 1}, {"total", 2}}}};
    bool fail = false;
    std::string refusal;  // when set, the backend refuses the check with it
    std::function<void()> during;
    std::vector<Json> bodies;

    Json get(const std::string&) override { return Json(); }
    Json post(const std::string& path, const Json& body) override {
        if (path != "/sales/preview")
            throw std::runtime_error("unexpected " + path);
        bodies.push_back(body);
        if (during)
            during();
        if (fail)
            throw mw::ApiError(500, "Server error");
        if (!refusal.empty())
            throw mw::ApiError(409, refusal);
        return reply;
    }
    Json put(const std::string&, const Json&) override { return Json(); }
    Json del(const std::string&) override { return Json(); }
    void setToken(std::optional<std::string>) override {}
    std::optional<std::string> token() const override { return std::nullopt; }
    std::string baseUrl() const override { return {}; }
};

}  // namespace

class SaleTotalsTest : public QObject {
    Q_OBJECT

  private slots:
    void cartLineToApiSendsNoPrices() {
        mw::CartLine plain = line(5, 9.99, 1.5);
        plain.discountAmount = 1;
        plain.note = "no ice";
        QCOMPARE(mw::cartLineToApi(plain).dump(), std::string(R"({"product_variant_id":5,"quantity":1.5})"));
        mw::CartLine full = line(6, 1, 1, {4, 2});
        full.serials = {"SN-1"};
        QCOMPARE(mw::cartLineToApi(full).dump(),
                 std::string(
                     R"({"product_variant_id":6,"quantity":1.0,"modifier_ids":[4,2],"serials":["SN-1"]})"));
    }

    void signatureFollowsWhatChangesPrices() {
        const std::vector<mw::CartLine> cart{line(5, 2, 1), line(6, 3, 2, {1})};
        const std::string base = mw::cartSignature(cart, 0, std::nullopt, std::nullopt);

        auto changed = cart;
        changed[0].note = "no ice";
        changed[0].sent = true;
        changed[0].serials = {"X"};
        changed[0].name = "Other";
        changed[0].unitPrice = 99;
        QCOMPARE(mw::cartSignature(changed, 0, std::nullopt, std::nullopt), base);

        std::vector<std::string> others;
        auto q = cart;
        q[0].quantity = 1.25;
        others.push_back(mw::cartSignature(q, 0, std::nullopt, std::nullopt));
        auto m = cart;
        m[1].modifiers.clear();
        others.push_back(mw::cartSignature(m, 0, std::nullopt, std::nullopt));
        auto order = std::vector<mw::CartLine>{cart[1], cart[0]};
        others.push_back(mw::cartSignature(order, 0, std::nullopt, std::nullopt));
        others.push_back(mw::cartSignature(cart, 0.5, std::nullopt, std::nullopt));
        others.push_back(mw::cartSignature(cart, 0, 7, std::nullopt));
        others.push_back(mw::cartSignature(cart, 0, std::nullopt, "dine_in"));
        others.push_back(mw::cartSignature(cart, 0, std::nullopt, "-"));  // never the "none" mark
        for (const auto& s : others)
            QVERIFY2(s != base, s.c_str());
        QCOMPARE(std::set<std::string>(others.begin(), others.end()).size(), others.size());
    }

    void previewBodyIsACashSale() {
        const Json body = mw::previewBody({line(5, 2, 1)}, 3, std::nullopt, std::nullopt);
        QCOMPARE(body.dump(),
                 std::string(R"({"cash":true,"customer_id":null,"order_type":null,)"
                             R"("discount_total":3.0,"lines":[{"product_variant_id":5,"quantity":1.0}]})"));
    }

    // The figures are the preview's, whole; a stale one still shows but is not the cart's, and
    // without any the cart has no figures of its own.
    void figuresComeOnlyFromThePreview() {
        const Json preview{{"subtotal", 15},    {"tax", 2.1},     {"promotions", 1}, {"service_charge", 1.5},
                           {"rounding", -0.02}, {"total", 17.58}, {"due", 17.6}};
        const auto t = mw::saleTotals(preview, true);
        QVERIFY(t.known && t.priced);
        QCOMPARE(t.subtotal, 15.0);
        QCOMPARE(t.tax, 2.1);
        QCOMPARE(t.promotions, 1.0);
        QCOMPARE(t.serviceCharge, 1.5);
        QCOMPARE(t.rounding, -0.02);
        QCOMPARE(t.total, 17.58);
        QCOMPARE(t.due, 17.6);
        const auto stale = mw::saleTotals(preview, false);
        QVERIFY(stale.known && !stale.priced);
        QCOMPARE(stale.total, 17.58);
        const auto none = mw::saleTotals(Json(), false);
        QVERIFY(!none.known && !none.priced);
        QCOMPARE(none.total, 0.0);
    }

    // One request after a burst, accepted only for the cart it was asked for.
    void previewBelongsToItsCart() {
        ScriptedApi api;
        std::vector<mw::CartLine> cart{line(5, 2, 1)};
        QWidget screen;
        mw::LivePreview preview(api,
                                {[&] { return cart.empty(); },
                                 [&] { return mw::cartSignature(cart, 0, std::nullopt, std::nullopt); },
                                 [&] { return mw::previewBody(cart, 0, std::nullopt, std::nullopt); }},
                                &screen);
        QSignalSpy changed(&preview, &mw::LivePreview::changed);

        // Changed and changed back inside the wait: one request, accepted.
        cart[0].quantity = 2;
        preview.schedule();
        cart[0].quantity = 1;
        preview.schedule();
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 1000);
        QCOMPARE(api.bodies.size(), std::size_t(1));
        QVERIFY(preview.isCurrent());
        QCOMPARE(preview.currentPreview()["total"], Json(2));

        // A kitchen note keeps it current; a quantity makes it stale, and coming back makes it
        // current again without asking.
        cart[0].note = "extra hot";
        QVERIFY(preview.isCurrent());
        cart[0].quantity = 3;
        QVERIFY(!preview.isCurrent());
        QVERIFY(preview.currentPreview().is_null());
        cart[0].quantity = 1;
        QVERIFY(preview.isCurrent());

        // A reply for a cart that changed while it was under way is dropped.
        cart[0].quantity = 4;
        api.reply = Json{{"data", Json{{"total", 99}}}};
        api.during = [&] { cart[0].quantity = 5; };
        preview.previewSale(mw::cartSignature(cart, 0, std::nullopt, std::nullopt));
        QVERIFY(!preview.isCurrent());
        QCOMPARE(preview.preview()["total"], Json(2));
        api.during = nullptr;

        // A failing check is silent and keeps the last preview.
        api.fail = true;
        QVERIFY(!preview.ensureCurrentPreview());
        QCOMPARE(preview.preview()["total"], Json(2));
        QCOMPARE(preview.failure(), QStringLiteral("Server error"));
        api.fail = false;

        // Paying inside the wait: the check runs at once and the wait is dropped.
        preview.schedule();
        QVERIFY(preview.waiting());
        QVERIFY(preview.ensureCurrentPreview());
        QVERIFY(!preview.waiting());
        QCOMPARE(preview.currentPreview()["total"], Json(99));
        QVERIFY(preview.failure().isEmpty());
        auto asked = api.bodies.size();
        QVERIFY(preview.ensureCurrentPreview());  // already current: nothing asked
        QCOMPARE(api.bodies.size(), asked);

        // The backend's refusal reaches the cashier in the cashier's language, whether the check
        // ran after the wait or at once.
        const QString language = mw::currentLanguageCode();
        const auto back = qScopeGuard([&] { mw::applyUiLanguage(language); });
        mw::applyUiLanguage("ur");
        api.refusal = "Open the till before selling.";
        cart[0].quantity = 6;
        preview.schedule();
        const QString inUrdu = QString::fromUtf8("بیچنے سے پہلے کاؤنٹر کھولیں۔");
        QTRY_VERIFY(!preview.waiting() && !preview.failure().isEmpty());
        QCOMPARE(preview.failure(), inUrdu);
        preview.clear();
        QVERIFY(!preview.ensureCurrentPreview());
        QCOMPARE(preview.failure(), inUrdu);
        api.refusal.clear();
        cart[0].quantity = 1;
        QVERIFY(preview.ensureCurrentPreview());
        QVERIFY(preview.failure().isEmpty());

        // An empty cart drops the preview and asks nothing.
        asked = api.bodies.size();
        cart.clear();
        preview.schedule();
        QVERIFY(preview.preview().is_null());
        QVERIFY(!preview.waiting());
        QCOMPARE(api.bodies.size(), asked);
    }
};

MIRROWEN_QTEST_MAIN(SaleTotalsTest)
#include "tst_SaleTotals.moc"
