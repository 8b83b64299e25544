#include "backend/catalog/products/PictureKinds.h"

namespace mw {

namespace {

// Owner tables come from here only, never from the request path.
constexpr PictureKind kPictureKinds[] = {
    {"shop", "", "settings.manage"},
    {"product", "products", "catalog.manage"},
    {"category", "categories", "catalog.manage"},
    {"supplier", "suppliers", "catalog.manage"},
    {"vendor", "vendors", "catalog.manage"},
    {"customer", "customers", "customers.manage"},
    {"user", "users", "users.manage"},
};

}  // namespace

const PictureKind* findPictureKind(std::string_view kind) {
    for (const auto& entry : kPictureKinds) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

}  // namespace mw
