/*
 * Supplies the texts for looking through past sales and taking goods back, in five languages per
 * row. The function gives access to one table, created on first use and constant after that.
 * Several rows form a set from which one fits a given outcome, as with the messages after a
 * return, so a change of wording in one of them usually concerns its neighbours too.
 */
#include "i18n/TranslationTables.h"

// The sales history page and its return dialog: English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// The English wording of the return reasons is data as well as display text, since sale records
// hold it. If "Wrong item" were reworded here, sales already recorded would still carry the old
// words and no row would match them any more. The four translations beside it can be reworded
// freely.
const std::vector<TranslationRow>& salesHistoryTranslationRows() {
    // Four messages cover the ways a return can be settled: no amount named, cash only, cash and
    // account together, and account only. With 20.00 for {cash} and 30.00 for {credit}, the third
    // reads "Return processed. Hand back 20.00; 30.00 was taken off the customer's account." The
    // two amounts have different names so that they can't be exchanged, which would make the
    // cashier hand back the wrong sum. In "{n} left" the count leads in English but comes last in
    // Spanish, "quedan {n}".
    static const std::vector<TranslationRow> rows{
        {"Return", "Devolución", "واپسی", "वापसी", "ফেরত"},
        {"Reason", "Motivo", "وجہ", "कारण", "কারণ"},
        {"Return qty", "Cant. a devolver", "واپسی کی تعداد", "वापसी मात्रा", "ফেরতের পরিমাণ"},
        {"Process Return", "Procesar devolución", "واپسی مکمل کریں", "वापसी पूरी करें", "ফেরত সম্পন্ন করুন"},
        {"Return processed.", "Devolución procesada.", "واپسی مکمل ہو گئی۔", "वापसी पूरी हो गई।",
         "ফেরত সম্পন্ন হয়েছে।"},
        {"Return processed. Hand back {amount}.", "Devolución procesada. Entregue {amount}.",
         "واپسی مکمل ہو گئی۔ {amount} واپس کریں۔", "वापसी पूरी हो गई। {amount} लौटाएँ।",
         "ফেরত সম্পন্ন হয়েছে। {amount} ফেরত দিন।"},
        {"Return processed. Hand back {cash}; {credit} was taken off the customer's account.",
         "Devolución procesada. Entregue {cash}; se descontaron {credit} de la cuenta del cliente.",
         "واپسی مکمل ہو گئی۔ {cash} واپس کریں؛ گاہک کے کھاتے سے {credit} کم کر دیے گئے۔",
         "वापसी पूरी हो गई। {cash} लौटाएँ; ग्राहक के खाते से {credit} घटा दिए गए।",
         "ফেরত সম্পন্ন হয়েছে। {cash} ফেরত দিন; গ্রাহকের হিসাব থেকে {credit} কমানো হয়েছে।"},
        {"Return processed. Nothing to hand back: {credit} was taken off the customer's account.",
         "Devolución procesada. No hay nada que entregar: se descontaron {credit} de la cuenta del cliente.",
         "واپسی مکمل ہو گئی۔ کچھ واپس نہیں کرنا: گاہک کے کھاتے سے {credit} کم کر دیے گئے۔",
         "वापसी पूरी हो गई। कुछ लौटाना नहीं है: ग्राहक के खाते से {credit} घटा दिए गए।",
         "ফেরত সম্পন্ন হয়েছে। কিছু ফেরত দিতে হবে না: গ্রাহকের হিসাব থেকে {credit} কমানো হয়েছে।"},
        {"Return failed: ", "La devolución falló: ", "واپسی ناکام: ", "वापसी विफल: ", "ফেরত ব্যর্থ: "},
        {"sold {n}", "vendido {n}", "{n} فروخت ہوئے", "{n} बिके", "{n} বিক্রি হয়েছে"},
        {"{n} left", "quedan {n}", "{n} باقی", "{n} बाकी", "{n} বাকি"},
        {"all returned", "todo devuelto", "سب واپس", "सब वापस", "সব ফেরত"},
        {"Return items — {invoice}", "Devolver artículos — {invoice}", "اشیاء واپس کریں — {invoice}",
         "सामान वापस करें — {invoice}", "পণ্য ফেরত — {invoice}"},
        // The reasons of a return, kept in English in the sale records.
        {"Customer changed mind", "El cliente cambió de opinión", "گاہک نے ارادہ بدل لیا",
         "ग्राहक ने मन बदल लिया", "গ্রাহক মত বদলেছেন"},
        {"Damaged or faulty", "Dañado o defectuoso", "خراب یا ناقص", "क्षतिग्रस्त या खराब",
         "ক্ষতিগ্রস্ত বা ত্রুটিপূর্ণ"},
        {"Wrong item", "Artículo equivocado", "غلط چیز", "गलत सामान", "ভুল পণ্য"},
        {"Expired", "Caducado", "میعاد ختم", "मियाद ख़त्म", "মেয়াদোত্তীর্ণ"},
        {"Other", "Otro", "دیگر", "अन्य", "অন্যান্য"},
        // The history list and the customer's ledger.
        {"Could not load sales.", "No se pudieron cargar las ventas.", "فروخت لوڈ نہیں ہو سکی۔",
         "बिक्री लोड नहीं हो सकी।", "বিক্রি লোড করা যায়নি।"},
        {"No sales yet", "Aún no hay ventas", "ابھی کوئی فروخت نہیں", "अभी कोई बिक्री नहीं",
         "এখনও কোনো বিক্রি নেই"},
        {"Completed sales appear here, and you can return items from them.",
         "Las ventas completadas aparecen aquí y puede devolver artículos de ellas.",
         "مکمل فروخت یہاں نظر آتی ہے، اور آپ ان سے اشیاء واپس کر سکتے ہیں۔",
         "पूरी हुई बिक्री यहाँ दिखती है, और आप उनसे सामान वापस कर सकते हैं।",
         "সম্পন্ন বিক্রি এখানে দেখা যায়, এবং আপনি সেগুলো থেকে পণ্য ফেরত নিতে পারেন।"},
        {"Sale", "Venta", "فروخت", "बिक्री", "বিক্রি"},
    };
    // The rows come back in the order written above, grouped by subject and not sorted by their
    // English text, so a search that relies on sorted order, such as a binary search, would miss
    // rows.
    return rows;
}

}  // namespace mw
