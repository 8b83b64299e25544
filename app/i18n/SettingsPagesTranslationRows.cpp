#include "app/i18n/TranslationTables.h"

// Tax rates, promotions, extra fields, menu options and dining tables. English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

const std::vector<TranslationRow>& settingsPagesTranslationRows() {
    static const std::vector<TranslationRow> rows{
    };
    return rows;
}

}  // namespace mw
