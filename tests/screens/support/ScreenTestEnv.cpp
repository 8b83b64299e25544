/*
 * Sets up a shop for a screen test: a backend holding seeded data, and an AppState whose client
 * dispatches to that backend. The constructor first looks for a kept shop with the same options;
 * if there is none, it seeds one through API calls made with the owner's token and keeps a copy of
 * its folders and ids. Seeding fills shop_, which maps names to ids, and later steps look up
 * roles, variants and suppliers there, so the order of the seeding calls matters. Helpers that
 * change the shop go straight to the backend, past the client that counts the screens' calls, and
 * some then make a signed-in state reload its profile.
 */
#include "screens/support/ScreenTestEnv.h"

#include "screens/support/ScreenChecks.h"

#include "app/FrameTestEnv.h"
#include "app/client/DispatcherApiClient.h"
#include "i18n/Translation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <cstring>
#include <iterator>

#include <map>
#include <memory>
#include <stdexcept>

namespace mwtest {

namespace {

// Turns an empty barcode or SKU into JSON null, so that a product without one is sent as having
// none, not as having an empty text.
mw::Json textOrNull(const std::string& s) {
    return s.empty() ? mw::Json(nullptr) : mw::Json(s);
}

// Uses at(), so a reply without data.id throws right here and seeding stops at the call that
// failed instead of going on with a wrong id.
std::int64_t idOf(const mw::Json& reply) {
    return reply.at("data").at("id").get<std::int64_t>();
}

// A shop as seeded, kept for the next test with the same options: seeding through the API costs
// most of a screen test's time (password hashes, dozens of calls), and every
// test starts from the same shop anyway.
struct SeededCopy {
    // Filled from the backend's folder and from the config folder. The two are kept apart because
    // each goes back to a different place.
    TempDir data;
    TempDir config;
    // The ids stay right for a restored shop because its files hold the same rows that these ids
    // were read from.
    SeededShop shop;
    std::string owner;
};

// Function-local static, so the kept shops are shared by each ScreenTestEnv in the process, and
// the map is built on first use.
std::map<std::string, std::unique_ptr<SeededCopy>>& seededCopies() {
    static std::map<std::string, std::unique_ptr<SeededCopy>> copies;
    return copies;
}

// Each option that changes what gets seeded must be part of this key, or a test would be given a
// shop seeded for other options. A comma shop with catalog and modules "a" and "b" gives
// "comma+catalog|a|b". The modules keep their order, so the same ones listed otherwise are seeded
// again.
std::string seededKey(const ScreenShopOptions& options) {
    std::string key = std::string(options.commaDecimal ? "comma" : "point") +
                      (options.seedCatalog ? "+catalog" : "") + (options.encrypted ? "+keyed" : "") +
                      (options.hardShop ? "+hard" : "");
    for (const QString& m : options.modules)
        key += "|" + m.toStdString();
    return key;
}

}  // namespace

// Only the exact value "1" counts; an unset variable or any other text means no.
bool commaShopRun() {
    return qEnvironmentVariable("MIRROWEN_TEST_COMMA_SHOP") == QStringLiteral("1");
}

namespace {

// Looks anywhere in the tag, not just at its start. The tag is null outside a data-driven row,
// which counts as not holding the part.
bool rowTagHolds(const char* part) {
    const char* tag = QTest::currentDataTag();
    return tag && std::strstr(tag, part) != nullptr;
}

}  // namespace

// Both parts are needed: "hardcomma-" does not contain "hard-", because a "c" follows "hard"
// there.
bool hardShopRow() {
    return rowTagHolds("hard-") || rowTagHolds("hardcomma-");
}

bool hardCommaRow() {
    return rowTagHolds("hardcomma-");
}

// Runs while the constructor is still initialising backend, so it is given config, which must
// already be constructed by then. On a hit it puts the kept config files in place and returns the
// kept data folder; on a miss it returns an empty path, and the constructor seeds the shop later.
std::string ScreenTestEnv::seededFolderFor(const ScreenShopOptions& options, const TempConfigHome& config) {
    const auto it = seededCopies().find(seededKey(options));
    if (it == seededCopies().end())
        return "";
    AppTestBackend::copyFolderFiles(it->second->config.str(), config.dir.str());
    return it->second->data.str();
}

ScreenTestEnv::ScreenTestEnv(ScreenShopOptions options)
    : backend(options.encrypted ? AppTestBackend::Storage::Encrypted : AppTestBackend::Storage::Plain,
              seededFolderFor(options, config)),
      options_(std::move(options)) {
    // Found from the test program's own folder: a program in /b/tests/screens gets /b/app/assets.
    const QString assets = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../app/assets");
    ::setenv("MIRROWEN_ASSETS_DIR", assets.toUtf8().constData(), 1);
    // Looks up the same key as seededFolderFor did, so the ids and the owner's token taken here
    // belong to the files the backend was started from.
    if (const auto it = seededCopies().find(seededKey(options_)); it != seededCopies().end()) {
        shop_ = it->second->shop;
        owner = it->second->owner;
    } else {
        // The owner's token comes first, since call() sends it by default. Users and settings
        // follow, then the catalog, and the modules last. state_ is still null through all of
        // this, which is why setModules checks it before reloading.
        owner = backend.setupShop();
        shop_.users["owner"] = call("GET", "/user")["id"].get<std::int64_t>();
        seedUsers();
        seedSettings();
        if (options_.seedCatalog)
            seedCatalog();
        if (options_.seedCatalog && options_.hardShop)
            seedHardShop();
        if (!options_.modules.isEmpty())
            setModules(options_.modules);
        // Kept before the test can touch the shop, so nothing the test changes gets into the copy.
        keepAsSeeded();
    }
    inner_ = std::make_unique<mw::DispatcherApiClient>(*backend.dispatcher);
    auto counting = std::make_unique<CountingApiClient>(*inner_);
    // Taken before the move, as counting is null afterwards. AppState owns the client from then
    // on, so calls_ must not be used once state_ is reset.
    calls_ = counting.get();
    state_ = std::make_unique<mw::AppState>(std::move(counting));
}

void ScreenTestEnv::keepAsSeeded() {
    // Comes before the copying because the files are copied from disk while the backend is still
    // open.
    backend.checkpoint();
    auto copy = std::make_unique<SeededCopy>();
    AppTestBackend::copyFolderFiles(backend.dir.str(), copy->data.str());
    AppTestBackend::copyFolderFiles(config.dir.str(), copy->config.str());
    copy->shop = shop_;
    copy->owner = owner;
    seededCopies()[seededKey(options_)] = std::move(copy);
}

ScreenTestEnv::~ScreenTestEnv() {
    // Screens made by the test are gone by now; their deferred deletes must not outlive the state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Reset by hand, so the state and its client go before the language is put back and before the
    // members they work on, such as inner_ and backend, are destroyed.
    state_.reset();
    // The interface language outlives this object, so a test that chose another one would
    // otherwise pass it on to the next test.
    mw::applyUiLanguage(QStringLiteral("en"));
}

mw::Json ScreenTestEnv::call(const std::string& method, const std::string& path, const mw::Json& body,
                             const std::string& token) {
    // Bodies of writing calls hold names the test gave the shop. Counting them keeps
    // whyNotInLanguage from reporting an English product name on a translated screen.
    if (method != "GET")
        countAsShopTyped(body);
    return backend.call(method, path, body, token.empty() ? owner : token);
}

void ScreenTestEnv::signInAs(const std::string& username) {
    // Works for users made by addUser, who are all given this same password.
    state_->signIn(QString::fromStdString(username), QString::fromUtf8(kPassword));
    // The shop profile is read from the event loop right after sign-in.
    if (!QTest::qWaitFor([this] { return !state_->shop().shopProfile().empty(); }, 5000))
        throw std::runtime_error("the shop profile did not load after sign-in");
}

// Records the id under the role's name, which is how addUser finds it.
std::int64_t ScreenTestEnv::addRole(const std::string& name, const mw::Json& permissions) {
    const auto id = idOf(call("POST", "/roles", mw::Json{{"name", name}, {"permissions", permissions}}));
    shop_.roles[name] = id;
    return id;
}

std::int64_t ScreenTestEnv::addUser(const std::string& username, const std::string& role,
                                    const std::optional<std::string>& pin) {
    // Throws when the role is not in shop_.roles, so the role must come from seedUsers or addRole
    // first.
    const auto roleId = shop_.roles.at(role);
    const std::string name = role + " " + username;
    const auto id = idOf(
        call("POST", "/users",
             mw::Json{{"name", name}, {"username", username}, {"password", kPassword}, {"role_id", roleId}}));
    // The PIN is set by a second call, which needs the new user's id and sends the name and role
    // again along with it.
    if (pin)
        call("PUT", "/users/" + std::to_string(id),
             mw::Json{{"name", name}, {"role_id", roleId}, {"pin", *pin}});
    shop_.users[username] = id;
    return id;
}

void ScreenTestEnv::seedUsers() {
    call("POST", "/roles/starters");
    // Read back because addUser needs the ids of the starter roles by name; "Manager" and
    // "Cashier" must be among them.
    const mw::Json roles = call("GET", "/roles")["data"];
    for (const auto& role : roles)
        shop_.roles[role["name"].get<std::string>()] = role["id"].get<std::int64_t>();
    addUser("manager", "Manager", std::string(kManagerPin));
    addUser("cashier", "Cashier");
}

void ScreenTestEnv::seedSettings() {
    const bool comma = options_.commaDecimal;
    call("PUT", "/settings",
         mw::Json{{"name", "Corner Shop"},
                  {"address", "12 Mall Road"},
                  {"currency_symbol", comma ? "€" : "$"},
                  {"currency_code", comma ? "EUR" : "USD"},
                  {"default_tax_rate", 0}});
    putShopProfile(2);
}

// Sends a full profile each time, not just the decimals. With two decimals, 1234.5 reads
// "$1,234.50" in a point shop and "1.234,50 €" in a comma shop.
void ScreenTestEnv::putShopProfile(int decimals) {
    const bool comma = options_.commaDecimal;
    call("PUT", "/shop-profile",
         mw::Json{{"language", "en"},
                  {"tax_name", "Tax"},
                  {"decimals", decimals},
                  {"decimal_sep", comma ? "," : "."},
                  {"group_sep", comma ? "." : ","},
                  {"group_style", "standard"},
                  {"symbol_position", comma ? "after" : "before"},
                  {"symbol_space", comma}});
}

void ScreenTestEnv::setMoneyDecimals(int decimals) {
    putShopProfile(decimals);
    // Before sign-in there is nothing to reload, as signInAs waits for the profile to be read
    // anyway.
    if (state_ && state_->user().signedIn())
        state_->reloadShopProfile();
}

void ScreenTestEnv::seedCatalog() {
    addProduct({"Bread Loaf", 2.50, "Bakery", "4006381333931", "BRD-01", 40, 1.20});
    const auto croissant = addProduct({"Croissant", 1.75, "Bakery", "", "CRS-02", 3, 0.70});
    // Three in stock against a reorder level of 5 makes this the product that is running low;
    // Orange Juice, with 0, is the one that is out.
    call("PUT", "/products/" + std::to_string(croissant) + "/settings", mw::Json{{"reorder_level", 5}});
    const auto cappuccino = addProduct({"Cappuccino", 3.20, "Drinks", "", "CAP-01", 100, 0.90});
    addProduct({"Orange Juice", 2.10, "Drinks", "5000112637922", "OJ-1L", 0, 1.10});
    addProduct({"Cheddar 200g", 4.90, "Dairy", "", "CHD-200", 12, 3.00});
    const auto charger = addProduct({"Phone Charger", 15.00, "", "", "CHG-USB", 5, 8.00});
    call("PUT", "/products/" + std::to_string(charger) + "/extras",
         mw::Json{{"track_serial", true}, {"warranty_months", 12}});

    // The groups are made before they are tied to the cappuccino, since that call needs their ids.
    // With Oat and an extra shot it costs 3.20 + 0.50 + 0.80 = 4.50.
    shop_.optionGroups["Milk"] =
        idOf(call("POST", "/modifier-groups",
                  mw::Json{{"name", "Milk"},
                           {"required", true},
                           {"multi", false},
                           {"options", mw::Json::array({mw::Json{{"name", "Whole"}, {"price_delta", 0}},
                                                        mw::Json{{"name", "Oat"}, {"price_delta", 0.5}}})}}));
    shop_.optionGroups["Extras"] = idOf(
        call("POST", "/modifier-groups",
             mw::Json{{"name", "Extras"},
                      {"required", false},
                      {"multi", true},
                      {"options", mw::Json::array({mw::Json{{"name", "Extra shot"}, {"price_delta", 0.8}},
                                                   mw::Json{{"name", "Syrup"}, {"price_delta", 0.4}}})}}));
    call(
        "PUT", "/products/" + std::to_string(cappuccino) + "/modifier-groups",
        mw::Json{{"group_ids", mw::Json::array({shop_.optionGroups["Milk"], shop_.optionGroups["Extras"]})}});

    shop_.customers["Ayesha Khan"] =
        idOf(call("POST", "/customers", mw::Json{{"name", "Ayesha Khan"}, {"phone", "0300-1234567"}}));
    shop_.customers["Bilal Ahmed"] =
        idOf(call("POST", "/customers", mw::Json{{"name", "Bilal Ahmed"}, {"email", "bilal@example.com"}}));
}

void ScreenTestEnv::seedHardShop() {
    const bool comma = options_.commaDecimal;
    // Replaces what seedSettings wrote. With the lakh grouping set below, 617283.75 reads "Rs
    // 6,17,283.75", which is longer than the standard grouping makes it.
    call("PUT", "/settings",
         mw::Json{{"name", "Corner Shop"},
                  {"address", "12 Mall Road"},
                  {"currency_symbol", comma ? "€" : "Rs"},
                  {"currency_code", comma ? "EUR" : "PKR"},
                  {"default_tax_rate", 0}});
    call("PUT", "/shop-profile",
         mw::Json{{"language", "en"},
                  {"tax_name", "Tax"},
                  {"decimals", 2},
                  {"decimal_sep", comma ? "," : "."},
                  {"group_sep", comma ? "." : ","},
                  {"group_style", "lakh"},
                  {"symbol_position", comma ? "after" : "before"},
                  {"symbol_space", true}});
    // Names of 60 characters in each script the program speaks.
    const char* products[] = {kHardShawl, "کڑھائی والا سوتی کرتا ہاتھ کے شیشے کے کام کے ساتھ گرمیوں کا لان",
                              "हाथ की कढ़ाई वाला सूती कुर्ता शीशे के काम के साथ गर्मियों का लॉन",
                              "হাতের সূচিকর্ম করা সুতির কুর্তা আয়নার কাজসহ গ্রীষ্মের লন পোশাক"};
    addProduct({products[0], 617283.75, "Handloom Textiles and Embroidered Garments", "", "PSH-KSM-2026-0001",
                12, 412345.50});
    // Starts at 1 because the shawl was added above with its own price and SKU. Adding i gives
    // each of the others a different price, from 48526 up.
    for (std::size_t i = 1; i < std::size(products); ++i)
        addProduct({products[i], 48525.00 + static_cast<double>(i),
                    "Handloom Textiles and Embroidered Garments", "", "", 240, 31000});
    // The variants maker's products: one name, the size and colour after it.
    for (const char* size : {"S", "M", "L", "XL"})
        for (const char* colour : {"Indigo", "Maroon", "Off White"})
            addProduct({std::string(kHardVariantName) + " - " + size + " / " + colour, 12450,
                        "Handloom Textiles and Embroidered Garments", "", "", 35, 8200});
    const char* customers[][2] = {
        {"Muhammad Abdul Rehman Siddiqui Qureshi of Gulberg Town Lahore", "0300-1234567"},
        {"محمد عبدالرحمٰن صدیقی قریشی ساکن گلبرگ ٹاؤن لاہور پاکستان والے", "0321-7654321"},
        {"राजेश कुमार श्रीवास्तव चौधरी निवासी गोमती नगर लखनऊ उत्तर प्रदेश", "+91 98765 43210"},
        {"মোহাম্মদ আব্দুর রহমান সিদ্দিকী চৌধুরী ধানমন্ডি ঢাকা বাংলাদেশ", "+880 1712-345678"}};
    for (const auto& [name, phone] : customers)
        shop_.customers[name] = idOf(call("POST", "/customers", mw::Json{{"name", name}, {"phone", phone}}));
    // Suppliers owing six and seven figures, each with an order received.
    const auto supplier = [&](const std::string& name, double opening, const char* phone, double ordered) {
        const auto id = idOf(call("POST", "/suppliers", mw::Json{{"name", name}, {"phone", phone}}));
        shop_.suppliers[name] = id;
        call("PUT", "/supplier-accounts/" + std::to_string(id) + "/meta",
             mw::Json{{"opening_balance", opening}, {"terms_days", 30}, {"credit_limit", 2500000}});
        // A supplier with nothing ordered owes just the opening balance.
        if (ordered == 0)
            return;
        const mw::Json order = call(
            "POST", "/purchase-orders",
            mw::Json{
                {"supplier_id", id},
                {"lines", mw::Json::array({mw::Json{{"product_variant_id", shop_.variants.at(products[0])},
                                                    {"quantity_ordered", ordered},
                                                    {"unit_cost", 412345.50}}})}})["data"];
        // Receives the full quantity on the order's only line, whose id comes from the reply to
        // the order.
        call("POST", "/purchase-orders/" + std::to_string(order["id"].get<std::int64_t>()) + "/receive",
             mw::Json{{"lines", mw::Json::array({mw::Json{{"line_id", order["lines"][0]["id"]},
                                                          {"quantity", ordered}}})}});
    };
    // Four shawls at 412345.50 make 1649382, and with the opening 698618 that is 2348000: seven
    // figures, yet under the credit limit of 2500000.
    supplier(kHardSupplier, 698618, "041-8765432", 4);
    // And an order still to receive, its total after the supplier's long name.
    call("POST", "/purchase-orders",
         mw::Json{{"supplier_id", shop_.suppliers.at(kHardSupplier)},
                  {"lines", mw::Json::array({mw::Json{{"product_variant_id", shop_.variants.at(kHardShawl)},
                                                      {"quantity_ordered", 3},
                                                      {"unit_cost", 412345.50}}})}});
    supplier("Karachi Handloom House", 485250, "021-3456789", 0);
    // Two shawls sold: the reports' figures run to seven digits.
    call("POST", "/shifts/open", mw::Json{{"opening_float", 0}});
    // Two at 617283.75 make exactly the 1234567.50 paid, as the default tax rate is 0. Changing
    // the shawl's price means changing this amount too.
    call("POST", "/sales",
         mw::Json{{"lines", mw::Json::array({mw::Json{{"product_variant_id", shop_.variants.at(products[0])},
                                                      {"quantity", 2}}})},
                  {"payments", mw::Json::array({mw::Json{{"method", "card"}, {"amount", 1234567.50}}})}});
    // The float was 0 and the sale was paid by card, so a count of 0 leaves no difference.
    call("POST", "/shifts/close", mw::Json{{"counted_cash", 0}});
}

// Creates a category on first use and afterwards answers from shop_, so products sharing a name,
// like the two in "Bakery", share one category.
std::int64_t ScreenTestEnv::categoryId(const std::string& name) {
    if (auto it = shop_.categories.find(name); it != shop_.categories.end())
        return it->second;
    const auto id = idOf(call("POST", "/categories", mw::Json{{"name", name}}));
    shop_.categories[name] = id;
    return id;
}

std::int64_t ScreenTestEnv::addProduct(const ProductSeed& p) {
    mw::Json body{{"name", p.name},
                  {"category_id", p.category.empty() ? mw::Json(nullptr) : mw::Json(categoryId(p.category))},
                  {"barcode", textOrNull(p.barcode)},
                  {"sku", textOrNull(p.sku)},
                  {"cost_price", p.cost},
                  {"sale_price", p.price}};
    const mw::Json data = call("POST", "/products", body)["data"];
    const auto id = data["id"].get<std::int64_t>();
    shop_.products[p.name] = id;
    // Stock, orders and sales go by variant, not by product, so the first variant's id is kept
    // under the product's name. A second product of the same name would take its place in the map.
    shop_.variants[p.name] = data["variants"][0]["id"].get<std::int64_t>();
    // Must come after the variant is recorded, since setStock looks it up by name.
    if (p.stock != 0)
        setStock(p.name, p.stock);
    return id;
}

// Adds to the stock rather than setting it: -1 on the seeded Croissant takes 3 to 2. A product
// name not in shop_.variants throws.
void ScreenTestEnv::setStock(const std::string& productName, double delta) {
    call("POST", "/stock/adjust",
         mw::Json{{"product_variant_id", shop_.variants.at(productName)},
                  {"quantity_delta", delta},
                  {"reason", "Counted"}});
}

void ScreenTestEnv::setModules(const QStringList& modules) {
    // Starts as an array so that an empty list is sent as [] and not as null. The constructor
    // skips this call when no modules were asked for.
    mw::Json list = mw::Json::array();
    for (const QString& m : modules)
        list.push_back(m.toStdString());
    call("PUT", "/shop-profile/features", mw::Json{{"modules", list}});
    if (state_ && state_->user().signedIn())
        state_->reloadShopProfile();
}

// Unlike setModules, does not make a signed-in state reload anything.
void ScreenTestEnv::setAppSettings(const mw::Json& values) {
    call("PUT", "/app-settings", mw::Json{{"values", values}});
}

// Goes through the state's client instead of call(), so the shift is opened as the signed-in user,
// not as the owner by default; sign in first.
mw::Json ScreenTestEnv::openTill(double openingFloat) {
    return state_->api().post("/shifts/open", mw::Json{{"opening_float", openingFloat}})["data"];
}

void ScreenTestEnv::useLook(mw::ThemeBrightness brightness, const QString& language) {
    FrameTestEnv::useTheme(brightness, language);
}

}  // namespace mwtest
