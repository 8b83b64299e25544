#pragma once
#include "core/values/Json.h"

#include <string>

namespace mw {

class RequestContext;

// The shop's map of dotted setting keys to short texts, read and written whole.
class AppSettingController {
  public:
    static Json index(RequestContext& ctx);
    static Json update(RequestContext& ctx);
};

// True when the key has the form area, one dot, name ("backup.auto", "a_b.c9"). Keys with
// more dots belong to the routes that write them.
bool matchesSettingKey(const std::string& key);

// A setting's text read as a number, "," taken as the decimal mark ("2,5" is 2.5).
bool readSettingNumber(const std::string& text, double& out);

}  // namespace mw
