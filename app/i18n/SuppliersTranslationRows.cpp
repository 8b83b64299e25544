#include "app/i18n/TranslationTables.h"

// Suppliers, their editor, payments and credit notes, and the payables report. English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

const std::vector<TranslationRow>& suppliersTranslationRows() {
    static const std::vector<TranslationRow> rows{
    };
    return rows;
}

}  // namespace mw
