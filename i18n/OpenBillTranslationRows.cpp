/*
 * Supplies the wording for open bills, for sending them to the kitchen and for the printed kitchen
 * ticket as one table of five-language rows. The accessor fills it on the first call and returns
 * the same read-only vector from then on. Full messages and the ticket's single words sit
 * together, so a short word has to be translated for its use on the ticket.
 */
#include "i18n/TranslationTables.h"

// Open bills at the till and their kitchen tickets: English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

const std::vector<TranslationRow>& openBillTranslationRows() {
    // The short words have one fixed sense here: "Table" is the one guests sit at, "Mesa" in
    // Spanish, not the "Tabla" of the export texts, and "Order" is the noun, "Pedido". The three
    // results of sending differ in what reached paper: sent, marked as sent with no kitchen
    // printer set up, and sent although the printer failed. Keep that difference in each language.
    static const std::vector<TranslationRow> rows{
        {"Note for the kitchen", "Nota para la cocina", "باورچی خانے کے لیے نوٹ", "रसोई के लिए नोट",
         "রান্নাঘরের জন্য নোট"},
        {"No onions", "Sin cebolla", "پیاز کے بغیر", "प्याज़ के बिना", "পেঁয়াজ ছাড়া"},
        {"Sent", "Enviado", "بھیج دیا", "भेजा गया", "পাঠানো হয়েছে"},
        {"Sent to the kitchen.", "Enviado a la cocina.", "باورچی خانے بھیج دیا گیا۔", "रसोई में भेज दिया गया।",
         "রান্নাঘরে পাঠানো হয়েছে।"},
        {"Marked as sent. Set up a kitchen printer in Settings to print tickets.",
         "Marcado como enviado. Configure una impresora de cocina en Ajustes para imprimir comandas.",
         "بھیجا ہوا درج ہو گیا۔ پرچیاں چھاپنے کے لیے سیٹنگز میں باورچی خانے کا پرنٹر لگائیں۔",
         "भेजा हुआ दर्ज हो गया। पर्चियाँ छापने के लिए सेटिंग्स में रसोई का प्रिंटर लगाएँ।",
         "পাঠানো হিসেবে চিহ্নিত। টিকিট ছাপতে সেটিংসে রান্নাঘরের প্রিন্টার যোগ করুন।"},
        {"Sent, but the kitchen printer failed", "Enviado, pero falló la impresora de cocina",
         "بھیج دیا، مگر باورچی خانے کا پرنٹر نہیں چلا", "भेज दिया, पर रसोई का प्रिंटर नहीं चला",
         "পাঠানো হয়েছে, কিন্তু রান্নাঘরের প্রিন্টার কাজ করেনি"},
        {"Print again", "Imprimir de nuevo", "دوبارہ چھاپیں", "फिर से छापें", "আবার ছাপুন"},
        {"The bill could not be saved", "No se pudo guardar la cuenta", "بل محفوظ نہیں ہو سکا",
         "बिल सहेजा नहीं जा सका", "বিলটি সংরক্ষণ করা যায়নি"},
        {"The bill stays open on its table.", "La cuenta sigue abierta en su mesa.",
         "بل اپنی میز پر کھلا رہے گا۔", "बिल अपनी टेबल पर खुला रहेगा।", "বিলটি তার টেবিলে খোলা থাকবে।"},
        {"Leave without saving", "Salir sin guardar", "محفوظ کیے بغیر چھوڑ دیں", "सहेजे बिना छोड़ें",
         "সংরক্ষণ না করেই চলে যান"},
        // The kitchen ticket's words ("Takeaway" and "Delivery" are the tables dialog's).
        {"Table", "Mesa", "میز", "टेबल", "টেবিল"},
        {"Dine in", "Para comer aquí", "یہیں کھانا", "यहीं खाना", "এখানে খাওয়া"},
        {"Order", "Pedido", "آرڈر", "ऑर्डर", "অর্ডার"},
        {"Guests", "Comensales", "مہمان", "मेहमान", "অতিথি"},
        {"By", "Por", "از", "द्वारा", "দ্বারা"},
        {"Note", "Nota", "نوٹ", "नोट", "নোট"},
    };
    return rows;
}

}  // namespace mw
