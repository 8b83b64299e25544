/*
 * Keeps the texts that several screens have in common, along with those of the receipt dialog, the
 * printing messages and the A4 papers, as one constant table. A row is found by its English text
 * and read by position, one place for each language. The table holds data only: the choice of
 * language and the filling in of values are left to the code that reads it.
 */
#include "app/i18n/TranslationTables.h"

// Texts shared across screens: English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// Works like staffTranslationRows: five texts a row, English, Spanish, Urdu, Hindi, Bengali,
// behind a const reference. A text belongs here when more than one screen needs it, so a change to
// a row reaches each place that asks for that English, not just the screen at hand.
const std::vector<TranslationRow>& translationRows() {
    // The space that ends "Could not print: " is part of the key and of each translation, since
    // the reason is meant to follow it directly; trimming it would join the two. Placeholders may
    // touch other letters, as in the Bengali "{n}টি", and must keep their braces and names. Short
    // words are translated for one use: "For" reads as "recipient" in Hindi and Bengali, which
    // suits a quotation or invoice but not every other "for".
    static const std::vector<TranslationRow> rows{
        {"Cancel", "Cancelar", "منسوخ کریں", "रद्द करें", "বাতিল"},
        {"7 days", "7 días", "7 دن", "7 दिन", "৭ দিন"},
        {"Please choose {name}.", "Elija {name}.", "براہ کرم {name} چنیں۔", "कृपया {name} चुनें।",
         "অনুগ্রহ করে {name} বেছে নিন।"},
        {"{name}: choose at most {n}.", "{name}: elija como máximo {n}.", "{name}: زیادہ سے زیادہ {n} چنیں۔",
         "{name}: ज़्यादा से ज़्यादा {n} चुनें।", "{name}: সর্বোচ্চ {n}টি বেছে নিন।"},
        {"Last {n} days", "Últimos {n} días", "پچھلے {n} دن", "पिछले {n} दिन", "গত {n} দিন"},
        {"Automatic backup made", "Copia de seguridad automática hecha", "خودکار بیک اپ بن گیا",
         "स्वचालित बैकअप बन गया", "স্বয়ংক্রিয় ব্যাকআপ তৈরি হয়েছে"},
        {"Backup copied to", "Copia de seguridad copiada en",
         "بیک اپ کاپی کیا گیا:", "बैकअप यहाँ कॉपी हुआ:", "ব্যাকআপ কপি করা হয়েছে:"},
        {"Automatic backup problem", "Problema con la copia de seguridad automática",
         "خودکار بیک اپ میں مسئلہ", "स्वचालित बैकअप में समस्या", "স্বয়ংক্রিয় ব্যাকআপে সমস্যা"},
        // The shared views and the picture and extra-field parts of the edit forms.
        {"Retry", "Reintentar", "دوبارہ کوشش کریں", "फिर से कोशिश करें", "আবার চেষ্টা করুন"},
        {"OK", "Aceptar", "ٹھیک ہے", "ठीक है", "ঠিক আছে"},
        {"Clear", "Borrar", "صاف کریں", "साफ़ करें", "মুছুন"},
        {"Choose a picture", "Elija una imagen", "تصویر چنیں", "तस्वीर चुनें", "একটি ছবি বেছে নিন"},
        {"Pictures", "Imágenes", "تصاویر", "तस्वीरें", "ছবি"},
        {"That file is not a picture the app can read.", "Ese archivo no es una imagen que la aplicación pueda leer.",
         "یہ فائل ایسی تصویر نہیں جو ایپ پڑھ سکے۔", "यह फ़ाइल ऐसी तस्वीर नहीं है जिसे ऐप पढ़ सके।",
         "এই ফাইলটি এমন ছবি নয় যা অ্যাপ পড়তে পারে।"},
        // The receipt dialog and the printing messages.
        {"Receipt", "Recibo", "رسید", "रसीद", "রসিদ"},
        {"Receipt printer", "Impresora de recibos", "رسید پرنٹر", "रसीद प्रिंटर", "রসিদ প্রিন্টার"},
        {"Invoice (A4)", "Factura (A4)", "انوائس (A4)", "चालान (A4)", "চালান (A4)"},
        {"Print (PDF)", "Imprimir (PDF)", "پرنٹ (PDF)", "प्रिंट (PDF)", "প্রিন্ট (PDF)"},
        {"Sent to the receipt printer.", "Enviado a la impresora de recibos.", "رسید پرنٹر کو بھیج دیا گیا۔",
         "रसीद प्रिंटर को भेज दिया गया।", "রসিদ প্রিন্টারে পাঠানো হয়েছে।"},
        {"Could not print: ", "No se pudo imprimir: ", "پرنٹ نہیں ہو سکا: ", "प्रिंट नहीं हो सका: ",
         "প্রিন্ট করা যায়নি: "},
        {"Could not load the receipt: ", "No se pudo cargar el recibo: ", "رسید لوڈ نہیں ہو سکی: ",
         "रसीद लोड नहीं हो सकी: ", "রসিদ লোড করা যায়নি: "},
        // The A4 invoice and quotation (payment methods as they are written there, lower case).
        {"Invoice", "Factura", "انوائس", "चालान", "চালান"},
        {"Quotation", "Presupuesto", "کوٹیشن", "कोटेशन", "কোটেশন"},
        {"Tax no", "N.º fiscal", "ٹیکس نمبر", "कर संख्या", "কর নম্বর"},
        {"Valid until", "Válido hasta", "میعاد", "वैधता", "মেয়াদ"},
        {"For", "Para", "برائے", "प्राप्तकर्ता", "প্রাপক"},
        {"Walk-in customer", "Cliente ocasional", "عام گاہک", "सामान्य ग्राहक", "সাধারণ গ্রাহক"},
        {"Served by", "Atendido por", "کیشیئر", "कैशियर", "ক্যাশিয়ার"},
        {"Item", "Artículo", "آئٹم", "वस्तु", "পণ্য"},
        {"Qty", "Cant.", "مقدار", "मात्रा", "পরিমাণ"},
        {"Price", "Precio", "قیمت", "मूल्य", "মূল্য"},
        {"Subtotal", "Subtotal", "ذیلی کل", "उप-योग", "উপমোট"},
        {"Discount", "Descuento", "رعایت", "छूट", "ছাড়"},
        {"Service charge", "Cargo por servicio", "سروس چارج", "सेवा शुल्क", "সার্ভিস চার্জ"},
        {"Tax", "Impuesto", "ٹیکس", "कर", "কর"},
        {"Rounding", "Redondeo", "راؤنڈنگ", "पूर्णांकन", "রাউন্ডিং"},
        {"Paid by", "Pagado con", "ادائیگی بذریعہ", "भुगतान का तरीका", "পরিশোধের মাধ্যম"},
        {"cash", "efectivo", "نقد", "नकद", "নগদ"},
        {"card", "tarjeta", "کارڈ", "कार्ड", "কার্ড"},
        {"mobile wallet", "billetera móvil", "موبائل والیٹ", "मोबाइल वॉलेट", "মোবাইল ওয়ালেট"},
        {"store credit", "crédito de tienda", "اسٹور کریڈٹ", "स्टोर क्रेडिट", "স্টোর ক্রেডিট"},
        {"gift card", "tarjeta regalo", "گفٹ کارڈ", "गिफ्ट कार्ड", "গিফট কার্ড"},
        {"loyalty points", "puntos de fidelidad", "لائلٹی پوائنٹس", "लॉयल्टी पॉइंट", "লয়্যালটি পয়েন্ট"},
    };
    // Being static, the rows outlive the call, so the reference stays good until the program's
    // static objects are destroyed. They are built once, on the first call, and are not written to
    // afterwards.
    return rows;
}

}  // namespace mw
