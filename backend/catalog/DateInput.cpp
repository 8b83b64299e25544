#include "backend/catalog/DateInput.h"

#include "core/values/Numbers.h"
#include "core/values/Times.h"

namespace mw {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::string> dateInputText(const Json& value) {
    // The rule reads numbers as their text too (20250310).
    if (!value.is_string() && !value.is_number_integer())
        return std::nullopt;
    const std::string s = asText(value);
    if (!parseDateOrNull(s))
        return std::nullopt;
    // The text is a valid date from here on: an optional sign, then "Y...-MM-dd" or "Y...MMdd".
    if (s[0] == '-')
        return std::nullopt;
    const std::size_t start = s[0] == '+' ? 1 : 0;
    std::size_t digits = 0;
    while (start + digits < s.size() && isDigit(s[start + digits]))
        ++digits;
    const bool dashed = start + digits < s.size() && s[start + digits] == '-';
    const std::size_t yearDigits = dashed ? digits : digits - 4;
    const std::string year = s.substr(start, yearDigits);
    const std::size_t monthAt = start + yearDigits + (dashed ? 1 : 0);
    const std::size_t dayAt = monthAt + 2 + (dashed ? 1 : 0);
    const long long y = std::stoll(year);
    if (y > 9999)
        return std::nullopt;
    std::string out = std::to_string(y);
    out.insert(0, 4 - out.size(), '0');
    return out + "-" + s.substr(monthAt, 2) + "-" + s.substr(dayAt, 2);
}

RuleFunction storableDate(const std::string& field) {
    return [field](const Json& value) -> std::optional<std::string> {
        // Texts the "date" rule refuses are its to report.
        if (!parseDateOrNull(asText(value)))
            return std::nullopt;
        if (dateInputText(value))
            return std::nullopt;
        return "The " + field + " field must be a valid date.";
    };
}

}  // namespace mw
