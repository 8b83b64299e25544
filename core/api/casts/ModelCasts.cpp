#include "core/api/casts/ModelCasts.h"

#include <unordered_map>

namespace mw {

const ModelCasts& modelCastsFor(std::string_view table) {
    // Built once: rows are cast by the thousand, the lookup must stay a hash probe.
    static const std::unordered_map<std::string_view, const ModelCasts*> byTable = [] {
        std::unordered_map<std::string_view, const ModelCasts*> index;
        for (const auto& entry : modelCastTable())
            index.emplace(entry.table, &entry.casts);
        return index;
    }();
    static const ModelCasts none;
    const auto it = byTable.find(table);
    return it == byTable.end() ? none : *it->second;
}

}  // namespace mw
