/*
 * Supplies the fixed wording of the dashboard as one table in memory, each entry holding an
 * English text and its four translations. The table is built inside the function on the first
 * call, and later calls hand back that same table. Nothing here picks a language or fills in a
 * number; a caller gets the rows as they stand, with {n} still in the text. A row's meaning rests
 * on position alone, so the five texts must keep the same order throughout.
 */
#include "app/i18n/TranslationTables.h"

// The dashboard, the activity and tills pages. English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// Returns a reference to one shared, read-only table, so a call after the first costs almost
// nothing and copies no text. Callers may keep the reference or pointers into the rows for as long
// as the program's static objects live. The vector is const and is not changed after it is built,
// which lets several threads read it at once.
const std::vector<TranslationRow>& dashboardTranslationRows() {
    // Built once, when control first passes here; threads that arrive meanwhile wait for it.
    // Counted messages come as two rows, one for a single item and one for more: with 1 in place
    // of {n} the first reads "1 batch expired", with 3 the second reads "3 batches expired".
    // Bengali has the same text in both rows of a pair, and both are still needed because the
    // English differs. The 7 and 30 days are written into the sentences, in Bengali digits in the
    // last column, so a different period means editing all five texts.
    static const std::vector<TranslationRow> rows{
        {"Good morning", "Buenos días", "صبح بخیر", "सुप्रभात", "সুপ্রভাত"},
        {"Good afternoon", "Buenas tardes", "سہ پہر بخیر", "नमस्कार", "শুভ অপরাহ্ন"},
        {"Good evening", "Buenas noches", "شام بخیر", "शुभ संध्या", "শুভ সন্ধ্যা"},
        {"Receive stock", "Recibir stock", "اسٹاک وصول کریں", "स्टॉक प्राप्त करें", "স্টক গ্রহণ করুন"},
        {"Your sales today", "Tus ventas de hoy", "آج آپ کی فروخت", "आज आपकी बिक्री", "আজ আপনার বিক্রি"},
        {"Today's sales", "Ventas de hoy", "آج کی فروخت", "आज की बिक्री", "আজকের বিক্রি"},
        {"Transactions", "Transacciones", "لین دین", "लेन-देन", "লেনদেন"},
        {"Profit today", "Beneficio de hoy", "آج کا منافع", "आज का लाभ", "আজকের লাভ"},
        {"Before running costs", "Antes de gastos fijos", "چلانے کے اخراجات سے پہلے", "चालू खर्चों से पहले",
         "চলতি খরচের আগে"},
        {"All stocked", "Todo en stock", "سب اسٹاک میں ہے", "सब स्टॉक में है", "সব স্টকে আছে"},
        {"Needs reorder", "Hay que reponer", "دوبارہ آرڈر کریں", "फिर से मँगाना है", "আবার অর্ডার দরকার"},
        {"{n} item low on stock", "{n} artículo con poco stock", "{n} شے کا اسٹاک کم ہے",
         "{n} वस्तु का स्टॉक कम है", "{n}টি পণ্যের স্টক কম"},
        {"{n} items low on stock", "{n} artículos con poco stock", "{n} اشیاء کا اسٹاک کم ہے",
         "{n} वस्तुओं का स्टॉक कम है", "{n}টি পণ্যের স্টক কম"},
        {"{n} batch expired", "{n} lote caducado", "{n} بیچ کی میعاد ختم ہو گئی", "{n} बैच की अवधि समाप्त",
         "{n}টি ব্যাচের মেয়াদ শেষ"},
        {"{n} batches expired", "{n} lotes caducados", "{n} بیچوں کی میعاد ختم ہو گئی",
         "{n} बैचों की अवधि समाप्त", "{n}টি ব্যাচের মেয়াদ শেষ"},
        {"{n} batch expires within 30 days", "{n} lote caduca en 30 días", "{n} بیچ 30 دن میں ختم ہو گا",
         "{n} बैच 30 दिनों में समाप्त होगा", "{n}টি ব্যাচের মেয়াদ ৩০ দিনের মধ্যে শেষ হবে"},
        {"{n} batches expire within 30 days", "{n} lotes caducan en 30 días", "{n} بیچ 30 دن میں ختم ہوں گے",
         "{n} बैच 30 दिनों में समाप्त होंगे", "{n}টি ব্যাচের মেয়াদ ৩০ দিনের মধ্যে শেষ হবে"},
        {"We owe suppliers", "Debemos a proveedores", "سپلائرز کو واجب الادا", "आपूर्तिकर्ताओं का बकाया",
         "সরবরাহকারীদের পাওনা"},
        {"Needs attention", "Requiere atención", "توجہ درکار ہے", "ध्यान देने योग्य", "মনোযোগ প্রয়োজন"},
        {"Everything is in order. Nothing needs attention.", "Todo está en orden. Nada requiere atención.",
         "سب کچھ ٹھیک ہے۔ کسی چیز پر توجہ کی ضرورت نہیں۔", "सब कुछ ठीक है। किसी चीज़ पर ध्यान देने की ज़रूरत नहीं।",
         "সব ঠিক আছে। কোনো কিছুতে মনোযোগ দরকার নেই।"},
        {"Sales, last 7 days", "Ventas, últimos 7 días", "فروخت، پچھلے 7 دن", "बिक्री, पिछले 7 दिन",
         "বিক্রি, গত ৭ দিন"},
        {"No sales in the last 7 days.", "Sin ventas en los últimos 7 días.",
         "پچھلے 7 دنوں میں کوئی فروخت نہیں۔", "पिछले 7 दिनों में कोई बिक्री नहीं।", "গত ৭ দিনে কোনো বিক্রি নেই।"},
        {"Top sellers", "Más vendidos", "سب سے زیادہ فروخت", "सबसे ज़्यादा बिकने वाले", "সেরা বিক্রিত"},
        {"No sales yet", "Aún no hay ventas", "ابھی کوئی فروخت نہیں", "अभी कोई बिक्री नहीं",
         "এখনও কোনো বিক্রি নেই"},
        {"Ring up a sale and your best sellers show here.", "Registra una venta y aquí verás lo más vendido.",
         "فروخت درج کریں اور آپ کی سب سے زیادہ بکنے والی چیزیں یہاں نظر آئیں گی۔",
         "बिक्री दर्ज करें और आपके सबसे ज़्यादा बिकने वाले यहाँ दिखेंगे।",
         "একটি বিক্রি করুন, আপনার সেরা বিক্রিত পণ্য এখানে দেখা যাবে।"},
        {"sold", "vendidos", "فروخت", "बिके", "বিক্রি"},
        {"Mon", "lun", "پیر", "सोम", "সোম"},
        {"Tue", "mar", "منگل", "मंगल", "মঙ্গল"},
        {"Wed", "mié", "بدھ", "बुध", "বুধ"},
        {"Thu", "jue", "جمعرات", "गुरु", "বৃহঃ"},
        {"Fri", "vie", "جمعہ", "शुक्र", "শুক্র"},
        {"Sat", "sáb", "ہفتہ", "शनि", "শনি"},
        {"Sun", "dom", "اتوار", "रवि", "রবি"},
    };
    // The vector is static, so the reference stays valid after the function returns; with an
    // ordinary local it would dangle.
    return rows;
}

}  // namespace mw
