/*
 * Gathers the wording for five settings areas in one table: tax rates, promotions, extra fields,
 * menu options and dining tables. The table is created when the function is first called and is
 * shared, unchanged, by later callers. The group comments inside are only for the reader; at run
 * time the rows form one flat list, and a row does not know which area it belongs to. Each row
 * lines up the same text in five languages by position, so adding a language or changing the order
 * touches every row.
 */
#include "app/i18n/TranslationTables.h"

// Tax rates, promotions, extra fields, menu options and dining tables. English, Spanish, Urdu, Hindi,
// Bengali.

namespace mw {

// Builds the table on the first call and returns the same object from then on. The strings are
// first laid out as a braced list and the vector copies its elements from that list, so the work
// grows with the number of rows, but it is done once. Concurrent first calls are fine, as the
// language lets one thread build while the others wait. The const reference keeps a caller from
// adding or changing rows at run time, so new wording is added here in the source and needs a
// rebuild.
const std::vector<TranslationRow>& settingsPagesTranslationRows() {
    // A comma starts the next language; a line break between two quoted pieces does not, as the
    // compiler joins neighbouring literals. The long tax text is made of "(food ", "at 0%, " and
    // "books at 5%...)." and reads "(food at 0%, books at 5%...).", so the space at the end of a
    // piece counts. A comma slipped in after "(food " would make six texts and put English in the
    // Spanish place; a comma left out would merge two languages. "Everything" and "everything",
    // like "Until" and "until", are separate rows because the letter case differs, so comparing
    // without regard to case would confuse them.
    static const std::vector<TranslationRow> rows{
        // Shared by the pages.
        {"Delete", "Eliminar", "حذف کریں", "हटाएँ", "মুছুন"},
        // Tax rates.
        {"Tax rates", "Tipos de impuesto", "ٹیکس کی شرحیں", "कर दरें", "করের হার"},
        {"Add rate", "Añadir tipo", "شرح شامل کریں", "दर जोड़ें", "হার যোগ করুন"},
        {"Items without a tax rate use the shop default. Put an item in a rate to tax it differently (food "
         "at 0%, "
         "books at 5%...).",
         "Los artículos sin tipo de impuesto usan el de la tienda. Ponga un artículo en un tipo para "
         "gravarlo de otra "
         "forma (comida al 0%, libros al 5%...).",
         "جن اشیاء کی کوئی ٹیکس شرح نہیں وہ دکان کی عام شرح لیتی ہیں۔ کسی چیز پر الگ ٹیکس کے لیے اسے کسی شرح "
         "میں "
         "رکھیں (کھانا 0% پر، کتابیں 5% پر...)۔",
         "जिन वस्तुओं की कोई कर दर नहीं, वे दुकान की सामान्य दर लेती हैं। किसी वस्तु पर अलग कर लगाने के लिए उसे किसी "
         "दर में रखें (खाना 0% पर, किताबें 5% पर...)।",
         "যেসব পণ্যের করের হার নেই সেগুলো দোকানের সাধারণ হার নেয়। কোনো পণ্যে আলাদা কর বসাতে সেটিকে একটি হারে "
         "রাখুন "
         "(খাবার 0%-এ, বই 5%-এ...)।"},
        {"No tax rates yet.", "Aún no hay tipos de impuesto.", "ابھی کوئی ٹیکس شرح نہیں۔",
         "अभी कोई कर दर नहीं।", "এখনও কোনো করের হার নেই।"},
        {"Common rates in your country:", "Tipos habituales en su país:", "آپ کے ملک کی عام شرحیں:",
         "आपके देश की सामान्य दरें:", "আপনার দেশের সাধারণ হার:"},
        {"Zero rated", "Tipo cero", "صفر شرح", "शून्य दर", "শূন্য হার"},
        {"Edit tax rate", "Editar tipo de impuesto", "ٹیکس شرح میں ترمیم", "कर दर बदलें", "করের হার সম্পাদনা"},
        {"New tax rate", "Nuevo tipo de impuesto", "نئی ٹیکس شرح", "नई कर दर", "নতুন করের হার"},
        {"Rate (%)", "Tipo (%)", "شرح (%)", "दर (%)", "হার (%)"},
        // Promotions.
        {"Add promotion", "Añadir promoción", "پروموشن شامل کریں", "प्रमोशन जोड़ें", "প্রচার যোগ করুন"},
        {"No promotions yet. They apply automatically at the till.",
         "Aún no hay promociones. Se aplican solas en la caja.",
         "ابھی کوئی پروموشن نہیں۔ یہ کاؤنٹر پر خود لاگو ہوتی ہیں۔",
         "अभी कोई प्रमोशन नहीं। ये काउंटर पर अपने-आप लागू होते हैं।",
         "এখনও কোনো প্রচার নেই। এগুলো কাউন্টারে নিজে থেকেই প্রযোজ্য হয়।"},
        {"Edit promotion", "Editar promoción", "پروموشن میں ترمیم", "प्रमोशन बदलें", "প্রচার সম্পাদনা"},
        {"New promotion", "Nueva promoción", "نئی پروموشن", "नया प्रमोशन", "নতুন প্রচার"},
        {"Percent off", "Porcentaje de descuento", "فیصد رعایت", "प्रतिशत छूट", "শতাংশ ছাড়"},
        {"Amount off each item", "Importe menos por artículo", "ہر چیز پر رقم کی رعایت",
         "हर वस्तु पर राशि की छूट", "প্রতিটি পণ্যে টাকার ছাড়"},
        {"Buy some, get some free", "Compre unos y llévese otros gratis", "کچھ خریدیں، کچھ مفت پائیں",
         "कुछ खरीदें, कुछ मुफ़्त पाएँ", "কিছু কিনুন, কিছু বিনামূল্যে পান"},
        {"Percent", "Porcentaje", "فیصد", "प्रतिशत", "শতাংশ"},
        {"Buy", "Compre", "خریدیں", "खरीदें", "কিনুন"},
        {"Get free", "Gratis", "مفت", "मुफ़्त पाएँ", "বিনামূল্যে"},
        {"Applies to", "Se aplica a", "کس پر لاگو", "किस पर लागू", "যার উপর প্রযোজ্য"},
        {"Everything", "Todo", "ہر چیز", "सब कुछ", "সবকিছু"},
        {"A category", "Una categoría", "ایک زمرہ", "एक श्रेणी", "একটি বিভাগ"},
        {"One product", "Un producto", "ایک پروڈکٹ", "एक उत्पाद", "একটি পণ্য"},
        {"Active", "Activa", "فعال", "सक्रिय", "সক্রিয়"},
        {"Starts: now", "Empieza: ahora", "شروع: ابھی", "शुरू: अभी", "শুরু: এখন"},
        {"Until", "Hasta", "تک", "तक", "পর্যন্ত"},
        {"Never ends", "No termina", "کبھی ختم نہیں", "कभी खत्म नहीं", "কখনও শেষ হয় না"},
        {"off each", "menos cada uno", "ہر ایک پر کم", "हर एक पर कम", "প্রতিটিতে কম"},
        {"get", "llévese", "پائیں", "पाएँ", "পান"},
        {"free", "gratis", "مفت", "मुफ़्त", "বিনামূল্যে"},
        {"everything", "todo", "ہر چیز", "सब कुछ", "সবকিছু"},
        {"from", "desde", "سے", "से", "থেকে"},
        {"until", "hasta", "تک", "तक", "পর্যন্ত"},
        // Extra fields.
        {"Extra fields", "Campos extra", "اضافی خانے", "अतिरिक्त फ़ील्ड", "অতিরিক্ত ঘর"},
        {"Text", "Texto", "متن", "टेक्स्ट", "লেখা"},
        {"Number", "Número", "نمبر", "संख्या", "সংখ্যা"},
        {"Yes / No", "Sí / No", "ہاں / نہیں", "हाँ / नहीं", "হ্যাঁ / না"},
        {"Choice from a list", "Elección de una lista", "فہرست میں سے انتخاب", "सूची में से चुनाव",
         "তালিকা থেকে বাছাই"},
        {"required", "obligatorio", "لازمی", "अनिवार्य", "আবশ্যক"},
        {"on receipt", "en el recibo", "رسید پر", "रसीद पर", "রসিদে"},
        {"Add field", "Añadir campo", "خانہ شامل کریں", "फ़ील्ड जोड़ें", "ঘর যোগ করুন"},
        {"These appear when you add or edit a record, and can be printed on the receipt.",
         "Aparecen al añadir o editar un registro y pueden imprimirse en el recibo.",
         "یہ کوئی ریکارڈ شامل یا تبدیل کرتے وقت نظر آتے ہیں، اور رسید پر چھپ سکتے ہیں۔",
         "ये कोई रिकॉर्ड जोड़ते या बदलते समय दिखते हैं, और रसीद पर छप सकते हैं।",
         "কোনো রেকর্ড যোগ বা সম্পাদনা করার সময় এগুলো দেখা যায়, এবং রসিদে ছাপা যায়।"},
        {"No extra fields yet.", "Aún no hay campos extra.", "ابھی کوئی اضافی خانہ نہیں۔",
         "अभी कोई अतिरिक्त फ़ील्ड नहीं।", "এখনও কোনো অতিরিক্ত ঘর নেই।"},
        {"The values already entered for this field are hidden. You can add the field again later.",
         "Los valores ya introducidos en este campo se ocultan. Puede volver a añadir el campo más tarde.",
         "اس خانے میں پہلے سے درج قدریں چھپ جاتی ہیں۔ آپ بعد میں یہ خانہ دوبارہ شامل کر سکتے ہیں۔",
         "इस फ़ील्ड में पहले से भरे मान छिप जाते हैं। आप बाद में यह फ़ील्ड फिर से जोड़ सकते हैं।",
         "এই ঘরে আগে দেওয়া মানগুলো লুকিয়ে যায়। পরে আবার ঘরটি যোগ করতে পারবেন।"},
        {"Field name", "Nombre del campo", "خانے کا نام", "फ़ील्ड का नाम", "ঘরের নাম"},
        {"Type", "Tipo", "قسم", "प्रकार", "ধরন"},
        {"Choices, separated by commas", "Opciones, separadas por comas", "انتخاب، کاما سے الگ",
         "विकल्प, कॉमा से अलग", "বিকল্প, কমা দিয়ে আলাদা"},
        {"Show on the receipt", "Mostrar en el recibo", "رسید پر دکھائیں", "रसीद पर दिखाएँ", "রসিদে দেখান"},
        // Menu options.
        {"Menu options", "Opciones del menú", "مینو کے اختیارات", "मेनू विकल्प", "মেনুর বিকল্প"},
        {"Add group", "Añadir grupo", "گروپ شامل کریں", "समूह जोड़ें", "গ্রুপ যোগ করুন"},
        {"No option groups yet. Examples: Size, Extras, Cooking level.",
         "Aún no hay grupos de opciones. Ejemplos: Tamaño, Extras, Punto de cocción.",
         "ابھی کوئی اختیاری گروپ نہیں۔ مثالیں: سائز، اضافی چیزیں، پکانے کا درجہ۔",
         "अभी कोई विकल्प समूह नहीं। उदाहरण: आकार, अतिरिक्त, पकाने का स्तर।",
         "এখনও কোনো বিকল্প গ্রুপ নেই। উদাহরণ: আকার, বাড়তি, রান্নার মাত্রা।"},
        {"It is taken off every item that uses it. Past sales keep what was chosen.",
         "Se quita de todos los artículos que lo usan. Las ventas pasadas conservan lo elegido.",
         "یہ ان سب اشیاء سے ہٹ جاتا ہے جو اسے استعمال کرتی ہیں۔ پرانی فروخت میں چنا ہوا برقرار رہتا ہے۔",
         "यह उन सब वस्तुओं से हट जाता है जो इसे इस्तेमाल करती हैं। पिछली बिक्री में चुना हुआ बना रहता है।",
         "যেসব পণ্যে এটি ব্যবহার হয় সেগুলো থেকে এটি সরে যায়। আগের বিক্রিতে যা বাছা হয়েছিল তা থাকে।"},
        {"Edit option group", "Editar grupo de opciones", "اختیاری گروپ میں ترمیم", "विकल्प समूह बदलें",
         "বিকল্প গ্রুপ সম্পাদনা"},
        {"New option group", "Nuevo grupo de opciones", "نیا اختیاری گروپ", "नया विकल्प समूह", "নতুন বিকল্প গ্রুপ"},
        {"Group name", "Nombre del grupo", "گروپ کا نام", "समूह का नाम", "গ্রুপের নাম"},
        {"Customer must choose one", "El cliente debe elegir una", "گاہک کو ایک چننا ہوگا",
         "ग्राहक को एक चुनना होगा", "গ্রাহককে একটি বাছতে হবে"},
        {"Allow more than one choice", "Permitir más de una opción", "ایک سے زیادہ انتخاب کی اجازت",
         "एक से अधिक विकल्प की अनुमति", "একাধিক বাছাইয়ের অনুমতি"},
        {"Add option", "Añadir opción", "اختیار شامل کریں", "विकल्प जोड़ें", "বিকল্প যোগ করুন"},
        {"Leave the price empty for free options. A discount can be negative.",
         "Deje el precio vacío para las opciones gratuitas. Un descuento puede ser negativo.",
         "مفت اختیارات کے لیے قیمت خالی چھوڑیں۔ رعایت منفی ہو سکتی ہے۔",
         "मुफ़्त विकल्पों के लिए कीमत खाली छोड़ें। छूट ऋणात्मक हो सकती है।",
         "বিনামূল্যের বিকল্পের জন্য দাম খালি রাখুন। ছাড় ঋণাত্মক হতে পারে।"},
        {"Option", "Opción", "اختیار", "विकल्प", "বিকল্প"},
        {"Extra price", "Precio extra", "اضافی قیمت", "अतिरिक्त कीमत", "বাড়তি দাম"},
        // Dining tables.
        {"Add table", "Añadir mesa", "میز شامل کریں", "टेबल जोड़ें", "টেবিল যোগ করুন"},
        {"No tables yet.", "Aún no hay mesas.", "ابھی کوئی میز نہیں۔", "अभी कोई टेबल नहीं।",
         "এখনও কোনো টেবিল নেই।"},
        {"Edit table", "Editar mesa", "میز میں ترمیم", "टेबल बदलें", "টেবিল সম্পাদনা"},
        {"New table", "Nueva mesa", "نئی میز", "नई टेबल", "নতুন টেবিল"},
        {"Table name", "Nombre de la mesa", "میز کا نام", "टेबल का नाम", "টেবিলের নাম"},
        {"Seats", "Asientos", "نشستیں", "सीटें", "আসন"},
        {"Area (optional)", "Zona (opcional)", "جگہ (اختیاری)", "क्षेत्र (वैकल्पिक)", "এলাকা (ঐচ্ছিক)"},
    };
    // The caller receives the stored table, not a snapshot of it. Its rows and their order are
    // fixed by now, so an index or pointer into it keeps its meaning until the static object is
    // destroyed at program exit. Code that runs during that shutdown, such as the destructor of
    // another static object, should not count on the table still being there.
    return rows;
}

}  // namespace mw
