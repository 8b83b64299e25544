#include "app/i18n/TranslationTables.h"

// Staff, roles and the role editor. English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

const std::vector<TranslationRow>& staffTranslationRows() {
    static const std::vector<TranslationRow> rows{
    };
    return rows;
}

}  // namespace mw
