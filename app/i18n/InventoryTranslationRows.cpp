/*
 * Keeps the wording for products, categories, units, brands and stock in one constant table. The
 * first call fills the table and each later call returns a reference to it, so the rows are shared
 * by whoever reads them. A row is complete only with its five texts in the fixed language order,
 * since nothing in it names the language. The texts range from one-word labels to full sentences,
 * and some are openings that need a value after them.
 */
#include "app/i18n/TranslationTables.h"

// The Inventory page: products, the product and stock dialogs, the recipe editor and the
// named lists. English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// Works as an accessor with delayed setup: the table does not exist until someone asks for it, so
// it does not depend on the order in which other static objects are set up. If building it throws,
// for example for lack of memory, the next call tries again.
const std::vector<TranslationRow>& inventoryTranslationRows() {
    // "Vendor" is translated as brand or make in the other four languages, not as a supplier, and
    // new rows should keep that sense. "On hand now: " ends in a space in all five columns so that
    // a quantity can follow directly; trimming it would run the two together. The Bengali for
    // "items" begins with a counting ending that belongs right after a number, so it does not read
    // well alone. Some languages use one word for two rows, as Hindi does for "Products" and
    // "Product", so only the English column tells such rows apart.
    static const std::vector<TranslationRow> rows{
        {"Products, categories, units of measure and vendors",
         "Productos, categorías, unidades de medida y marcas", "مصنوعات، زمرے، پیمائش کی اکائیاں اور برانڈ",
         "उत्पाद, श्रेणियाँ, माप की इकाइयाँ और ब्रांड", "পণ্য, বিভাগ, পরিমাপের একক ও ব্র্যান্ড"},
        {"Products", "Productos", "مصنوعات", "उत्पाद", "পণ্য"},
        {"Product", "Producto", "پروڈکٹ", "उत्पाद", "পণ্য"},
        {"Categories", "Categorías", "زمرے", "श्रेणियाँ", "বিভাগ"},
        {"Category", "Categoría", "زمرہ", "श्रेणी", "বিভাগ"},
        {"Units of Measure", "Unidades de medida", "پیمائش کی اکائیاں", "माप की इकाइयाँ", "পরিমাপের একক"},
        {"Unit", "Unidad", "اکائی", "इकाई", "একক"},
        {"Vendors", "Marcas", "برانڈ", "ब्रांड", "ব্র্যান্ড"},
        {"Vendor", "Marca", "برانڈ", "ब्रांड", "ব্র্যান্ড"},
        {"Search", "Buscar", "تلاش کریں", "खोजें", "খুঁজুন"},
        {"Country (optional)", "País (opcional)", "ملک (اختیاری)", "देश (वैकल्पिक)", "দেশ (ঐচ্ছিক)"},
        {"Vendor logo", "Logotipo de la marca", "برانڈ کا لوگو", "ब्रांड का लोगो", "ব্র্যান্ডের লোগো"},
        {"Category picture", "Imagen de la categoría", "زمرے کی تصویر", "श्रेणी की तस्वीर", "বিভাগের ছবি"},
        {"Product photo", "Foto del producto", "پروڈکٹ کی تصویر", "उत्पाद की फ़ोटो", "পণ্যের ছবি"},
        {"Nothing here yet", "Aún no hay nada aquí", "یہاں ابھی کچھ نہیں", "यहाँ अभी कुछ नहीं",
         "এখানে এখনও কিছু নেই"},
        {"No vendors yet", "Aún no hay marcas", "ابھی کوئی برانڈ نہیں", "अभी कोई ब्रांड नहीं",
         "এখনও কোনো ব্র্যান্ড নেই"},
        {"Vendors are the makers and brands your products come from, like Samsung or Nestle.",
         "Las marcas son los fabricantes de los que vienen sus productos, como Samsung o Nestle.",
         "برانڈ وہ بنانے والے ہیں جن کی مصنوعات آپ بیچتے ہیں، جیسے Samsung یا Nestle۔",
         "ब्रांड वे निर्माता हैं जिनके उत्पाद आप बेचते हैं, जैसे Samsung या Nestle।",
         "ব্র্যান্ড হলো সেই নির্মাতা যাদের পণ্য আপনি বিক্রি করেন, যেমন Samsung বা Nestle।"},
        {"No products yet", "Aún no hay productos", "ابھی کوئی پروڈکٹ نہیں", "अभी कोई उत्पाद नहीं",
         "এখনও কোনো পণ্য নেই"},
        {"Add your first product to start selling.", "Añada su primer producto para empezar a vender.",
         "بیچنا شروع کرنے کے لیے اپنی پہلی پروڈکٹ شامل کریں۔", "बेचना शुरू करने के लिए अपना पहला उत्पाद जोड़ें।",
         "বিক্রি শুরু করতে আপনার প্রথম পণ্য যোগ করুন।"},
        {"Add product", "Añadir producto", "پروڈکٹ شامل کریں", "उत्पाद जोड़ें", "পণ্য যোগ করুন"},
        {"Search by name, barcode or SKU", "Buscar por nombre, código de barras o SKU",
         "نام، بارکوڈ یا SKU سے تلاش کریں", "नाम, बारकोड या SKU से खोजें", "নাম, বারকোড বা SKU দিয়ে খুঁজুন"},
        {"All categories", "Todas las categorías", "تمام زمرے", "सभी श्रेणियाँ", "সব বিভাগ"},
        {"All vendors", "Todas las marcas", "تمام برانڈ", "सभी ब्रांड", "সব ব্র্যান্ড"},
        {"All stock", "Todo el stock", "تمام اسٹاک", "सारा स्टॉक", "সব স্টক"},
        {"Low stock", "Stock bajo", "کم اسٹاک", "कम स्टॉक", "কম স্টক"},
        {"items", "artículos", "اشیاء", "आइटम", "টি আইটেম"},
        {"Margin", "Margen", "منافع کی شرح", "मार्जिन", "মার্জিন"},
        {"Stock", "Stock", "اسٹاک", "स्टॉक", "স্টক"},
        {"no barcode", "sin código de barras", "بارکوڈ نہیں", "बारकोड नहीं", "বারকোড নেই"},
        {"Out", "Agotado", "ختم", "खत्म", "শেষ"},
        {"Low", "Bajo", "کم", "कम", "কম"},
        {"In stock", "En stock", "اسٹاک میں", "स्टॉक में", "স্টকে আছে"},
        {"No matches", "Sin resultados", "کوئی نتیجہ نہیں", "कोई मेल नहीं", "কোনো মিল নেই"},
        {"Try a different search or filter.", "Pruebe otra búsqueda u otro filtro.",
         "کوئی اور تلاش یا فلٹر آزمائیں۔", "कोई और खोज या फ़िल्टर आज़माएँ।", "অন্য খোঁজ বা ফিল্টার চেষ্টা করুন।"},
        {"Adjust stock", "Ajustar stock", "اسٹاک درست کریں", "स्टॉक समायोजित करें", "স্টক সমন্বয় করুন"},
        {"On hand now: ", "Disponible ahora: ", "ابھی موجود: ", "अभी उपलब्ध: ", "এখন আছে: "},
        {"Enter a quantity above zero.", "Introduzca una cantidad mayor que cero.",
         "صفر سے زیادہ مقدار درج کریں۔", "शून्य से अधिक मात्रा दर्ज करें।", "শূন্যের বেশি পরিমাণ লিখুন।"},
    };
    // Returned by reference to const: the rows stay owned by this function and must not be freed
    // or changed by the caller.
    return rows;
}

}  // namespace mw
