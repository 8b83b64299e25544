/*
 * Supplies the wording of receipts, printer messages, the printer test page, exports and the file
 * dialog as one table of five-language rows. The accessor fills the table at its first call and
 * shares it by reference afterwards, so callers can read it but not change it. Many rows are whole
 * texts; others are sentence patterns with names in braces, whose values come from outside the
 * table. Each language puts those names where its own grammar wants them, which is why sentences
 * are kept whole and not joined from pieces.
 */
#include "i18n/TranslationTables.h"

// Receipts, printing and exports: English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// The reference stays good until the program ends, because the vector is a local static; since
// C++11 a second thread that calls during the first fill waits for it to finish. Go from the
// English to a translation and not back: "RETURN" and "Change" are the same word in Bengali, so a
// translated text does not tell which row it came from.
const std::vector<TranslationRow>& documentTranslationRows() {
    // A name in braces is spelled alike in all five columns and must never be translated, since
    // callers give values by name, as dayText does with {month}. Only its place may differ: for
    // 512 bytes written of 2048 the English reads "after 512 of 2048 bytes", while Urdu, Hindi and
    // Bengali name the 2048 first. One and many are separate rows because more than the noun
    // changes: Spanish has "Se guardó 1 fila" but "Se guardaron 3 filas". Bengali uses the same
    // text in both, and still needs both rows.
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
        {"Labels", "Etiquetas", "لیبل", "लेबल", "লেবেল"},
        {"Show", "Mostrar", "دکھائیں", "दिखाएँ", "দেখান"},
        // The file dialog of saving and opening.
        {"Look in:", "Buscar en:", "اس میں دیکھیں:", "इसमें देखें:", "এখানে দেখুন:"},
        {"File name:", "Nombre del archivo:", "فائل کا نام:", "फ़ाइल का नाम:", "ফাইলের নাম:"},
        {"Files of type:", "Archivos de tipo:", "فائل کی قسم:", "फ़ाइल का प्रकार:", "ফাইলের ধরন:"},
        {"Size", "Tamaño", "سائز", "आकार", "আকার"},
        {"Date modified", "Fecha de modificación", "تبدیلی کی تاریخ", "बदलाव की तारीख", "পরিবর্তনের তারিখ"},
        {"{name} is already there. Replace it?", "{name} ya existe. ¿Desea reemplazarlo?",
         "{name} پہلے سے موجود ہے۔ کیا اسے بدل دیں؟", "{name} पहले से मौजूद है। क्या इसे बदल दें?",
         "{name} আগে থেকেই আছে। এটি বদলে দেবেন?"},
        {"Replace", "Reemplazar", "بدل دیں", "बदल दें", "বদলে দিন"},
        // The printer test page.
        {"Receipt printer test", "Prueba de la impresora de recibos", "رسید پرنٹر کی جانچ",
         "रसीद प्रिंटर परीक्षण", "রসিদ প্রিন্টার পরীক্ষা"},
        {"Paper width", "Ancho del papel", "کاغذ کی چوڑائی", "कागज़ की चौड़ाई", "কাগজের প্রস্থ"},
        {"Mode", "Modo", "موڈ", "मोड", "মোড"},
        {"If you can read this, printing works.", "Si puede leer esto, la impresión funciona.",
         "اگر آپ یہ پڑھ سکتے ہیں تو پرنٹنگ کام کر رہی ہے۔", "अगर आप यह पढ़ सकते हैं, तो प्रिंटिंग काम कर रही है।",
         "আপনি এটি পড়তে পারলে প্রিন্টিং কাজ করছে।"},
        // What a printer answers.
        {"Shop receipt", "Recibo de la tienda", "دکان کی رسید", "दुकान की रसीद", "দোকানের রসিদ"},
        {"The printer at {where} did not answer.", "La impresora en {where} no respondió.",
         "{where} پر پرنٹر نے جواب نہیں دیا۔", "{where} पर प्रिंटर ने जवाब नहीं दिया।",
         "{where}-এর প্রিন্টার সাড়া দেয়নি।"},
        {"Cannot reach the printer at {where} ({reason}).",
         "No se puede conectar con la impresora en {where} ({reason}).",
         "{where} پر پرنٹر تک رسائی نہیں ہو سکی ({reason})۔", "{where} पर प्रिंटर तक नहीं पहुँच सके ({reason})।",
         "{where}-এর প্রিন্টারে পৌঁছানো যাচ্ছে না ({reason})।"},
        {"the printer stopped taking data", "la impresora dejó de recibir datos",
         "پرنٹر نے ڈیٹا لینا بند کر دیا", "प्रिंटर ने डेटा लेना बंद कर दिया", "প্রিন্টার ডেটা নেওয়া বন্ধ করেছে"},
        {"The printer at {where} did not take the whole job ({reason}).",
         "La impresora en {where} no recibió todo el trabajo ({reason}).",
         "{where} پر پرنٹر نے پورا کام نہیں لیا ({reason})۔",
         "{where} पर प्रिंटर ने पूरा काम नहीं लिया ({reason})।", "{where}-এর প্রিন্টার পুরো কাজটি নেয়নি ({reason})।"},
        {"Windows cannot open the printer \"{name}\". Check that it is installed and switched on.",
         "Windows no puede abrir la impresora \"{name}\". Compruebe que está instalada y encendida.",
         "ونڈوز پرنٹر \"{name}\" نہیں کھول سکا۔ دیکھیں کہ یہ انسٹال اور آن ہے۔",
         "Windows प्रिंटर \"{name}\" नहीं खोल सका। जाँचें कि वह इंस्टॉल है और चालू है।",
         "Windows প্রিন্টার \"{name}\" খুলতে পারছে না। দেখুন এটি ইনস্টল করা ও চালু আছে কিনা।"},
        {"The printer \"{name}\" did not accept the job.", "La impresora \"{name}\" no aceptó el trabajo.",
         "پرنٹر \"{name}\" نے کام قبول نہیں کیا۔", "प्रिंटर \"{name}\" ने काम स्वीकार नहीं किया।",
         "প্রিন্টার \"{name}\" কাজটি গ্রহণ করেনি।"},
        {"Sending to \"{name}\" failed after {written} of {length} bytes.",
         "El envío a \"{name}\" falló tras {written} de {length} bytes.",
         "\"{name}\" کو بھیجنا {length} میں سے {written} بائٹس کے بعد ناکام ہو گیا۔",
         "\"{name}\" को भेजना {length} में से {written} बाइट के बाद विफल हुआ।",
         "\"{name}\"-এ পাঠানো {length} বাইটের মধ্যে {written} বাইটের পরে ব্যর্থ হয়েছে।"},
    };
    // Handing out the vector itself spares a copy of all the rows on each call. The escaped quotes
    // around {name} belong to the texts and stand in all five columns, so a caller that adds its
    // own would show them twice. "the printer stopped taking data" has a small first letter and no
    // full stop, which lets it stand inside a sentence, as {reason} does in its brackets.
    return rows;
}

}  // namespace mw
