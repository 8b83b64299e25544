/*
 * Supplies the texts for ordering stock from suppliers, receiving it and listing what runs low, as
 * rows of English, Spanish, Urdu, Hindi and Bengali. The rows live in one table that is built on
 * the first call and shared by later callers, who can read it but not change it. Values such as an
 * order's number or a product's name are not part of the table; the rows mark their places with
 * names in braces.
 */
#include "i18n/TranslationTables.h"

// Purchase orders, the new-order and receive dialogs and the low stock list. English, Spanish, Urdu, Hindi,
// Bengali.

namespace mw {

// Takes no language: it returns the rows with all their languages, and picking one is left to
// whoever reads them. A change of the interface language therefore needs no rebuilding of this
// table.
const std::vector<TranslationRow>& purchasingTranslationRows() {
    // "New purchase order" and "New Purchase Order" differ in English only by capitals, yet they
    // are two rows with different Urdu wording, so don't merge them as duplicates. The reverse
    // also occurs: "Create PO" and "Create orders" share one Urdu, one Hindi and one Bengali text,
    // so a translation can't be traced back to a single English text. "Receive {number}" shows why
    // the number sits inside the row: for PO-7 English gives "Receive PO-7", while Urdu, Hindi and
    // Bengali put PO-7 first and the verb last. "Receive failed: " keeps its final space in each
    // language so that the reason doesn't run into the colon.
    static const std::vector<TranslationRow> rows{
        {"Partly received", "Recibido en parte", "جزوی طور پر موصول", "आंशिक रूप से प्राप्त", "আংশিক গৃহীত"},
        {"Purchase orders", "Órdenes de compra", "خریداری کے آرڈر", "ख़रीद ऑर्डर", "ক্রয় আদেশ"},
        {"Could not load purchase orders.", "No se pudieron cargar las órdenes de compra.",
         "خریداری کے آرڈر لوڈ نہیں ہو سکے۔", "ख़रीद ऑर्डर लोड नहीं हो सके।", "ক্রয় আদেশ লোড করা যায়নি।"},
        {"No purchase orders yet", "Aún no hay órdenes de compra", "ابھی خریداری کا کوئی آرڈر نہیں",
         "अभी कोई ख़रीद ऑर्डर नहीं", "এখনও কোনো ক্রয় আদেশ নেই"},
        {"Order stock from a supplier, then receive it to update your counts.",
         "Pida existencias a un proveedor y luego recíbalas para actualizar sus cantidades.",
         "کسی سپلائر سے اسٹاک منگوائیں، پھر اسے وصول کریں تاکہ آپ کی گنتی درست ہو جائے۔",
         "किसी सप्लायर से स्टॉक मँगाएँ, फिर उसे प्राप्त करें ताकि आपकी गिनती अपडेट हो जाए।",
         "কোনো সরবরাহকারীর কাছ থেকে স্টক অর্ডার করুন, তারপর তা গ্রহণ করুন যাতে আপনার গণনা হালনাগাদ হয়।"},
        {"New purchase order", "Nueva orden de compra", "خریداری کا نیا آرڈر", "नया ख़रीद ऑर्डर",
         "নতুন ক্রয় আদেশ"},
        {"Low stock list", "Lista de stock bajo", "کم اسٹاک کی فہرست", "कम स्टॉक सूची", "কম মজুদের তালিকা"},
        {"New order", "Nuevo pedido", "نیا آرڈر", "नया ऑर्डर", "নতুন অর্ডার"},
        {"Receive", "Recibir", "وصول کریں", "प्राप्त करें", "গ্রহণ করুন"},
        {"Add at least one supplier and product first.", "Primero añada al menos un proveedor y un producto.",
         "پہلے کم از کم ایک سپلائر اور ایک پروڈکٹ شامل کریں۔", "पहले कम से कम एक आपूर्तिकर्ता और एक उत्पाद जोड़ें।",
         "আগে অন্তত একজন সরবরাহকারী ও একটি পণ্য যোগ করুন।"},
        {"Nothing is below its reorder level.", "Nada está por debajo de su nivel de reposición.",
         "کوئی چیز دوبارہ آرڈر کی حد سے کم نہیں۔", "कुछ भी अपने पुनः ऑर्डर स्तर से नीचे नहीं है।",
         "কিছুই পুনরায় অর্ডারের স্তরের নিচে নেই।"},
        {"Created {n} purchase order(s).", "Se crearon {n} órdenes de compra.",
         "{n} خریداری کے آرڈر بنائے گئے۔", "{n} ख़रीद ऑर्डर बनाए गए।", "{n}টি ক্রয় আদেশ তৈরি হয়েছে।"},
        {"New Purchase Order", "Nueva orden de compra", "نیا خریداری آرڈر", "नया ख़रीद ऑर्डर", "নতুন ক্রয় আদেশ"},
        {"Create PO", "Crear orden", "آرڈر بنائیں", "ऑर्डर बनाएँ", "অর্ডার তৈরি করুন"},
        {"Supplier", "Proveedor", "سپلائر", "आपूर्तिकर्ता", "সরবরাহকারী"},
        {"Qty", "Cant.", "مقدار", "मात्रा", "পরিমাণ"},
        {"Unit cost", "Costo unitario", "فی یونٹ لاگت", "इकाई लागत", "একক খরচ"},
        {"Add line", "Añadir línea", "لائن شامل کریں", "पंक्ति जोड़ें", "লাইন যোগ করুন"},
        {"Expiry date", "Fecha de caducidad", "میعاد ختم ہونے کی تاریخ", "समाप्ति तिथि", "মেয়াদ শেষের তারিখ"},
        {"Receive qty", "Cant. recibida", "وصول مقدار", "प्राप्त मात्रा", "গৃহীত পরিমাণ"},
        {"Batch", "Lote", "بیچ", "बैच", "ব্যাচ"},
        {"Supplier for items without one", "Proveedor para artículos sin proveedor",
         "بغیر سپلائر والی اشیاء کا سپلائر", "बिना आपूर्तिकर्ता वाली वस्तुओं के लिए आपूर्तिकर्ता",
         "সরবরাহকারীবিহীন পণ্যের সরবরাহকারী"},
        {"Create orders", "Crear pedidos", "آرڈر بنائیں", "ऑर्डर बनाएँ", "অর্ডার তৈরি করুন"},
        {"no supplier yet", "aún sin proveedor", "ابھی کوئی سپلائر نہیں", "अभी कोई आपूर्तिकर्ता नहीं",
         "এখনও সরবরাহকারী নেই"},
        {"On Hand", "En existencia", "موجود", "उपलब्ध", "মজুদ"},
        {"On order", "En pedido", "آرڈر پر", "ऑर्डर पर", "অর্ডারে আছে"},
        {"Enter a unit cost of 0 or more for {product}.",
         "Introduzca un costo unitario de 0 o más para {product}.",
         "{product} کے لیے 0 یا اس سے زیادہ فی یونٹ لاگت درج کریں۔",
         "{product} के लिए 0 या अधिक की इकाई लागत दर्ज करें।", "{product}-এর জন্য 0 বা তার বেশি একক খরচ লিখুন।"},
        {"This supplier was removed; order this item from the new order dialog.",
         "Este proveedor se eliminó; pida este artículo desde el nuevo pedido.",
         "یہ سپلائر ہٹا دیا گیا ہے؛ یہ چیز نئے آرڈر سے منگوائیں۔",
         "यह आपूर्तिकर्ता हटा दिया गया है; यह वस्तु नए ऑर्डर से मँगवाएँ।",
         "এই সরবরাহকারী সরানো হয়েছে; নতুন অর্ডার থেকে এই পণ্যটি অর্ডার করুন।"},
        {"Receive failed: ", "No se pudo recibir: ", "وصول نہیں ہو سکا: ", "प्राप्त नहीं हो सका: ",
         "গ্রহণ করা যায়নি: "},
        {"Receive {number}", "Recibir {number}", "{number} وصول کریں", "{number} प्राप्त करें",
         "{number} গ্রহণ করুন"},
    };
    // Returning a reference to a local is sound here only because the local is static; without
    // that word the rows would be destroyed on return and the caller would be left with a dangling
    // reference.
    return rows;
}

}  // namespace mw
