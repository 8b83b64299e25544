#include "tools/ToolShop.h"

#include <exception>
#include <iostream>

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

}  // namespace mw
