// mirrowen-sums DATA_FOLDER: builds the reports' kept sums afresh from the sales, and says whether
// the sums kept until then agreed with them. Exit status 0 when they agreed (or were already
// marked to be built afresh), 1 when they did not, 2 on a wrong call, a folder that holds no shop or an
// unreadable folder.
#include "backend/catalog/reports/KeptSums.h"
#include "tools/ToolShop.h"

#include <exception>
#include <iostream>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: mirrowen-sums DATA_FOLDER\n";
        return 2;
    }
    if (!mw::ToolShop::holdsShop(argv[1]))
        return 2;
    const std::unique_ptr<mw::ToolShop> shop = mw::ToolShop::open(argv[1]);
    if (!shop)
        return 2;
    try {
        const mw::keptsums::Check check = mw::keptsums::rebuildAndCompare(shop->db());
        if (check.wasMarked) {
            std::cout << "The kept sums were marked to be built afresh; built now from the sales ("
                      << check.rows << " rows).\n";
            return 0;
        }
        if (check.differing == 0) {
            std::cout << "The kept sums agreed with the sales (" << check.rows << " rows).\n";
            return 0;
        }
        std::cout << "The kept sums did NOT agree with the sales: " << check.differing
                  << " rows differed (first: " << check.firstDifference << "). Built afresh (" << check.rows
                  << " rows).\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "Could not rebuild the kept sums. " << e.what() << "\n";
        return 2;
    }
}
