/*
 * Turns the shop's map of setting keys into a PrinterSettings record, turns the record back into
 * such a map, and makes the target a record describes. Loading calls the reply function, takes the
 * "data" object and reads each field by its prefixed key, with the default record filling the
 * gaps. A text field of the wrong type throws, while an unreadable number quietly becomes its
 * default. The two load functions catch std::exception and answer with the default record, which
 * names no printer.
 */
#include "output/printer/PrinterSettings.h"

#include "core/values/Numbers.h"
#include "output/printer/NetworkPrinter.h"
#include "output/printer/WindowsPrinter.h"

#include <limits>
#include <stdexcept>

namespace mw {

namespace {

// A missing key and a stored null look the same to the callers: both give nullptr. Otherwise the
// pointer leads into the settings map itself, so it holds only while that map lives unchanged.
const Json* settingOf(const Json& settings, const std::string& key) {
    if (!settings.is_object())
        return nullptr;
    const auto it = settings.find(key);
    return it == settings.end() || it->is_null() ? nullptr : &*it;
}

QString textSetting(const Json& settings, const std::string& key, const QString& fallback) {
    const Json* v = settingOf(settings, key);
    if (!v)
        return fallback;
    if (!v->is_string())
        throw std::invalid_argument("The setting \"" + key + "\" is not a text.");
    return QString::fromStdString(v->get_ref<const std::string&>());
}

// Numbers and flags are read from their text; a stored number counts as its digits.
std::optional<std::string> rawSetting(const Json& settings, const std::string& key) {
    const Json* v = settingOf(settings, key);
    if (!v)
        return std::nullopt;
    return v->is_string() ? v->get<std::string>() : encodeJson(*v);
}

// Text that is no number and a number outside int both give nothing, so the caller's default
// applies. The bounds are checked on the 64-bit value before the cast: 3000000000 is dropped here
// instead of turning into some other int.
std::optional<int> intSetting(const Json& settings, const std::string& key) {
    const auto raw = rawSetting(settings, key);
    std::int64_t n = 0;
    if (!raw || !parseIntText(*raw, n) || n < std::numeric_limits<int>::min() ||
        n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(n);
}

// The fallback counts only when the key is missing or null. A stored value is on for exactly "1"
// or "true"; "TRUE", "yes" or an empty text is off even where the fallback is true.
bool flagSetting(const Json& settings, const std::string& key, bool fallback) {
    const auto raw = rawSetting(settings, key);
    if (!raw)
        return fallback;
    return *raw == "1" || *raw == "true";
}

}  // namespace

const PrinterSettings& PrinterSettings::defaults() {
    static const PrinterSettings record;
    return record;
}

// The keys and text forms must stay in step with printerSettingsFrom, which reads them back: flags
// go out as "1" or "0", the form flagSetting understands.
Json PrinterSettings::toSettingsMap(const std::string& prefix) const {
    Json map = Json::object();
    map[prefix + ".type"] = type.toStdString();
    map[prefix + ".name"] = name.toStdString();
    map[prefix + ".host"] = host.toStdString();
    map[prefix + ".port"] = std::to_string(port);
    map[prefix + ".paper"] = std::to_string(paper);
    map[prefix + ".mode"] = mode.toStdString();
    map[prefix + ".cut"] = cut ? "1" : "0";
    map[prefix + ".drawer"] = drawer ? "1" : "0";
    map[prefix + ".autoprint"] = autoprint ? "1" : "0";
    return map;
}

// The conditions must match isPrinterConfigured: a record that passes there gets a target here. An
// unknown type, or a known one without its name or host, gives nullptr, which callers have to
// check.
std::shared_ptr<PrintTarget> PrinterSettings::target() const {
    if (type == QLatin1String("windows") && !name.isEmpty())
        return std::make_shared<WindowsPrinter>(name);
    if (type == QLatin1String("network") && !host.isEmpty())
        return std::make_shared<NetworkPrinter>(host, port);
    return nullptr;
}

PrinterSettings printerSettingsFrom(const Json& settings, const std::string& prefix) {
    const PrinterSettings& d = PrinterSettings::defaults();
    PrinterSettings s;
    s.type = textSetting(settings, prefix + ".type", d.type);
    s.name = textSetting(settings, prefix + ".name", d.name);
    s.host = textSetting(settings, prefix + ".host", d.host);
    s.port = intSetting(settings, prefix + ".port").value_or(d.port);
    // Anything but 58 becomes 80, a missing or unreadable value included: "58" gives 58, "72"
    // gives 80. An empty optional never equals 58, so it needs no check of its own.
    s.paper = intSetting(settings, prefix + ".paper") == 58 ? 58 : 80;
    s.mode = textSetting(settings, prefix + ".mode", d.mode);
    s.cut = flagSetting(settings, prefix + ".cut", d.cut);
    s.drawer = flagSetting(settings, prefix + ".drawer", d.drawer);
    s.autoprint = flagSetting(settings, prefix + ".autoprint", d.autoprint);
    return s;
}

bool isPrinterConfigured(const PrinterSettings& s) {
    if (s.type == QLatin1String("windows"))
        return !s.name.isEmpty();
    if (s.type == QLatin1String("network"))
        return !s.host.isEmpty();
    return false;
}

PrinterSettings withoutDrawer(const PrinterSettings& settings) {
    PrinterSettings copy = settings;
    copy.drawer = false;
    return copy;
}

namespace {

// The settings map of the shop; throws when the call or its reply fails.
Json fetchSettings(const SettingsReply& settingsReply) {
    const Json reply = settingsReply();
    // One arm of the choice is a temporary, so the result is a copy, and binding it to the
    // reference keeps it alive until the return. Without a "data" entry it is null and fails the
    // object check below.
    const Json& data = reply.is_object() && reply.contains("data") ? reply["data"] : Json();
    if (!data.is_object())
        throw std::runtime_error("The settings reply holds no settings.");
    return data;
}

}  // namespace

// It is all or nothing: one text field of the wrong type gives the default record, not the other
// fields as stored.
PrinterSettings loadPrinterSettings(const SettingsReply& settingsReply, const std::string& prefix) {
    try {
        return printerSettingsFrom(fetchSettings(settingsReply), prefix);
    } catch (const std::exception&) {
        return PrinterSettings::defaults();
    }
}

PrinterSettings loadKitchenPrinterSettings(const SettingsReply& settingsReply) {
    try {
        const Json settings = fetchSettings(settingsReply);
        const PrinterSettings kitchen = printerSettingsFrom(settings, "kitchen");
        // One fetched map serves both prefixes. A kitchen of type "network" with an empty host
        // counts as not set up, so the receipt printer's record is used; an exception while
        // reading the kitchen's fields skips this step and ends in the defaults.
        return isPrinterConfigured(kitchen) ? kitchen : printerSettingsFrom(settings, "printer");
    } catch (const std::exception&) {
        return PrinterSettings::defaults();
    }
}

}  // namespace mw
