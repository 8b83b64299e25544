/*
 * Supplies the texts of the screen where goods are sold, along with the gift card and warranty
 * dialogs and the messages for a failed write to disk. Each row carries the same text in English,
 * Spanish, Urdu, Hindi and Bengali, and one function returns all rows as a shared constant table
 * built on first use. Values reach a text through the braced names {n}, {name} and {code}, which
 * are left in the rows as they stand for the reader of the table to fill.
 */
#include "i18n/TranslationTables.h"

// The till's sell screen: English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// The literals below hold Latin, Arabic, Devanagari and Bengali letters side by side, so the file
// has to stay in a Unicode encoding that the compiler is told to expect. Saving it in an encoding
// made for one script would lose the letters of the others. Terms such as IMEI stay in Latin
// letters in each language, because that is how they are known on the devices themselves.
const std::vector<TranslationRow>& sellTranslationRows() {
    // Named places allow each language its own word order. With 3 for {n} and Tea for {name},
    // English gives "Only 3 of Tea in stock.", while the Urdu, Hindi and Bengali texts name Tea
    // before the 3; filling the places by their order of appearance would exchange the two values
    // there. The long data folder message is written as two literals per language with no comma
    // between them, which the compiler joins into one text. A comma put between the halves would
    // turn one text into two and shift the languages after it, and the space ending each first
    // half keeps two words apart. "Out of stock" and "Sold out" are separate rows although both
    // are "Agotado" in Spanish, since the other languages tell them apart. The quotes around
    // {code} need their backslashes, or the literal would end early.
    static const std::vector<TranslationRow> rows{
        {"Sales History", "Historial de ventas", "فروخت کی تاریخ", "बिक्री इतिहास", "বিক্রির ইতিহাস"},
        {"Scan barcode or search products", "Escanee un código o busque productos",
         "بارکوڈ اسکین کریں یا مصنوعات تلاش کریں", "बारकोड स्कैन करें या उत्पाद खोजें",
         "বারকোড স্ক্যান করুন বা পণ্য খুঁজুন"},
        {"Big buttons", "Botones grandes", "بڑے بٹن", "बड़े बटन", "বড় বোতাম"},
        {"No products match your search.", "Ningún producto coincide con la búsqueda.",
         "آپ کی تلاش سے کوئی پروڈکٹ نہیں ملی۔", "आपकी खोज से कोई उत्पाद मेल नहीं खाता।",
         "আপনার খোঁজের সাথে কোনো পণ্য মেলেনি।"},
        {"Could not load the catalog.", "No se pudo cargar el catálogo.", "کیٹلاگ لوڈ نہیں ہو سکا۔",
         "कैटलॉग लोड नहीं हो सका।", "ক্যাটালগ লোড করা যায়নি।"},
        {"Out of stock", "Agotado", "اسٹاک ختم", "स्टॉक खत्म", "স্টক শেষ"},
        {"Sold out", "Agotado", "ختم", "खत्म", "শেষ"},
        {"Customer", "Cliente", "گاہک", "ग्राहक", "গ্রাহক"},
        {"Remove customer", "Quitar cliente", "گاہک ہٹائیں", "ग्राहक हटाएँ", "গ্রাহক সরান"},
        {"Open bill", "Cuenta abierta", "کھلا بل", "खुला बिल", "খোলা বিল"},
        {"Leave this bill open", "Dejar esta cuenta abierta", "یہ بل کھلا چھوڑ دیں", "यह बिल खुला छोड़ें",
         "এই বিল খোলা রাখুন"},
        {"Scan or tap a product to start", "Escanee o toque un producto para empezar",
         "شروع کرنے کے لیے پروڈکٹ اسکین کریں یا دبائیں", "शुरू करने के लिए उत्पाद स्कैन करें या दबाएँ",
         "শুরু করতে একটি পণ্য স্ক্যান করুন বা চাপুন"},
        {"Promotions", "Promociones", "پروموشنز", "प्रमोशन", "প্রোমোশন"},
        {"Cash rounding", "Redondeo de efectivo", "نقد راؤنڈنگ", "नकद राउंडिंग", "নগদ রাউন্ডিং"},
        {"Tables", "Mesas", "میزیں", "टेबल", "টেবিল"},
        {"Send to kitchen", "Enviar a cocina", "باورچی خانے بھیجیں", "रसोई भेजें", "রান্নাঘরে পাঠান"},
        {"Hold", "Retener", "روکیں", "रोकें", "রাখুন"},
        {"Held", "Retenidas", "رکی ہوئی", "रोकी गई", "রাখা"},
        {"Split", "Dividir", "تقسیم", "बाँटें", "ভাগ"},
        {"Quote", "Presupuesto", "کوٹیشن", "कोटेशन", "কোটেশন"},
        {"Pay", "Cobrar", "ادائیگی", "भुगतान", "পরিশোধ"},
        {"Something went wrong.", "Algo salió mal.", "کچھ غلط ہو گیا۔", "कुछ गलत हो गया।", "কিছু ভুল হয়েছে।"},
        // A write the disk refused.
        {"The disk is full. Free some space and try again.",
         "El disco está lleno. Libere espacio e inténtelo de nuevo.",
         "ڈسک بھر گئی ہے۔ کچھ جگہ خالی کریں اور دوبارہ کوشش کریں۔",
         "डिस्क भर गई है। कुछ जगह खाली करें और फिर से कोशिश करें।", "ডিস্ক পূর্ণ। কিছু জায়গা খালি করে আবার চেষ্টা করুন।"},
        {"The shop's data folder cannot be written to. Check that your user account may read and write "
         "it and the files in it, and that its disk is not read-only.",
         "No se puede escribir en la carpeta de datos de la tienda. Compruebe que su cuenta de usuario "
         "puede leer y escribir en ella y en sus archivos, y que su disco no es de solo lectura.",
         "دکان کے ڈیٹا فولڈر میں لکھا نہیں جا سکتا۔ دیکھیں کہ آپ کا صارف اکاؤنٹ اسے اور اس کی فائلیں "
         "پڑھ اور لکھ سکتا ہے، اور اس کی ڈسک صرف پڑھنے کے لیے نہیں ہے۔",
         "दुकान के डेटा फ़ोल्डर में लिखा नहीं जा सकता। जाँचें कि आपका उपयोगकर्ता खाता इसे और इसकी "
         "फ़ाइलों को पढ़ और लिख सकता है, और इसकी डिस्क केवल पढ़ने के लिए नहीं है।",
         "দোকানের ডেটা ফোল্ডারে লেখা যাচ্ছে না। দেখুন আপনার ব্যবহারকারী অ্যাকাউন্ট এটি ও এর ফাইলগুলো "
         "পড়তে ও লিখতে পারে কিনা, এবং এর ডিস্ক শুধু-পড়ার নয়।"},
        // The till's gift cards and warranty check dialogs.
        {"Sell a gift card", "Vender una tarjeta regalo", "گفٹ کارڈ فروخت کریں", "गिफ़्ट कार्ड बेचें",
         "গিফট কার্ড বিক্রি করুন"},
        {"Code (empty makes one)", "Código (vacío crea uno)", "کوڈ (خالی چھوڑیں تو خود بنے گا)",
         "कोड (खाली छोड़ें तो अपने आप बनेगा)", "কোড (খালি রাখলে নিজে তৈরি হবে)"},
        {"Sell card", "Vender tarjeta", "کارڈ فروخت کریں", "कार्ड बेचें", "কার্ড বিক্রি করুন"},
        {"Card sold. Give the customer this code:", "Tarjeta vendida. Dé al cliente este código:",
         "کارڈ فروخت ہو گیا۔ گاہک کو یہ کوڈ دیں:", "कार्ड बिक गया। ग्राहक को यह कोड दें:",
         "কার্ড বিক্রি হয়েছে। গ্রাহককে এই কোড দিন:"},
        {"Cards in circulation", "Tarjetas en circulación", "زیرِ گردش کارڈ", "चलन में कार्ड", "চালু কার্ড"},
        {"Enter the amount on the card.", "Introduzca el importe de la tarjeta.", "کارڈ کی رقم درج کریں۔",
         "कार्ड की रकम दर्ज करें।", "কার্ডের পরিমাণ লিখুন।"},
        {"Warranty check", "Comprobar garantía", "وارنٹی کی جانچ", "वारंटी जाँच", "ওয়ারেন্টি যাচাই"},
        {"Serial number / IMEI", "Número de serie / IMEI", "سیریل نمبر / IMEI", "सीरियल नंबर / IMEI",
         "সিরিয়াল নম্বর / IMEI"},
        {"Check", "Comprobar", "جانچیں", "जाँचें", "যাচাই করুন"},
        {"Returned to the shop", "Devuelto a la tienda", "دکان کو واپس آ گیا", "दुकान में वापस आया",
         "দোকানে ফেরত এসেছে"},
        {"Under warranty", "En garantía", "وارنٹی میں ہے", "वारंटी में है", "ওয়ারেন্টির মধ্যে"},
        {"No warranty", "Sin garantía", "کوئی وارنٹی نہیں", "कोई वारंटी नहीं", "কোনো ওয়ারেন্টি নেই"},
        {"Warranty ended", "Garantía vencida", "وارنٹی ختم ہو گئی", "वारंटी ख़त्म हो गई", "ওয়ারেন্টি শেষ"},
        {"Serial", "Serie", "سیریل", "सीरियल", "সিরিয়াল"},
        {"Sold", "Vendido", "فروخت", "बिका", "বিক্রি"},
        {"Warranty until", "Garantía hasta", "وارنٹی تک", "वारंटी तक", "ওয়ারেন্টি পর্যন্ত"},
        {"This unit came back: put it back in stock", "Esta unidad volvió: devolverla al stock",
         "یہ یونٹ واپس آیا: اسے اسٹاک میں واپس رکھیں", "यह यूनिट वापस आई: इसे स्टॉक में वापस रखें",
         "এই ইউনিট ফেরত এসেছে: স্টকে ফিরিয়ে দিন"},
        {"No sale with that serial number.", "No hay ninguna venta con ese número de serie.",
         "اس سیریل نمبر کی کوئی فروخت نہیں۔", "इस सीरियल नंबर की कोई बिक्री नहीं।",
         "এই সিরিয়াল নম্বরের কোনো বিক্রি নেই।"},
        {"S/N", "N/S", "سیریل نمبر", "सीरियल नं.", "সিরিয়াল নং"},
        {"{name} is out of stock.", "{name} está agotado.", "{name} اسٹاک میں نہیں ہے۔",
         "{name} स्टॉक में नहीं है।", "{name} স্টকে নেই।"},
        {"Only {n} of {name} in stock.", "Solo hay {n} de {name} en existencia.",
         "{name} کے صرف {n} اسٹاک میں ہیں۔", "{name} के केवल {n} स्टॉक में हैं।", "{name}-এর মাত্র {n}টি স্টকে আছে।"},
        {"No product found for \"{code}\".", "No se encontró ningún producto para \"{code}\".",
         "\"{code}\" کے لیے کوئی پروڈکٹ نہیں ملا۔", "\"{code}\" के लिए कोई उत्पाद नहीं मिला।",
         "\"{code}\"-এর জন্য কোনো পণ্য পাওয়া যায়নি।"},
    };
    // What is returned is the raw rows: {name}, {n} and {code} are still in the texts, so a row
    // that has them must have its values put in before it is shown. Put them into a copy of the
    // chosen text, because the table is const and the next message needs the places intact.
    return rows;
}

}  // namespace mw
