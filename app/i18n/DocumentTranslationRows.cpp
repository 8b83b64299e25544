/*
 * Holds the words printed on receipts and the messages around printing and exporting, as a table
 * that is built on first use and then shared. Each row carries one text in five languages, told
 * apart only by their place in the row. Messages with {n} or {path} are templates, and the values
 * have to be put in after a row has been chosen.
 */
#include "app/i18n/TranslationTables.h"

// Receipts, printing and exports: English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// Gives access to the table without copying it. The first call pays for building the vector, and
// the result cannot be altered through the const reference.
const std::vector<TranslationRow>& documentTranslationRows() {
    // {n} and {path} must be spelled alike in all five texts, or a value would have no place to go
    // in one language. With 1 and a.csv the singular row reads "Saved 1 row to a.csv"; with 12 the
    // plural row reads "Saved 12 rows to a.csv". Bengali joins an ending straight onto {path}, so
    // a space added there would break the word. The translations are not unique: "RETURN" and
    // "Change" share one Bengali word, so a text cannot be traced back to its English row.
    static const std::vector<TranslationRow> rows{
        // The receipt's own words.
        {"SALE RECEIPT", "RECIBO DE VENTA", "فروخت کی رسید", "बिक्री रसीद", "বিক্রয় রসিদ"},
        {"RETURN", "DEVOLUCIÓN", "واپسی", "वापसी", "ফেরত"},
        {"Date", "Fecha", "تاریخ", "तारीख", "তারিখ"},
        {"Cashier", "Cajero", "کیشیئر", "कैशियर", "ক্যাশিয়ার"},
        {"TOTAL", "TOTAL", "کل", "कुल", "মোট"},
        {"REFUND", "REEMBOLSO", "رقم کی واپسی", "धनवापसी", "টাকা ফেরত"},
        {"Change", "Cambio", "بقایا", "छुट्टा", "ফেরত"},
        {"Points balance", "Saldo de puntos", "پوائنٹس بیلنس", "पॉइंट बैलेंस", "পয়েন্ট ব্যালেন্স"},
        {"Thank you!", "¡Gracias!", "شکریہ!", "धन्यवाद!", "ধন্যবাদ!"},
        // Printing.
        {"Choose a printer first.", "Elija primero una impresora.", "پہلے پرنٹر چنیں۔", "पहले प्रिंटर चुनें।",
         "প্রথমে একটি প্রিন্টার বেছে নিন।"},
        {"No receipt printer is set up. Choose one in Settings.",
         "No hay ninguna impresora de recibos configurada. Elija una en Ajustes.",
         "کوئی رسید پرنٹر ترتیب نہیں دیا گیا۔ سیٹنگز میں ایک چنیں۔",
         "कोई रसीद प्रिंटर सेट नहीं है। सेटिंग्स में एक चुनें।", "কোনো রসিদ প্রিন্টার সেট করা নেই। সেটিংসে একটি বেছে নিন।"},
        {"No kitchen printer is set up. Choose one in Settings.",
         "No hay ninguna impresora de cocina configurada. Elija una en Ajustes.",
         "کوئی کچن پرنٹر ترتیب نہیں دیا گیا۔ سیٹنگز میں ایک چنیں۔", "कोई रसोई प्रिंटर सेट नहीं है। सेटिंग्स में एक चुनें।",
         "কোনো রান্নাঘরের প্রিন্টার সেট করা নেই। সেটিংসে একটি বেছে নিন।"},
        {"Unknown error", "Error desconocido", "نامعلوم خرابی", "अज्ञात त्रुटि", "অজানা ত্রুটি"},
        // Exports and the picture field.
        {"Export", "Exportar", "ایکسپورٹ", "निर्यात", "এক্সপোর্ট"},
        {"Excel", "Excel", "ایکسل", "एक्सेल", "এক্সেল"},
        {"To print or send", "Para imprimir o enviar", "پرنٹ کرنے یا بھیجنے کے لیے", "प्रिंट करने या भेजने के लिए",
         "প্রিন্ট করতে বা পাঠাতে"},
        {"Plain table for any program", "Tabla simple para cualquier programa",
         "کسی بھی پروگرام کے لیے سادہ جدول", "किसी भी प्रोग्राम के लिए सादी तालिका",
         "যেকোনো প্রোগ্রামের জন্য সাধারণ টেবিল"},
        {"Saved {n} row to {path}", "Se guardó {n} fila en {path}", "{n} قطار {path} میں محفوظ ہوئی",
         "{n} पंक्ति {path} में सहेजी गई", "{n}টি সারি {path}-এ সংরক্ষিত হয়েছে"},
        {"Saved {n} rows to {path}", "Se guardaron {n} filas en {path}", "{n} قطاریں {path} میں محفوظ ہوئیں",
         "{n} पंक्तियाँ {path} में सहेजी गईं", "{n}টি সারি {path}-এ সংরক্ষিত হয়েছে"},
        {"Choose", "Elegir", "چنیں", "चुनें", "বেছে নিন"},
    };
    // Hands out the static object itself; a caller that stores it in a plain auto variable makes
    // its own copy of the table.
    return rows;
}

}  // namespace mw
