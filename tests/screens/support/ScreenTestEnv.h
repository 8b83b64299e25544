#pragma once
// What a screen test runs against: the real backend and route table over a database (keyed as the
// program keys it when asked) in a temporary data folder, a shop seeded through the API as a shop owner would
// set it up, and the app state signed in through the real session.
//
// The seeded shop (names are the keys of SeededShop's maps):
//   users     "owner" (Owner), "manager" (Manager, PIN kManagerPin), "cashier" (Cashier), all
//             with the password kPassword
//   products  Bread Loaf (Bakery, barcode 4006381333931, SKU BRD-01, 40 on hand),
//             Croissant (Bakery, SKU CRS-02, 3 on hand, reorder level 5: low stock),
//             Cappuccino (Drinks, options: Milk required {Whole 0, Oat 0.50},
//                         Extras multi {Extra shot 0.80, Syrup 0.40}; 100 on hand),
//             Orange Juice (Drinks, barcode 5000112637922, none on hand),
//             Cheddar 200g (Dairy, 12 on hand),
//             Phone Charger (no category, serial numbers tracked, 12 months warranty, 5 on hand)
//   customers Ayesha Khan (0300-1234567), Bilal Ahmed (bilal@example.com)
//   settings  tax 0 %, currency "$" ("€" after the amount in the comma shop)
// With MIRROWEN_TEST_COMMA_SHOP=1 in the environment (the "_comma" run of every screen test),
// the shop writes amounts as 1.234,50 instead of 1,234.50. The shop is seeded once per process for
// each set of options and copied for every test after the first.
//
// The hard shop (ScreenShopOptions::hardShop, the "hard-" and "hardcomma-" rows of the picture
// tests) is the seeded shop with real data beside it, in rupees grouped in lakhs ("Rs 23,48,000.00";
// the "hardcomma-" rows write "23.48.000,00 €"):
//   products  names of 60 characters in Latin, Urdu, Devanagari and Bengali, one of them at
//             6,17,283.75 of which two are sold; twelve products of one long name made as the
//             variants maker makes them ("<name> - M / Indigo", kHardVariantName)
//   customers names of 60 characters in each script, with phones
//   suppliers one of 50 characters owing 23,48,000.00 with an order received and one to receive, one
//             owing 4,85,250.00
#include "app/AppTestBackend.h"
#include "app/CountingApiClient.h"
#include "app/state/AppState.h"
#include "app/theme/Theme.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace mwtest {

inline constexpr const char* kPassword = "secret1";
inline constexpr const char* kManagerPin = "4321";

// True when this run is the comma-decimal one (MIRROWEN_TEST_COMMA_SHOP=1).
bool commaShopRun();
// The hard shop's rows of a data-driven test: the row's tag holds "hard-" (a point shop) or
// "hardcomma-" (a comma shop).
bool hardShopRow();
bool hardCommaRow();

// What the hard shop holds, for tests that look for it.
inline constexpr const char* kHardVariantName =
    "Embroidered Cotton Kurtas with Hand Mirror Work, Lawn Summer";
inline constexpr const char* kHardShawl = "Handwoven Pure Pashmina Shawl with Paisley Border, Kashmir 26";
inline constexpr const char* kHardSupplier = "Faisalabad Premium Yarn & Cotton Traders (Pvt) Ltd";

struct ScreenShopOptions {
    bool commaDecimal = commaShopRun() || hardCommaRow();
    QStringList modules{};    // shop modules switched on ("tables", "serials", "quick_tiles", ...)
    bool seedCatalog = true;  // false: users and settings only, no products or customers
    // Keys the database as the program does. Off by default: a keyed open derives its key anew
    // (about half a second with this machine's OpenSSL), and a screen shows the same shop either way.
    bool encrypted = false;
    // The seeded shop with the hard shop's data beside it (needs seedCatalog).
    bool hardShop = hardShopRow();
};

struct SeededShop {
    std::map<std::string, std::int64_t> roles;       // role name -> id
    std::map<std::string, std::int64_t> users;       // username -> id
    std::map<std::string, std::int64_t> categories;  // name -> id
    std::map<std::string, std::int64_t> products;    // name -> product id
    std::map<std::string, std::int64_t> variants;    // product name -> its (first) variant id
    std::map<std::string, std::int64_t> optionGroups;
    std::map<std::string, std::int64_t> customers;
    std::map<std::string, std::int64_t> suppliers;  // the hard shop's
};

// One product to add; blank texts are sent as null.
struct ProductSeed {
    std::string name;
    double price = 1;
    std::string category{};  // made when the shop has none of that name
    std::string barcode{};
    std::string sku{};
    double stock = 0;  // on hand in the owner's branch
    double cost = 0;
};

class ScreenTestEnv {
  public:
    explicit ScreenTestEnv(ScreenShopOptions options = {});
    ~ScreenTestEnv();
    ScreenTestEnv(const ScreenTestEnv&) = delete;
    ScreenTestEnv& operator=(const ScreenTestEnv&) = delete;

    // A call to the backend as the owner (or with the given token), past the app state.
    mw::Json call(const std::string& method, const std::string& path,
                  const mw::Json& body = mw::Json::object(), const std::string& token = "");

    // Signs the app state in through the real session and waits for the shop profile.
    void signInAs(const std::string& username);
    // A role with exactly these permissions (made through the API); answers its id.
    std::int64_t addRole(const std::string& name, const mw::Json& permissions);
    // A user on the named role (made through the API); answers the user's id.
    std::int64_t addUser(const std::string& username, const std::string& role,
                         const std::optional<std::string>& pin = std::nullopt);

    std::int64_t addProduct(const ProductSeed& product);
    std::int64_t categoryId(const std::string& name);
    void setStock(const std::string& productName, double delta);
    void setModules(const QStringList& modules);
    void setAppSettings(const mw::Json& values);
    // The shop's money decimals (2 as seeded); the signed-in app state follows at once.
    void setMoneyDecimals(int decimals);
    // Opens a till for the signed-in user through the app state's client.
    mw::Json openTill(double openingFloat = 0);

    // The direct database handle: for bulk fixtures (tens of thousands of rows) only.
    mw::Db& db() { return *backend.db; }
    mw::AppState& state() { return *state_; }
    // The app state's client: counts calls and makes chosen ones fail ("GET /products").
    CountingApiClient& calls() { return *calls_; }
    const SeededShop& shop() const { return shop_; }
    bool commaDecimal() const { return options_.commaDecimal; }

    // Interface language and theme for the whole application.
    static void useLook(mw::ThemeBrightness brightness, const QString& language);

    TempConfigHome config;
    AppTestBackend backend;
    std::string owner;  // the owner's token

  private:
    // The data folder of a shop seeded before in this process with the same options, its key's
    // protector copied into this test's configuration folder; empty when there is none yet.
    static std::string seededFolderFor(const ScreenShopOptions& options, const TempConfigHome& config);
    void keepAsSeeded();
    void seedUsers();
    void seedSettings();
    void putShopProfile(int decimals);
    void seedCatalog();
    void seedHardShop();

    ScreenShopOptions options_;
    SeededShop shop_;
    std::unique_ptr<mw::ApiClient> inner_;
    CountingApiClient* calls_ = nullptr;  // owned by the app state
    std::unique_ptr<mw::AppState> state_;
};

}  // namespace mwtest
