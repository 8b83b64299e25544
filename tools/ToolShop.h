#pragma once
// A data folder opened as the program opens it (folder lock, key, start-up tasks, schema), with
// the API over it. The developer commands share it; a token set on api() signs their calls in.
#include "core/api/ApiDispatcher.h"
#include "core/db/DataFolderLock.h"
#include "core/db/Db.h"

#include <memory>
#include <string>

namespace mw {

class ToolShop {
  public:
    // Throws when the folder cannot be opened; the message is for the developer.
    explicit ToolShop(const std::string& dataFolder);
    // The folder opened, or null after telling the developer on standard error why it could not be.
    static std::unique_ptr<ToolShop> open(const std::string& dataFolder);
    ApiDispatcher& api() { return *api_; }
    Db& db() { return *db_; }

  private:
    std::unique_ptr<DataFolderLock> lock_;  // held while the tool runs: one program per data folder
    std::unique_ptr<Db> db_;
    std::unique_ptr<ApiDispatcher> api_;
};

}  // namespace mw
