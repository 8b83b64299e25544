/*
 * Supplies the wording for choosing a dining table or starting a takeaway or delivery order, as
 * one constant table of five-language rows.
 */
#include "i18n/TranslationTables.h"

// The dining tables dialog of the till: English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// Built on the first call and kept until the program ends, so later calls return the same rows.
const std::vector<TranslationRow>& tablesTranslationRows() {
    // "New takeaway" and "New delivery" are whole rows because Spanish needs "Nuevo" for one and
    // "Nueva" for the other.
    static const std::vector<TranslationRow> rows{
        {"Free", "Libre", "خالی", "खाली", "খালি"},
        {"seats", "asientos", "نشستیں", "सीटें", "আসন"},
        {"No tables yet. Add them in Settings.", "Aún no hay mesas. Añádalas en Ajustes.",
         "ابھی کوئی میز نہیں۔ انہیں ترتیبات میں شامل کریں۔", "अभी कोई टेबल नहीं। उन्हें सेटिंग्स में जोड़ें।",
         "এখনও কোনো টেবিল নেই। সেটিংসে যোগ করুন।"},
        {"Could not load the tables.", "No se pudieron cargar las mesas.", "میزیں لوڈ نہیں ہو سکیں۔",
         "टेबल लोड नहीं हो सकीं।", "টেবিল লোড করা যায়নি।"},
        {"Takeaway and delivery", "Para llevar y a domicilio", "ٹیک اوے اور ڈیلیوری", "टेकअवे और डिलीवरी",
         "টেকঅ্যাওয়ে ও ডেলিভারি"},
        {"New takeaway", "Nuevo para llevar", "نیا ٹیک اوے", "नया टेकअवे", "নতুন টেকঅ্যাওয়ে"},
        {"New delivery", "Nueva entrega", "نئی ڈیلیوری", "नई डिलीवरी", "নতুন ডেলিভারি"},
        {"Takeaway", "Para llevar", "ٹیک اوے", "टेकअवे", "টেকঅ্যাওয়ে"},
        {"Delivery", "Entrega", "ڈیلیوری", "डिलीवरी", "ডেলিভারি"},
    };
    // Read-only for callers; a new text belongs in the list above.
    return rows;
}

}  // namespace mw
