#pragma once
// The theme the application applied last, for screens that need its colours and text fonts
// while they build. Until one is applied it is the one the current choice and language give.
#include "app/theme/Theme.h"

namespace mw {

class ActiveTheme {
  public:
    static const Theme& get();
    static void set(const Theme& theme);
};

}  // namespace mw
