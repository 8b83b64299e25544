#pragma once
// Number and value helpers: reading stored values as numbers, money rounding and the
// fixed-decimal texts that replies and messages use.
#include "core/values/Json.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace mw {

// A text that should have been a number and is not (decimalText).
class FormatError : public std::runtime_error {
  public:
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

// The decimals of money in the current request (0 to 4); set by the dispatcher for every
// signed-in request. One shop per database, so every request sets the same value.
int moneyPlaces();
void setMoneyPlaces(int places);

std::int64_t toInt(const Json& v);
double toDouble(const Json& v);
// Half away from zero, with a guard for values that sit just below a half (2.675 -> 2.68).
double roundPlaces(int places, double x);
double roundMoney(double x);
double roundMoney(double x, int places);
// null -> null; else the value rounded and written with exactly `places` decimals.
Json decimalText(const Json& v, int places);
// |x| with moneyPlaces decimals, grouped by "," every three digits, "-" in front when negative.
std::string groupedNumberText(double x);
bool isTruthy(const Json& v);
std::string asText(const Json& v);

// A number of an API reply, which may hold it as a number or as a text ("12.50", " 3 "): read
// the same on every machine, never through its locale; nothing for null, a missing value, a
// text that is not one number, another type, or a value that is not finite.
std::optional<double> replyNumber(const Json& value);
// The number under `key` of a reply's object, or `fallback` where it holds none.
double replyNumberAt(const Json& object, const char* key, double fallback = 0);

// Parsing helpers shared with validation: a whole text read as a number, or nothing.
bool parseDoubleText(const std::string& text, double& out);
bool parseIntText(const std::string& text, std::int64_t& out);

}  // namespace mw
