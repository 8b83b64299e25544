/*
 * Offers the texts of the selling screen, from the search box to the bill's totals and buttons, as
 * rows of five parallel translations. The rows are put together once, at the first request, and
 * then read through a shared constant reference. The function makes no choice of language, so a
 * reader takes the column it needs by position.
 */
#include "app/i18n/TranslationTables.h"

// The till's sell screen: English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// The result is the same vector on each call, so a caller can fetch it whenever needed rather than
// keep a copy. It takes no arguments and has no effect beyond the one-time build.
const std::vector<TranslationRow>& sellTranslationRows() {
    // Short English words here can be read in several ways, and the translations settle the sense.
    // "Tables" means the furniture, "Hold" is the action while "Held" describes bills already put
    // aside, and "Quote" is a price offer. "Pay" is "Cobrar" in Spanish, the cashier's side of
    // taking the money. Check the other columns before reusing one of these rows for a new button.
    static const std::vector<TranslationRow> rows{
        {"Sales History", "Historial de ventas", "فروخت کی تاریخ", "बिक्री इतिहास", "বিক্রির ইতিহাস"},
        {"Scan barcode or search products", "Escanee un código o busque productos", "بارکوڈ اسکین کریں یا مصنوعات تلاش کریں",
         "बारकोड स्कैन करें या उत्पाद खोजें", "বারকোড স্ক্যান করুন বা পণ্য খুঁজুন"},
        {"Big buttons", "Botones grandes", "بڑے بٹن", "बड़े बटन", "বড় বোতাম"},
        {"No products match your search.", "Ningún producto coincide con la búsqueda.",
         "آپ کی تلاش سے کوئی پروڈکٹ نہیں ملی۔", "आपकी खोज से कोई उत्पाद मेल नहीं खाता।",
         "আপনার খোঁজের সাথে কোনো পণ্য মেলেনি।"},
        {"Could not load the catalog.", "No se pudo cargar el catálogo.", "کیٹلاگ لوڈ نہیں ہو سکا۔",
         "कैटलॉग लोड नहीं हो सका।", "ক্যাটালগ লোড করা যায়নি।"},
        {"Out of stock", "Agotado", "اسٹاک ختم", "स्टॉक खत्म", "স্টক শেষ"},
        {"Customer", "Cliente", "گاہک", "ग्राहक", "গ্রাহক"},
        {"Remove customer", "Quitar cliente", "گاہک ہٹائیں", "ग्राहक हटाएँ", "গ্রাহক সরান"},
        {"Open bill", "Cuenta abierta", "کھلا بل", "खुला बिल", "খোলা বিল"},
        {"Leave this bill open", "Dejar esta cuenta abierta", "یہ بل کھلا چھوڑ دیں", "यह बिल खुला छोड़ें",
         "এই বিল খোলা রাখুন"},
        {"Scan or tap a product to start", "Escanee o toque un producto para empezar",
         "شروع کرنے کے لیے پروڈکٹ اسکین کریں یا دبائیں", "शुरू करने के लिए उत्पाद स्कैन करें या दबाएँ",
         "শুরু করতে একটি পণ্য স্ক্যান করুন বা চাপুন"},
        {"Subtotal", "Subtotal", "ذیلی کل", "उप-योग", "উপমোট"},
        {"Promotions", "Promociones", "پروموشنز", "प्रमोशन", "প্রোমোশন"},
        {"Tax", "Impuesto", "ٹیکس", "कर", "কর"},
        {"Discount", "Descuento", "رعایت", "छूट", "ছাড়"},
        {"Service charge", "Cargo por servicio", "سروس چارج", "सेवा शुल्क", "সার্ভিস চার্জ"},
        {"Cash rounding", "Redondeo de efectivo", "نقد راؤنڈنگ", "नकद राउंडिंग", "নগদ রাউন্ডিং"},
        {"Tables", "Mesas", "میزیں", "टेबल", "টেবিল"},
        {"Send to kitchen", "Enviar a cocina", "باورچی خانے بھیجیں", "रसोई भेजें", "রান্নাঘরে পাঠান"},
        {"Hold", "Retener", "روکیں", "रोकें", "রাখুন"},
        {"Held", "Retenidas", "رکی ہوئی", "रोकी गई", "রাখা"},
        {"Split", "Dividir", "تقسیم", "बाँटें", "ভাগ"},
        {"Quote", "Presupuesto", "کوٹیشن", "कोटेशन", "কোটেশন"},
        {"Pay", "Cobrar", "ادائیگی", "भुगतान", "পরিশোধ"},
        {"Something went wrong.", "Algo salió mal.", "کچھ غلط ہو گیا۔", "कुछ गलत हो गया।", "কিছু ভুল হয়েছে।"},
    };
    // No copy is made here, and the reference outlives the call.
    return rows;
}

}  // namespace mw
