/*
 * Builds a quoted SQL identifier byte by byte: a"b becomes "a""b".
 */
#include "core/db/SqlName.h"

namespace mw {

std::string quotedSqlName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace mw
