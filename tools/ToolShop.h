#pragma once
// A data folder opened as the program opens it (ShopStart: folder lock, key, start-up tasks,
// schema), with the API over it. The developer commands share it; a token set on api() signs
// their calls in.
#include "backend/start/ShopStart.h"
#include "core/api/ApiDispatcher.h"
#include "core/db/Db.h"

#include <memory>
#include <string>

namespace mw {

class ToolShop {
  public:
    // Throws when the folder cannot be opened, with the program's message.
    explicit ToolShop(const std::string& dataFolder);
    // The folder opened, or null after telling the developer on standard error why it could not be.
    static std::unique_ptr<ToolShop> open(const std::string& dataFolder);
    // Whether the folder holds a shop's database. The commands that read a shop check it before
    // opening, since opening a folder without one makes a new empty shop there; when it holds none
    // this says so on standard error.
    static bool holdsShop(const std::string& dataFolder);
    ApiDispatcher& api() { return *start_.dispatcher(); }
    Db& db() { return *start_.database(); }

  private:
    ShopStart start_;  // holds the folder's lock while the tool runs: one program per data folder
};

}  // namespace mw
