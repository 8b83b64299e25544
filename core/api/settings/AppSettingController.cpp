/*
 * Reads and writes a shop's rows in app_settings, one short text for each key. An update first
 * goes through the whole body, testing key form, length, number range and port range in that
 * order, and gathers the accepted entries in a list; after that, one transaction writes them. An
 * empty text deletes its row, and a key the body leaves out keeps its row. Both routes answer with
 * the shop's full map, read from the table again after an update.
 */
#include "core/api/settings/AppSettingController.h"

#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/input/ValueText.h"
#include "core/db/Db.h"
#include "core/values/Numbers.h"

// Has to stand before the include: pcre2.h reads it to map its plain names to the 8-bit library,
// which takes the bytes of a std::string as they are.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace mw {

namespace {

constexpr std::size_t kMaxSettingLength = 200;

// The receipt and kitchen printers' network ports: a whole number a connection can use.
bool isPrinterPortKey(const std::string& key) {
    return key == "printer.port" || key == "kitchen.port";
}

// The bounds themselves pass: "1" and "65535" are taken, "0" and "65536" are not.
bool isPortText(const std::string& text) {
    std::int64_t port = 0;
    return parseIntText(text, port) && port >= 1 && port <= 65535;
}

// Compiled once. DOLLAR_ENDONLY: "$" must not accept a key that ends in a line break.
class SettingKeyPattern {
  public:
    static const SettingKeyPattern& instance() {
        // Built at the first call, and C++ makes other threads wait until it is ready. If the
        // constructor throws, the next call tries again.
        static const SettingKeyPattern pattern;
        return pattern;
    }

    bool matches(const std::string& key) const {
        // Matching writes into this block, so each call makes its own. The compiled pattern is
        // just read, which lets threads share it.
        std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
            pcre2_match_data_create_from_pattern(code_.get(), nullptr), &pcre2_match_data_free);
        if (!data)
            return false;
        // No match and errors both come back negative, so both refuse the key. The length is
        // passed, so a zero byte inside the key is tested like any other character.
        return pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(key.data()), key.size(), 0, 0,
                           data.get(), nullptr) >= 0;
    }

  private:
    SettingKeyPattern() : code_(compile(), &pcre2_code_free) {}

    static pcre2_code* compile() {
        static const char pattern[] = R"(^[a-z][a-z_]*\.[a-z0-9_]+$)";
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                                         PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
        if (!code)
            throw std::logic_error("the setting key pattern does not compile");
        return code;
    }

    // Not null once constructed, since compile() throws rather than hand back a null.
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code_;
};

// The settings that act as numbers at the till, and the values that make sense for them. A
// setting beyond them would price a sale, or grow a balance, past what any shop sells.
struct NumberSettingRange {
    const char* key;
    double low;
    double high;
    bool zeroSwitchesOff;  // 0 is also taken: it turns the setting's effect off
    const char* rangeText;
};

// The first two ranges start at 0, so 0 passes without the flag. The loyalty ranges start above 0
// and need it: for loyalty.earn_per, "0" and "0.01" pass while "0.005" is refused. The texts
// repeat the bounds by hand, so change both together.
constexpr NumberSettingRange kNumberSettingRanges[] = {
    {"sales.service_percent", 0, 100, false, "a number between 0 and 100"},
    {"sales.cash_rounding", 0, 1000, false, "a number between 0 and 1000"},
    {"loyalty.earn_per", 0.01, 1'000'000, true, "0 or a number between 0.01 and 1000000"},
    {"loyalty.point_value", 0.0001, 1'000'000, true, "0 or a number between 0.0001 and 1000000"},
};

// A key outside the table falls through the loop and is accepted. A listed key is settled at its
// own row, by the return or by the throw.
void checkNumberSetting(const std::string& key, const std::string& text) {
    for (const NumberSettingRange& range : kNumberSettingRanges) {
        if (key != range.key)
            continue;
        double value = 0;
        const bool readable = readSettingNumber(text, value);
        // The parse result has to count here: value starts at 0, which all four rows accept, so
        // unreadable text could otherwise pass as a zero.
        if (readable &&
            ((value >= range.low && value <= range.high) || (range.zeroSwitchesOff && value == 0)))
            return;
        throw HttpAbort(422, "The setting \"" + key + "\" must be " + range.rangeText + ".");
    }
}

Json allSettings(RequestContext& ctx) {
    Json data = Json::object();
    for (const auto& row : ctx.db.select("SELECT key, value FROM app_settings WHERE tenant_id = ?",
                                         Json::array({ctx.tenantId()}))) {
        data[valueText(row["key"])] = row["value"];
    }
    return Json{{"data", std::move(data)}};
}

}  // namespace

bool matchesSettingKey(const std::string& key) {
    return SettingKeyPattern::instance().matches(key);
}

// Works on a copy, so update stores the text as sent, comma included. A comma is not a thousands
// mark here: "1,000" becomes "1.000" and reads as 1.
bool readSettingNumber(const std::string& text, double& out) {
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', '.');
    return parseDoubleText(t, out);
}

Json AppSettingController::index(RequestContext& ctx) {
    return allSettings(ctx);
}

Json AppSettingController::update(RequestContext& ctx) {
    const Json& body = ctx.request.body;
    const auto values = body.is_object() ? body.find("values") : body.end();
    if (!body.is_object() || values == body.end() || !values->is_object())
        throw HttpAbort(422, "Send the settings as values.");

    // Every entry is checked before the first write, so a refused body leaves nothing behind.
    struct Entry {
        std::string key;
        std::string text;
    };
    std::vector<Entry> entries;
    for (auto it = values->begin(); it != values->end(); ++it) {
        const std::string& key = it.key();
        if (!matchesSettingKey(key))
            throw HttpAbort(422, "Unknown setting \"" + key + "\".");
        std::string text = valueText(it.value());
        if (characterCount(text) > kMaxSettingLength)
            throw HttpAbort(422, "The setting \"" + key + "\" is too long.");
        // Empty text asks for deletion, so the number and port checks are skipped for it and such
        // a setting can be cleared.
        if (!text.empty())
            checkNumberSetting(key, text);
        if (isPrinterPortKey(key) && !text.empty() && !isPortText(text))
            throw HttpAbort(422, "The setting \"" + key + "\" must be a port from 1 to 65535.");
        entries.push_back({key, std::move(text)});
    }

    const auto tenantId = ctx.tenantId();
    ctx.db.transaction([&] {
        for (const auto& e : entries) {
            // Once its row is gone, the key is missing from the answer instead of appearing with
            // an empty text.
            if (e.text.empty()) {
                ctx.db.execute("DELETE FROM app_settings WHERE tenant_id = ? AND key = ?",
                               Json::array({tenantId, e.key}));
            } else {
                // ON CONFLICT needs a unique index on (tenant_id, key); SQLite refuses the
                // statement without one.
                ctx.db.execute(
                    "INSERT INTO app_settings (tenant_id, key, value) VALUES (?, ?, ?) "
                    "ON CONFLICT(tenant_id, key) DO UPDATE SET value = excluded.value",
                    Json::array({tenantId, e.key, e.text}));
            }
        }
    });
    return allSettings(ctx);
}

}  // namespace mw
