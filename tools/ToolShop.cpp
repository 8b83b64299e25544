#include "tools/ToolShop.h"

#include "backend/routes/BuildRouteTable.h"
#include "core/db/DataPaths.h"
#include "core/db/DbKeyStore.h"
#include "core/db/OpenDb.h"
#include "tools/StartupTasks.h"

#include <exception>
#include <filesystem>
#include <iostream>

namespace mw {

ToolShop::ToolShop(const std::string& dataFolder) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    lock_ = std::make_unique<DataFolderLock>(dataFolder);
    const std::string key = DbKeyStore(dataFolder).loadOrCreateKey();
    runToolStartupTasks(dataFolder, key);
    db_ = openShopDb(databasePathOf(dataFolder), key);
    api_ = std::make_unique<ApiDispatcher>(*db_, dataFolder, buildRouteTable());
}

std::unique_ptr<ToolShop> ToolShop::open(const std::string& dataFolder) {
    try {
        return std::make_unique<ToolShop>(dataFolder);
    } catch (const std::exception& e) {
        std::cerr << "Could not open the shop data. " << e.what() << "\n";
        return nullptr;
    }
}

}  // namespace mw
