/*
 * Supplies the wording of the customer list, the customer form, the ledger and the payment dialog
 * as one table with a row for each English text. The accessor builds the table when it is first
 * called and then hands out the same read-only vector. Nothing is chosen by language here: a row
 * holds its text in all five languages side by side.
 */
#include "i18n/TranslationTables.h"

// The customers page and its dialogs: English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

const std::vector<TranslationRow>& customerTranslationRows() {
    // Capitals are part of the English text, so "Credit limit" and "Credit Limit" are two rows
    // although their translations are equal; change both together. The small "customers" is a row
    // of its own too: its Bengali text begins with a counting word, as after a number, which the
    // menu's "Customers" lacks. "Cash" and "Card" are also the English texts paymentMethodLabel
    // hands to mw::tr, so reword them in both places.
    static const std::vector<TranslationRow> rows{
        {"Could not load customers.", "No se pudieron cargar los clientes.", "گاہک لوڈ نہیں ہو سکے۔",
         "ग्राहक लोड नहीं हो सके।", "গ্রাহকদের লোড করা যায়নি।"},
        {"No customers yet", "Aún no hay clientes", "ابھی کوئی گاہک نہیں", "अभी कोई ग्राहक नहीं",
         "এখনও কোনো গ্রাহক নেই"},
        {"Add customers to track their purchases and store credit.",
         "Añada clientes para seguir sus compras y su crédito en tienda.",
         "گاہک شامل کریں تاکہ ان کی خریداری اور ادھار کا حساب رہے۔",
         "ग्राहक जोड़ें ताकि उनकी खरीदारी और उधार का हिसाब रहे।",
         "গ্রাহক যোগ করুন, যাতে তাদের কেনাকাটা ও বাকির হিসাব থাকে।"},
        {"Add customer", "Añadir cliente", "گاہک شامل کریں", "ग्राहक जोड़ें", "গ্রাহক যোগ করুন"},
        {"customers", "clientes", "گاہک", "ग्राहक", "জন গ্রাহক"},
        {"Phone", "Teléfono", "فون", "फ़ोन", "ফোন"},
        {"Owes the shop", "Debe a la tienda", "دکان کا بقایا", "दुकान का बकाया", "দোকানের পাওনা"},
        {"Credit limit", "Límite de crédito", "ادھار کی حد", "उधार सीमा", "বাকির সীমা"},
        {"Points", "Puntos", "پوائنٹس", "पॉइंट", "পয়েন্ট"},
        {"Ledger", "Libro de cuenta", "کھاتہ", "खाता", "খাতা"},
        {"Edit", "Editar", "ترمیم کریں", "संपादित करें", "সম্পাদনা"},
        {"Recent sales", "Ventas recientes", "حالیہ فروخت", "हाल की बिक्री", "সাম্প্রতিক বিক্রি"},
        {"No purchases yet.", "Aún no hay compras.", "ابھی کوئی خریداری نہیں۔", "अभी कोई खरीदारी नहीं।",
         "এখনও কোনো কেনাকাটা নেই।"},
        {"Receive payment", "Recibir pago", "ادائیگی وصول کریں", "भुगतान लें", "পেমেন্ট নিন"},
        {"Amount received", "Importe recibido", "وصول شدہ رقم", "प्राप्त रकम", "প্রাপ্ত পরিমাণ"},
        {"Cash", "Efectivo", "نقد", "नकद", "নগদ"},
        {"Card", "Tarjeta", "کارڈ", "कार्ड", "কার্ড"},
        {"Mobile wallet", "Monedero móvil", "موبائل والیٹ", "मोबाइल वॉलेट", "মোবাইল ওয়ালেট"},
        {"Record payment", "Registrar pago", "ادائیگی درج کریں", "भुगतान दर्ज करें", "পেমেন্ট লিখুন"},
        {"Payment recorded.", "Pago registrado.", "ادائیگی درج ہو گئی۔", "भुगतान दर्ज हो गया।",
         "পেমেন্ট লেখা হয়েছে।"},
        {"Name", "Nombre", "نام", "नाम", "নাম"},
        {"Email", "Correo electrónico", "ای میل", "ईमेल", "ইমেল"},
        {"Credit Limit", "Límite de crédito", "ادھار کی حد", "उधार सीमा", "বাকির সীমা"},
    };
    return rows;
}

}  // namespace mw
