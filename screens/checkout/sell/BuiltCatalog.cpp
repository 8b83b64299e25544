#include "screens/checkout/sell/BuiltCatalog.h"

#include <exception>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace mw {

namespace {

// One half of the list, read in with its search texts and category names.
struct Part {
    std::vector<CatalogProduct> products;
    std::vector<ProductGridModel::Keys> keys;
    std::set<std::string> categories;
    std::exception_ptr failure;

    void read(const Json& list, std::size_t begin, std::size_t end) {
        try {
            products = CatalogProduct::listFromJson(list, begin, end);
            keys = ProductGridModel::keysOf(products);
            for (const CatalogProduct& p : products) {
                if (p.categoryName)
                    categories.insert(*p.categoryName);
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
};

}  // namespace

BuiltCatalog BuiltCatalog::fromList(const Json& list) {
    if (!list.is_array())
        throw std::invalid_argument("the product list is not a list");
    // Reading a big catalogue in takes a quarter of its request's time: a second thread shares
    // it, as the window's thread does no work meanwhile.
    const std::size_t half = list.size() / 2;
    Part head, tail;
    std::thread helper([&] { tail.read(list, half, list.size()); });
    head.read(list, 0, half);
    helper.join();
    for (const Part* part : {&head, &tail}) {
        if (part->failure)
            std::rethrow_exception(part->failure);
    }

    BuiltCatalog built;
    built.products = std::move(head.products);
    built.products.reserve(list.size());
    std::move(tail.products.begin(), tail.products.end(), std::back_inserter(built.products));
    built.gridKeys = std::move(head.keys);
    built.gridKeys.reserve(list.size());
    std::move(tail.keys.begin(), tail.keys.end(), std::back_inserter(built.gridKeys));
    built.barcodes = BarcodeIndex::of(built.products);
    head.categories.merge(tail.categories);
    // std::set<std::string> orders by bytes; UTF-8 keeps the order of character codes.
    built.categories.reserve(static_cast<int>(head.categories.size()));
    for (const std::string& name : head.categories)
        built.categories.append(QString::fromStdString(name));
    return built;
}

}  // namespace mw
