#include "app/i18n/TranslationTables.h"

// The sizes-and-colours maker and the barcode labels screen. English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

const std::vector<TranslationRow>& productToolsTranslationRows() {
    static const std::vector<TranslationRow> rows{
    };
    return rows;
}

}  // namespace mw
