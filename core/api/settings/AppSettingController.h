#pragma once
#include "core/db/Json.h"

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

}  // namespace mw
