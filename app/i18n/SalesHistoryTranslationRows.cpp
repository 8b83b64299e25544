/*
 * Provides the labels and result messages for returning goods from a past sale, as a five-language
 * table created on the first call and reused afterwards.
 */
#include "app/i18n/TranslationTables.h"

// The sales history page and its return dialog: English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// Callers share one read-only table, and its address stays the same from call to call.
const std::vector<TranslationRow>& salesHistoryTranslationRows() {
    // "Return failed: " keeps its last space in each language so that a reason can follow.
    // {amount} takes the sum to hand back.
    static const std::vector<TranslationRow> rows{
        {"Return", "Devolución", "واپسی", "वापसी", "ফেরত"},
        {"Reason", "Motivo", "وجہ", "कारण", "কারণ"},
        {"Return qty", "Cant. a devolver", "واپسی کی تعداد", "वापसी मात्रा", "ফেরতের পরিমাণ"},
        {"Process Return", "Procesar devolución", "واپسی مکمل کریں", "वापसी पूरी करें", "ফেরত সম্পন্ন করুন"},
        {"Return processed.", "Devolución procesada.", "واپسی مکمل ہو گئی۔", "वापसी पूरी हो गई।", "ফেরত সম্পন্ন হয়েছে।"},
        {"Return processed. Hand back {amount}.", "Devolución procesada. Entregue {amount}.",
         "واپسی مکمل ہو گئی۔ {amount} واپس کریں۔", "वापसी पूरी हो गई। {amount} लौटाएँ।",
         "ফেরত সম্পন্ন হয়েছে। {amount} ফেরত দিন।"},
        {"Return failed: ", "La devolución falló: ", "واپسی ناکام: ", "वापसी विफल: ", "ফেরত ব্যর্থ: "},
    };
    // Static storage keeps the rows alive after the return.
    return rows;
}

}  // namespace mw
