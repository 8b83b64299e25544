/*
 * Supplies the texts for making a product in several sizes and colours and for printing barcode
 * labels, each in five languages side by side. The single function returns one shared, unchanging
 * table that comes into being when it is first asked for. Some rows are whole sentences, some
 * carry a {n} for a count, and some are lower-case pieces that only make sense beside a number
 * shown with them.
 */
#include "i18n/TranslationTables.h"

// The sizes-and-colours maker and the barcode labels screen. English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// Call it at any time and from any thread: the first call builds the table, and a call arriving
// meanwhile waits for that to finish, as C++ guarantees for a static local. If building it throws,
// for example for want of memory, the table counts as not built and the next call tries again.
const std::vector<TranslationRow>& productToolsTranslationRows() {
    // The limit of 200 items is written out in all five texts and is no placeholder, so a
    // different limit means editing the whole row. "Print {n} labels" takes its count inside the
    // text: 12 gives "Print 12 labels", and in Bengali the ending is joined straight to the
    // number, so no space may be added after {n}. "items will be made" and "per row" have no {n};
    // their number has to stand outside the text. Sizes stay S, M, L, XL in each language, while
    // the example colours are translated.
    static const std::vector<TranslationRow> rows{
        {"Sizes & colours", "Tallas y colores", "سائز اور رنگ", "साइज़ और रंग", "সাইজ ও রং"},
        {"Make sizes and colours", "Crear tallas y colores", "سائز اور رنگ بنائیں", "साइज़ और रंग बनाएँ",
         "সাইজ ও রং তৈরি করুন"},
        {"Product name", "Nombre del producto", "پروڈکٹ کا نام", "उत्पाद का नाम", "পণ্যের নাম"},
        {"Sizes", "Tallas", "سائز", "साइज़", "সাইজ"},
        {"Separate with commas: S, M, L, XL", "Separe con comas: S, M, L, XL",
         "کوما سے الگ کریں: S, M, L, XL", "अल्पविराम से अलग करें: S, M, L, XL",
         "কমা দিয়ে আলাদা করুন: S, M, L, XL"},
        {"Colours", "Colores", "رنگ", "रंग", "রং"},
        {"Separate with commas: Red, Blue", "Separe con comas: Rojo, Azul", "کوما سے الگ کریں: سرخ، نیلا",
         "अल्पविराम से अलग करें: लाल, नीला", "কমা দিয়ে আলাদা করুন: লাল, নীল"},
        {"Barcode start (optional)", "Inicio del código de barras (opcional)", "بارکوڈ کا آغاز (اختیاری)",
         "बारकोड की शुरुआत (वैकल्पिक)", "বারকোডের শুরু (ঐচ্ছিক)"},
        {"Each item gets this plus its size and colour", "Cada artículo recibe esto más su talla y color",
         "ہر آئٹم کو یہ اور اس کا سائز اور رنگ ملتا ہے", "हर आइटम को यह और उसका साइज़ और रंग मिलता है",
         "প্রতিটি আইটেম এটি এবং তার সাইজ ও রং পায়"},
        {"Cost price", "Precio de costo", "لاگت کی قیمت", "लागत मूल्य", "ক্রয়মূল্য"},
        {"Sale price", "Precio de venta", "فروخت کی قیمت", "बिक्री मूल्य", "বিক্রয়মূল্য"},
        {"Opening stock each", "Existencias iniciales de cada uno", "ہر ایک کا ابتدائی اسٹاک",
         "हर एक का शुरुआती स्टॉक", "প্রতিটির শুরুর স্টক"},
        {"items will be made", "artículos se crearán", "آئٹمز بنیں گے", "आइटम बनेंगे", "আইটেম তৈরি হবে"},
        {"Make items", "Crear artículos", "آئٹمز بنائیں", "आइटम बनाएँ", "আইটেম তৈরি করুন"},
        {"Enter the product name and at least one size or colour.",
         "Escriba el nombre del producto y al menos una talla o un color.",
         "پروڈکٹ کا نام اور کم از کم ایک سائز یا رنگ لکھیں۔", "उत्पाद का नाम और कम से कम एक साइज़ या रंग लिखें।",
         "পণ্যের নাম এবং অন্তত একটি সাইজ বা রং লিখুন।"},
        {"That would make more than 200 items. Use fewer sizes or colours.",
         "Eso crearía más de 200 artículos. Use menos tallas o colores.",
         "اس سے 200 سے زیادہ آئٹمز بنیں گے۔ کم سائز یا رنگ استعمال کریں۔",
         "इससे 200 से ज़्यादा आइटम बनेंगे। कम साइज़ या रंग इस्तेमाल करें।",
         "এতে 200টির বেশি আইটেম তৈরি হবে। কম সাইজ বা রং ব্যবহার করুন।"},
        {"Enter the sale price.", "Escriba el precio de venta.", "فروخت کی قیمت لکھیں۔", "बिक्री मूल्य लिखें।",
         "বিক্রয়মূল্য লিখুন।"},
        {"The new product came back without a variant.", "El producto nuevo volvió sin variante.",
         "نئی پروڈکٹ بغیر ویریئنٹ کے واپس آئی۔", "नया उत्पाद बिना वैरिएंट के लौटा।",
         "নতুন পণ্যটি কোনো ভ্যারিয়েন্ট ছাড়া ফিরে এসেছে।"},
        {"Signed out: the remaining items were not made.",
         "Sesión cerrada: los artículos restantes no se crearon.", "سائن آؤٹ ہو گیا: باقی آئٹمز نہیں بنے۔",
         "साइन आउट हो गया: बाकी आइटम नहीं बने।", "সাইন আউট হয়েছে: বাকি আইটেম তৈরি হয়নি।"},
        {"Print barcode labels", "Imprimir etiquetas con código de barras", "بارکوڈ لیبل پرنٹ کریں",
         "बारकोड लेबल प्रिंट करें", "বারকোড লেবেল প্রিন্ট করুন"},
        {"Products need a barcode or SKU to get a label.",
         "Los productos necesitan un código de barras o SKU para tener etiqueta.",
         "لیبل کے لیے پروڈکٹ کا بارکوڈ یا SKU ہونا ضروری ہے۔", "लेबल के लिए उत्पाद में बारकोड या SKU होना ज़रूरी है।",
         "লেবেলের জন্য পণ্যের বারকোড বা SKU থাকা দরকার।"},
        {"per row", "por fila", "فی قطار", "प्रति पंक्ति", "প্রতি সারিতে"},
        {"Print {n} labels", "Imprimir {n} etiquetas", "{n} لیبل پرنٹ کریں", "{n} लेबल प्रिंट करें",
         "{n}টি লেবেল প্রিন্ট করুন"},
        {"The product list did not read.", "No se pudo leer la lista de productos.",
         "پروڈکٹس کی فہرست پڑھی نہیں جا سکی۔", "उत्पादों की सूची पढ़ी नहीं जा सकी।", "পণ্যের তালিকা পড়া যায়নি।"},
    };
    // Hands out the table itself and not a copy, so repeated calls cost no more than a check that
    // it is already built. The const keeps one caller from altering texts that another is reading.
    return rows;
}

}  // namespace mw
