#include "app/i18n/TranslationTables.h"

// The sales history page and its return dialog: English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

const std::vector<TranslationRow>& salesHistoryTranslationRows() {
    static const std::vector<TranslationRow> rows{
        {"Could not load sales.", "No se pudieron cargar las ventas.", "فروخت لوڈ نہیں ہو سکی۔",
         "बिक्री लोड नहीं हो सकी।", "বিক্রি লোড করা যায়নি।"},
        {"No sales yet", "Aún no hay ventas", "ابھی کوئی فروخت نہیں", "अभी कोई बिक्री नहीं", "এখনও কোনো বিক্রি নেই"},
        {"Completed sales appear here, and you can return items from them.",
         "Las ventas completadas aparecen aquí y puede devolver artículos de ellas.",
         "مکمل فروخت یہاں نظر آتی ہے، اور آپ ان سے اشیاء واپس لے سکتے ہیں۔",
         "पूरी हुई बिक्री यहाँ दिखती है, और आप उनसे सामान वापस ले सकते हैं।",
         "সম্পন্ন বিক্রি এখানে দেখা যায়, আর সেগুলো থেকে পণ্য ফেরত নিতে পারেন।"},
        {"Walk-in", "Ocasional", "عام گاہک", "सामान्य ग्राहक", "সাধারণ গ্রাহক"},
        {"Return", "Devolución", "واپسی", "वापसी", "ফেরত"},
        {"Return items", "Devolver artículos", "اشیاء کی واپسی", "सामान वापसी", "পণ্য ফেরত"},
        {"Reason", "Motivo", "وجہ", "कारण", "কারণ"},
        {"Customer changed mind", "El cliente cambió de opinión", "گاہک نے ارادہ بدل دیا", "ग्राहक ने मन बदल लिया",
         "গ্রাহক মত বদলেছেন"},
        {"Damaged or faulty", "Dañado o defectuoso", "خراب یا ناقص", "क्षतिग्रस्त या खराब", "ক্ষতিগ্রস্ত বা ত্রুটিপূর্ণ"},
        {"Wrong item", "Artículo equivocado", "غلط چیز", "गलत सामान", "ভুল পণ্য"},
        {"Expired", "Caducado", "میعاد ختم", "समय-सीमा समाप्त", "মেয়াদোত্তীর্ণ"},
        {"Other", "Otro", "دیگر", "अन्य", "অন্যান্য"},
        {"sold", "vendido", "فروخت", "बिका", "বিক্রি"},
        {"Return qty", "Cant. a devolver", "واپسی کی تعداد", "वापसी मात्रा", "ফেরতের পরিমাণ"},
        {"Process Return", "Procesar devolución", "واپسی مکمل کریں", "वापसी पूरी करें", "ফেরত সম্পন্ন করুন"},
        {"Return processed.", "Devolución procesada.", "واپسی مکمل ہو گئی۔", "वापसी पूरी हो गई।", "ফেরত সম্পন্ন হয়েছে।"},
        {"Return failed: ", "La devolución falló: ", "واپسی ناکام: ", "वापसी विफल: ", "ফেরত ব্যর্থ: "},
    };
    return rows;
}

}  // namespace mw
