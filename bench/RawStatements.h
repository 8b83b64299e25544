#pragma once
// The raw floor of the sale benchmarks: each statement prepared once, then bound, stepped to the
// end with every column read by its type, and reset, as the program's statement cache does.
#include "core/db/OpenDb.h"
#include "core/memory/HeapReuse.h"
#include "core/values/Clock.h"
#include "core/values/Json.h"
#include "core/values/Times.h"

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

namespace mwbench {

inline void check(int rc, sqlite3* h) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(h));
}

class RawStatements {
  public:
    explicit RawStatements(sqlite3* h) : h_(h) {}
    ~RawStatements() {
        for (auto& [sql, st] : cache_)
            sqlite3_finalize(st);
    }
    RawStatements(const RawStatements&) = delete;
    RawStatements& operator=(const RawStatements&) = delete;
    long long run(const std::string& sql, const mw::Json& params = mw::Json::array()) {
        sqlite3_stmt*& st = cache_[sql];
        if (!st)
            check(sqlite3_prepare_v2(h_, sql.c_str(), -1, &st, nullptr), h_);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int at = static_cast<int>(i + 1);
            const mw::Json& p = params[i];
            if (p.is_number_integer())
                check(sqlite3_bind_int64(st, at, p.get<long long>()), h_);
            else if (p.is_number())
                check(sqlite3_bind_double(st, at, p.get<double>()), h_);
            else if (p.is_null())
                check(sqlite3_bind_null(st, at), h_);
            else
                check(
                    sqlite3_bind_text(st, at, p.get_ref<const std::string&>().c_str(), -1, SQLITE_TRANSIENT),
                    h_);
        }
        long long n = 0;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                switch (sqlite3_column_type(st, c)) {
                    case SQLITE_TEXT:
                        n += sqlite3_column_bytes(st, c);
                        break;
                    case SQLITE_FLOAT:
                        n += static_cast<long long>(sqlite3_column_double(st, c));
                        break;
                    default:
                        n += sqlite3_column_int64(st, c);
                }
            }
        }
        check(rc, h_);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        last_ = sqlite3_last_insert_rowid(h_);
        return n;
    }
    long long lastId() const { return last_; }

  private:
    sqlite3* h_;
    std::map<std::string, sqlite3_stmt*> cache_;
    long long last_ = 0;
};

// The start of a sale benchmark over its kept shops: each line printed as it comes, freed memory
// kept for reuse as in the program, the cipher's log quiet, and the clock at the shops' "now".
inline void startSaleBench() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    mw::keepFreedHeapForReuse();
    mw::silenceCipherLog();
    mw::setClock([] { return *mw::parseDateOrNull("2026-06-30T18:00:00Z"); });
}

}  // namespace mwbench
