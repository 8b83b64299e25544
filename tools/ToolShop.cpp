/*
 * Opens a data folder by running the whole start sequence in the constructor; open() turns a
 * std::exception from it into a message and null, while holdsShop() only looks for the database
 * file.
 */
#include "tools/ToolShop.h"

#include "core/db/DataPaths.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace mw {

ToolShop::ToolShop(const std::string& dataFolder) : start_(dataFolder) {
    start_.runAll();
}

std::unique_ptr<ToolShop> ToolShop::open(const std::string& dataFolder) {
    try {
        return std::make_unique<ToolShop>(dataFolder);
    } catch (const std::exception& e) {
        std::cerr << "Could not open the shop data. " << e.what() << "\n";
        return nullptr;
    }
}

bool ToolShop::holdsShop(const std::string& dataFolder) {
    // With ec, a failed look-up counts as no shop instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(databasePathOf(dataFolder), ec))
        return true;
    std::cerr << "The folder " << dataFolder
              << " holds no shop (it has no database.sqlite). Give the data folder of a shop.\n";
    return false;
}

}  // namespace mw
