#pragma once
#include <string_view>

namespace mw {

// A kind of record that can hold a picture: the table of its owner (empty for the shop
// itself, whose id is the tenant's) and the permission needed to change its picture.
struct PictureKind {
    std::string_view kind;
    std::string_view ownerTable;
    std::string_view permission;
};

// The kind's entry, or nullptr for a kind that is not listed.
const PictureKind* findPictureKind(std::string_view kind);

}  // namespace mw
