#pragma once
#include "core/values/Json.h"

#include <optional>
#include <string>

namespace mw {

class RequestContext;

// The text of one of the shop's app_settings, or nothing.
std::optional<std::string> readAppSetting(RequestContext& ctx, const std::string& key);
// The setting read as a number, "," taken as the decimal mark ("2,5" is 2.5); unset or
// unreadable gives the default.
double appSettingNumber(RequestContext& ctx, const std::string& key, double fallback);

}  // namespace mw
