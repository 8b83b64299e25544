#include "app/i18n/TranslationTables.h"

// Purchase orders, the new-order and receive dialogs and the low stock list. English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

const std::vector<TranslationRow>& purchasingTranslationRows() {
    static const std::vector<TranslationRow> rows{
    };
    return rows;
}

}  // namespace mw
