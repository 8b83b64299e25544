/*
 * Supplies the texts for opening, reporting on and closing the till, for the cart and for customer
 * accounts, with five languages in each row. One function returns them all as a constant table
 * that is created once and shared. Where a count changes the wording there is a row for one and a
 * row for several, and the choice between them is made by the code that knows the count.
 */
#include "i18n/TranslationTables.h"

// The till's status line, its X and Z reports, the cart, the sale-complete dialog, held sales,
// the tables' seats and the customers page: English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// Returns both the singular and the plural rows and takes no count, so the caller has to pick the
// right one before filling in {n}. The symbols X and Z stay as Latin letters in the report titles
// of each language.
const std::vector<TranslationRow>& tillTranslationRows() {
    // A count of 1 calls for "{n} sale" and gives "1 sale", while 4 calls for "{n} sales" and
    // gives "4 sales". Keep both rows even where a language has one form for both, as Urdu and
    // Bengali do here, because Spanish and Hindi change the word. For the drawer the words carry
    // the direction and {amount} is the plain difference: 105.00 counted against 100.00 expected
    // is "Over by 5.00 against the records.", and 95.00 is "Short by 5.00...", with no minus sign.
    // "Extras" reads the same in English and Spanish; that is its translation and not a gap.
    static const std::vector<TranslationRow> rows{
        {"Till open since {time}", "Caja abierta desde las {time}", "{time} سے کیش کاؤنٹر کھلا ہے",
         "काउंटर {time} से खुला है", "কাউন্টার {time} থেকে খোলা"},
        {"{n} sale", "{n} venta", "{n} فروخت", "{n} बिक्री", "{n}টি বিক্রি"},
        {"{n} sales", "{n} ventas", "{n} فروخت", "{n} बिक्रियाँ", "{n}টি বিক্রি"},
        {"drawer should hold {amount}", "la caja debe tener {amount}", "دراز میں {amount} ہونے چاہئیں",
         "दराज़ में {amount} होने चाहिए", "ড্রয়ারে {amount} থাকার কথা"},
        {"Till so far (X report)", "Caja hasta ahora (informe X)", "اب تک کا کیش کاؤنٹر (X رپورٹ)",
         "अब तक का काउंटर (X रिपोर्ट)", "এখন পর্যন্ত কাউন্টার (X রিপোর্ট)"},
        {"Till closed (Z report)", "Caja cerrada (informe Z)", "کیش کاؤنٹر بند (Z رپورٹ)",
         "काउंटर बंद (Z रिपोर्ट)", "কাউন্টার বন্ধ (Z রিপোর্ট)"},
        {"Sales ({n})", "Ventas ({n})", "فروخت ({n})", "बिक्री ({n})", "বিক্রি ({n})"},
        {"Returns ({n})", "Devoluciones ({n})", "واپسیاں ({n})", "वापसी ({n})", "ফেরত ({n})"},
        {"Refunded in cash", "Reembolsado en efectivo", "نقد واپس کیے گئے", "नकद लौटाए गए", "নগদে ফেরত"},
        {"Taken off customers' accounts", "Descontado de las cuentas de clientes",
         "گاہکوں کے کھاتوں سے کم کیے گئے", "ग्राहकों के खातों से घटाए गए", "গ্রাহকদের হিসাব থেকে কমানো"},
        {"Net sales", "Ventas netas", "خالص فروخت", "शुद्ध बिक्री", "নিট বিক্রি"},
        {"Cash paid in", "Efectivo ingresado", "جمع کی گئی نقدی", "जमा की गई नकदी", "জমা দেওয়া নগদ"},
        {"Cash paid out", "Efectivo retirado", "نکالی گئی نقدی", "निकाली गई नकदी", "তোলা নগদ"},
        {"Cash that should be in the drawer", "Efectivo que debe haber en la caja", "دراز میں ہونے والی نقدی",
         "दराज़ में होनी चाहिए इतनी नकदी", "ড্রয়ারে যত নগদ থাকার কথা"},
        {"Cash counted", "Efectivo contado", "گنی گئی نقدی", "गिनी गई नकदी", "গোনা নগদ"},
        {"Balanced", "Cuadra", "برابر", "बराबर", "মিলে গেছে"},
        {"Over by", "Sobran", "زیادہ", "ज़्यादा", "বেশি"},
        {"Short by", "Faltan", "کم", "कम", "কম"},
        {"Balanced with the till records.", "Cuadra con los registros de caja.",
         "کیش کاؤنٹر کے ریکارڈ سے برابر ہے۔", "काउंटर के रिकॉर्ड से बराबर है।",
         "কাউন্টারের হিসাবের সাথে মিলে গেছে।"},
        {"Over by {amount} against the records.", "Sobran {amount} respecto a los registros.",
         "ریکارڈ سے {amount} زیادہ ہے۔", "रिकॉर्ड से {amount} ज़्यादा है।", "হিসাবের চেয়ে {amount} বেশি।"},
        {"Short by {amount} against the records.", "Faltan {amount} respecto a los registros.",
         "ریکارڈ سے {amount} کم ہے۔", "रिकॉर्ड से {amount} कम है।", "হিসাবের চেয়ে {amount} কম।"},
        {"Store credit", "Crédito de tienda", "ادھار", "उधार", "বাকি"},
        // The sell screen and its cart.
        {"Current sale", "Venta actual", "موجودہ فروخت", "मौजूदा बिक्री", "চলতি বিক্রি"},
        {"{n} item", "{n} artículo", "{n} آئٹم", "{n} आइटम", "{n}টি আইটেম"},
        {"{n} items", "{n} artículos", "{n} آئٹمز", "{n} आइटम", "{n}টি আইটেম"},
        {"{price} each", "{price} c/u", "{price} فی عدد", "{price} प्रति नग", "প্রতিটি {price}"},
        {"All", "Todo", "سب", "सभी", "সব"},
        {"Low · {n} left", "Poco · quedan {n}", "کم · {n} باقی", "कम · {n} बचे", "কম · {n}টি বাকি"},
        {"Less", "Menos", "کم کریں", "कम करें", "কমান"},
        {"More", "Más", "زیادہ کریں", "बढ़ाएँ", "বাড়ান"},
        {"Remove", "Quitar", "ہٹائیں", "हटाएँ", "সরান"},
        {"Quantity", "Cantidad", "مقدار", "मात्रा", "পরিমাণ"},
        {"Extras", "Extras", "اضافی", "अतिरिक्त", "অতিরিক্ত"},
        {"That serial number is already in this sale.", "Ese número de serie ya está en esta venta.",
         "یہ سیریل نمبر پہلے ہی اس فروخت میں ہے۔", "यह सीरियल नंबर पहले से इस बिक्री में है।",
         "এই সিরিয়াল নম্বর আগেই এই বিক্রিতে আছে।"},
        {"Give change: {amount}", "Dar cambio: {amount}", "بقایا دیں: {amount}", "छुट्टा लौटाएँ: {amount}",
         "ফেরত দিন: {amount}"},
        {"Walk-in", "Cliente de paso", "عام گاہک", "आम ग्राहक", "সাধারণ গ্রাহক"},
        {"{n} seat", "{n} asiento", "{n} نشست", "{n} सीट", "{n}টি আসন"},
        {"{n} seats", "{n} asientos", "{n} نشستیں", "{n} सीटें", "{n}টি আসন"},
        // The customers page and its dialogs.
        {"Add Customer", "Añadir cliente", "گاہک شامل کریں", "ग्राहक जोड़ें", "গ্রাহক যোগ করুন"},
        {"Edit Customer", "Editar cliente", "گاہک میں ترمیم کریں", "ग्राहक संपादित करें", "গ্রাহক সম্পাদনা করুন"},
        {"Credit balance", "Saldo de crédito", "کریڈٹ بیلنس", "क्रेडिट बैलेंस", "ক্রেডিট ব্যালেন্স"},
        {"Loyalty points", "Puntos de fidelidad", "لائلٹی پوائنٹس", "लॉयल्टी पॉइंट", "লয়্যালটি পয়েন্ট"},
        {"Payment from {name}", "Pago de {name}", "{name} سے ادائیگی", "{name} से भुगतान",
         "{name}-এর কাছ থেকে পেমেন্ট"},
        {"Owes {amount}", "Debe {amount}", "{amount} واجب الادا", "{amount} बकाया", "{amount} বাকি"},
    };
    // Since the rows neither move nor change after the first call, several threads can read them
    // at once without a lock.
    return rows;
}

}  // namespace mw
