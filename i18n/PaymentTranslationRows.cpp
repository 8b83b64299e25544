/*
 * Supplies the wording of taking a payment as one fixed table, each row giving an English text
 * followed by its Spanish, Urdu, Hindi and Bengali renderings. The function builds the table on
 * its first call and hands out a reference to that same table afterwards, so callers share
 * read-only data and no set-up call has to come first. The rows are templates as well as finished
 * texts: a name in braces such as {amount} marks where a value goes, and a text ending in a colon
 * and a space is the opening of a message whose rest comes from elsewhere.
 */
#include "i18n/TranslationTables.h"

// Taking payment at the till: the payment dialog, split payments and the sale discount, the
// manager's approval, "Sale complete", and held sales. English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// The five texts of a row are told apart by position alone, so a new row has to keep the order
// English, Spanish, Urdu, Hindi, Bengali; two texts swapped would still compile and show the wrong
// language. An editor may draw the Urdu text right to left together with the quotes and commas
// around it, which makes neighbouring columns look exchanged on screen. Go by the order of the
// characters in the file, not by how the line is drawn.
const std::vector<TranslationRow>& paymentTranslationRows() {
    // Braced names have to stay spelled the same in all five texts, while their place is free:
    // with 25.00 for {amount}, the English card row reads "Charge 25.00 to card and confirm...",
    // and the Urdu, Hindi and Bengali ones begin with the 25.00. Card, wallet and credit have a
    // row each because more than one word changes, as in Spanish "Cobre ... con tarjeta" against
    // "Cargue ... al crédito". The "not enough" text quotes the Split Payment title in each
    // language, so renaming that title means changing both rows.
    static const std::vector<TranslationRow> rows{
        // The payment dialog.
        {"Payment", "Pago", "ادائیگی", "भुगतान", "পেমেন্ট"},
        {"Amount due", "Importe a pagar", "واجب الادا رقم", "देय रकम", "প্রদেয় পরিমাণ"},
        {"Wallet", "Monedero", "والیٹ", "वॉलेट", "ওয়ালেট"},
        {"Credit", "Crédito", "ادھار", "उधार", "বাকি"},
        {"Gift card", "Tarjeta regalo", "گفٹ کارڈ", "गिफ़्ट कार्ड", "গিফট কার্ড"},
        {"Complete sale", "Completar venta", "فروخت مکمل کریں", "बिक्री पूरी करें", "বিক্রি সম্পন্ন করুন"},
        {"Cash received", "Efectivo recibido", "وصول شدہ نقد", "मिली नकद रकम", "প্রাপ্ত নগদ"},
        {"Exact", "Exacto", "پوری رقم", "पूरी रकम", "পুরো পরিমাণ"},
        {"Change due", "Cambio a devolver", "واپسی کی رقم", "लौटाने की रकम", "ফেরতের পরিমাণ"},
        {"Still to pay", "Falta por pagar", "ابھی باقی", "अभी बाकी", "এখনও বাকি"},
        {"Not a number", "No es un número", "عدد نہیں", "संख्या नहीं", "সংখ্যা নয়"},
        {"Gift card code", "Código de la tarjeta regalo", "گفٹ کارڈ کوڈ", "गिफ़्ट कार्ड कोड", "গিফট কার্ড কোড"},
        {"No active gift card with that code.", "No hay ninguna tarjeta regalo activa con ese código.",
         "اس کوڈ کا کوئی فعال گفٹ کارڈ نہیں۔", "इस कोड का कोई सक्रिय गिफ़्ट कार्ड नहीं है।",
         "এই কোডের কোনো সক্রিয় গিফট কার্ড নেই।"},
        {"Balance", "Saldo", "بیلنس", "बैलेंस", "ব্যালেন্স"},
        {"not enough. Use Split payment to add another method.",
         "no alcanza. Use Dividir pago para añadir otro método.",
         "کافی نہیں۔ دوسرا طریقہ شامل کرنے کے لیے تقسیم ادائیگی استعمال کریں۔",
         "पर्याप्त नहीं। दूसरा तरीका जोड़ने के लिए भुगतान बाँटें का इस्तेमाल करें।",
         "যথেষ্ট নয়। আরেকটি পদ্ধতি যোগ করতে ভাগ করে পরিশোধ ব্যবহার করুন।"},
        // Split payments and the sale discount.
        {"Split Payment", "Dividir pago", "تقسیم ادائیگی", "भुगतान बाँटें", "ভাগ করে পরিশোধ"},
        {"Add", "Añadir", "شامل کریں", "जोड़ें", "যোগ করুন"},
        {"Check the gift card's code first.", "Compruebe primero el código de la tarjeta regalo.",
         "پہلے گفٹ کارڈ کا کوڈ جانچیں۔", "पहले गिफ़्ट कार्ड का कोड जाँचें।", "আগে গিফট কার্ডের কোড যাচাই করুন।"},
        {"This gift card has only {amount} left.", "A esta tarjeta regalo solo le quedan {amount}.",
         "اس گفٹ کارڈ میں صرف {amount} باقی ہیں۔", "इस गिफ़्ट कार्ड में सिर्फ़ {amount} बचे हैं।",
         "এই গিফট কার্ডে মাত্র {amount} বাকি আছে।"},
        {"Sale Discount", "Descuento de la venta", "فروخت پر رعایت", "बिक्री पर छूट", "বিক্রিতে ছাড়"},
        {"Flat discount amount", "Importe fijo de descuento", "رعایت کی مقررہ رقم", "छूट की तय रकम",
         "ছাড়ের নির্দিষ্ট পরিমাণ"},
        {"Apply", "Aplicar", "لاگو کریں", "लागू करें", "প্রয়োগ করুন"},
        // The manager's approval.
        {"Manager approval", "Aprobación del encargado", "مینیجر کی منظوری", "मैनेजर की मंज़ूरी",
         "ম্যানেজারের অনুমোদন"},
        {"Manager PIN", "PIN del encargado", "مینیجر کا PIN", "मैनेजर का PIN", "ম্যানেজারের PIN"},
        {"Approve", "Aprobar", "منظور کریں", "मंज़ूर करें", "অনুমোদন করুন"},
        {"Approval cancelled.", "Aprobación cancelada.", "منظوری منسوخ کر دی گئی۔", "मंज़ूरी रद्द कर दी गई।",
         "অনুমোদন বাতিল করা হয়েছে।"},
        // Completing the sale.
        {"Sale failed: ", "La venta falló: ", "فروخت ناکام ہو گئی: ", "बिक्री नहीं हो सकी: ",
         "বিক্রি ব্যর্থ হয়েছে: "},
        {"The sale is stored, but the till could not be refreshed: ",
         "La venta está guardada, pero no se pudo actualizar la caja: ",
         "فروخت محفوظ ہو گئی، لیکن کاؤنٹر تازہ نہیں ہو سکا: ", "बिक्री सहेज ली गई, पर काउंटर ताज़ा नहीं हो सका: ",
         "বিক্রি সংরক্ষিত হয়েছে, কিন্তু কাউন্টার হালনাগাদ করা যায়নি: "},
        {"Sale complete", "Venta completada", "فروخت مکمل", "बिक्री पूरी हुई", "বিক্রি সম্পন্ন"},
        {"View / print receipt", "Ver / imprimir recibo", "رسید دیکھیں / پرنٹ کریں", "रसीद देखें / प्रिंट करें",
         "রসিদ দেখুন / প্রিন্ট করুন"},
        {"New sale", "Nueva venta", "نئی فروخت", "नई बिक्री", "নতুন বিক্রি"},
        // Held sales.
        {"Sale held.", "Venta retenida.", "فروخت روک لی گئی۔", "बिक्री रोक ली गई।", "বিক্রি রেখে দেওয়া হয়েছে।"},
        {"The sale that was in the cart is held.", "La venta que estaba en el carrito queda retenida.",
         "ٹوکری میں موجود فروخت روک لی گئی۔", "कार्ट में जो बिक्री थी, वह रोक ली गई।",
         "কার্টে থাকা বিক্রিটি রেখে দেওয়া হয়েছে।"},
        {"No held sales.", "No hay ventas retenidas.", "کوئی رکی ہوئی فروخت نہیں۔", "कोई रोकी गई बिक्री नहीं।",
         "রেখে দেওয়া কোনো বিক্রি নেই।"},
        {"Held Sales", "Ventas retenidas", "رکی ہوئی فروخت", "रोकी गई बिक्री", "রেখে দেওয়া বিক্রি"},
        {"Payments ({paid}) do not cover the total ({total}).",
         "Los pagos ({paid}) no cubren el total ({total}).",
         "ادائیگیاں ({paid}) کل رقم ({total}) پوری نہیں کرتیں۔",
         "भुगतान ({paid}) कुल राशि ({total}) पूरी नहीं करते।", "পেমেন্ট ({paid}) মোট ({total}) পূরণ করে না।"},
        {"Charge {amount} to card and confirm when the payment has gone through.",
         "Cobre {amount} con tarjeta y confirme cuando se haya realizado el pago.",
         "{amount} کارڈ سے وصول کریں اور ادائیگی ہو جانے پر تصدیق کریں۔",
         "{amount} कार्ड से लें और भुगतान हो जाने पर पुष्टि करें।",
         "{amount} কার্ডে নিন এবং পেমেন্ট সম্পন্ন হলে নিশ্চিত করুন।"},
        {"Charge {amount} to wallet and confirm when the payment has gone through.",
         "Cobre {amount} con la billetera y confirme cuando se haya realizado el pago.",
         "{amount} والیٹ سے وصول کریں اور ادائیگی ہو جانے پر تصدیق کریں۔",
         "{amount} वॉलेट से लें और भुगतान हो जाने पर पुष्टि करें।",
         "{amount} ওয়ালেটে নিন এবং পেমেন্ট সম্পন্ন হলে নিশ্চিত করুন।"},
        {"Charge {amount} to credit and confirm when the payment has gone through.",
         "Cargue {amount} al crédito y confirme cuando se haya realizado el pago.",
         "{amount} ادھار کھاتے میں ڈالیں اور ادائیگی ہو جانے پر تصدیق کریں۔",
         "{amount} उधार खाते में डालें और भुगतान हो जाने पर पुष्टि करें।",
         "{amount} বাকির খাতায় লিখুন এবং পেমেন্ট সম্পন্ন হলে নিশ্চিত করুন।"},
        {"Total due", "Total a pagar", "کل واجب الادا", "कुल देय", "মোট প্রদেয়"},
        {"Entered so far", "Introducido hasta ahora", "اب تک درج", "अब तक दर्ज", "এ পর্যন্ত লেখা"},
    };
    // The reference stays good until the program shuts down, because the table has static storage
    // and is const, so no row is added, moved or removed after it is built. Callers can therefore
    // keep a reference or pointer to a row without copying its texts. A caller that stores the
    // result in a plain vector variable instead of a reference copies the whole table.
    return rows;
}

}  // namespace mw
