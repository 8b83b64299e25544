#include "app/i18n/TranslationTables.h"

// The reports hub, the range bars, the range reports and the expenses page. English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

const std::vector<TranslationRow>& reportsTranslationRows() {
    static const std::vector<TranslationRow> rows{
    };
    return rows;
}

}  // namespace mw
