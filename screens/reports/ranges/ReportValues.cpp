/*
 * Looks values up in a parsed reply so that a missing key or a value of another type becomes an
 * empty list, map or text. The readers go through valueAt, which hands back a reference into the
 * reply or to a static null. A list or map taken from a reply is therefore valid just as long as
 * that reply.
 */
#include "screens/reports/ranges/ReportValues.h"

#include "i18n/MoneyFormat.h"
#include "i18n/TextRuns.h"

namespace mw {

namespace {

const Json& emptyList() {
    static const Json list = Json::array();
    return list;
}

const Json& emptyMap() {
    static const Json map = Json::object();
    return map;
}

// The none value is static because callers receive a reference, which a temporary could not back.
const Json& valueAt(const Json& row, const char* key) {
    static const Json none;
    if (!row.is_object())
        return none;
    const auto found = row.find(key);
    return found == row.end() ? none : *found;
}

}  // namespace

const Json& replyList(const Json& reply, const char* key) {
    const Json& list = valueAt(reply, key);
    return list.is_array() ? list : emptyList();
}

const Json& replyMap(const Json& reply, const char* key) {
    const Json& map = valueAt(reply, key);
    return map.is_object() ? map : emptyMap();
}

QString textAt(const Json& row, const char* key) {
    const Json& value = valueAt(row, key);
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return numberText(value);
}

QString numberText(const Json& value) {
    return value.is_number() ? formatDecimal(value.get<double>()) : QString();
}

QString numberAt(const Json& row, const char* key) {
    return numberText(valueAt(row, key));
}

QString numberRun(const QString& text) {
    return text.isEmpty() ? text : leftToRightRun(text);
}

QString marginText(const Json& value) {
    return value.is_number() ? formatPercent(value.get<double>()) : QString();
}

}  // namespace mw
