/*
 * Both builders add wildcards to the searched text and pass the finished pattern through one
 * length check, which answers JSON null when it is too long.
 */
#include "core/db/LikePattern.h"

#include "core/db/Db.h"

#include <sqlite3.h>

namespace mw {

namespace {

Json boundPattern(const Db& db, std::string pattern) {
    // A new value of -1 reads the limit without changing it.
    const int limit = sqlite3_limit(db.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    // The length is in bytes and includes the added wildcards and backslashes.
    if (pattern.size() > static_cast<std::size_t>(limit))
        return Json(nullptr);
    return Json(std::move(pattern));
}

}  // namespace

Json likeAnywhere(const Db& db, const std::string& text) {
    std::string like;
    like.reserve(text.size() + 2);
    like += '%';
    like += text;
    like += '%';
    return boundPattern(db, std::move(like));
}

Json likeLiteralPrefix(const Db& db, const std::string& text) {
    std::string like;
    like.reserve(text.size() + 1);
    for (const char c : text) {
        // Turns 5%_a into 5\%\_a before the closing wildcard is added.
        if (c == '%' || c == '_' || c == '\\')
            like += '\\';
        like += c;
    }
    like += '%';
    return boundPattern(db, std::move(like));
}

}  // namespace mw
