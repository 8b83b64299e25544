#pragma once
// A table's or column's name written into SQL, for the few statements whose names are not fixed
// in the text (the row helpers, the migrations, the pictures' owner tables).
#include <string>
#include <string_view>

namespace mw {

// The name in double quotes, each double quote inside doubled: always one identifier.
std::string quotedSqlName(std::string_view name);

}  // namespace mw
