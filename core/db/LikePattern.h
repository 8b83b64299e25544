#pragma once
// LIKE patterns of searched texts. SQLite refuses a pattern longer than its connection's limit
// (50,000 bytes unless built otherwise) with an error instead of matching nothing. A text that
// long is longer than anything a shop stores in a searched column, so its pattern is bound as
// NULL, which LIKE never matches: the search answers with no rows.
#include "core/values/Json.h"

#include <string>

namespace mw {

class Db;

// "%text%": the text anywhere in the column, its "%" and "_" still wildcards.
Json likeAnywhere(const Db& db, const std::string& text);

// The text literally at the start of the column, "%", "_" and "\" escaped with "\": for
// "col LIKE ? ESCAPE '\'".
Json likeLiteralPrefix(const Db& db, const std::string& text);

}  // namespace mw
