/*
 * Keeps the interface texts about staff and roles as one constant table, which a single function
 * hands out whole. Each row is five texts in a fixed order, English first, and the English text
 * doubles as the key by which a row is found. No text is looked up or chosen here; callers such as
 * BackendText go through mw::tr for that. The last block of rows also serves
 * BackendText::permissionName, which passes permission labels, module labels and action words
 * through mw::tr, so the English of those rows has to agree with the labels to the letter.
 */
#include "app/i18n/TranslationTables.h"

// Staff, roles and the role editor. English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

// Gives the table by const reference, so a call copies no texts and the caller cannot change them
// through it. A text's language is known only by its position: 0 is English, 1 Spanish, 2 Urdu, 3
// Hindi and 4 Bengali. Two texts swapped within a row would still compile and then show up in the
// wrong language. A new row needs all five in that order, with the English written just as the
// calling code asks for it; rewording the English here alone cuts the row off from code that still
// uses the old words.
const std::vector<TranslationRow>& staffTranslationRows() {
    // Case, punctuation and placeholders belong to the texts. "Staff" and "staff" are separate
    // rows with different translations, "Personal" and "personas" in Spanish. A placeholder such
    // as {name} keeps its English name in each language, because the value is put in by that name,
    // though it may stand elsewhere in the sentence. Translations need not be unique: "Role" and
    // "Roles" share one word in Urdu and one in Bengali, so a translated text cannot be traced
    // back to its English. Some rows are fragments, and "Added" ends in a colon in Urdu, Hindi and
    // Bengali but not in Spanish.
    static const std::vector<TranslationRow> rows{
        // The Users page and the staff tab.
        {"Users and permissions", "Usuarios y permisos", "صارفین اور اجازتیں", "उपयोगकर्ता और अनुमतियाँ",
         "ব্যবহারকারী ও অনুমতি"},
        {"Who can sign in, and what each person is allowed to do",
         "Quién puede iniciar sesión y qué puede hacer cada persona",
         "کون سائن ان کر سکتا ہے، اور ہر شخص کو کیا کرنے کی اجازت ہے",
         "कौन साइन इन कर सकता है, और हर व्यक्ति को क्या करने की अनुमति है",
         "কে সাইন ইন করতে পারেন, আর প্রত্যেকে কী করতে পারেন"},
        {"Staff", "Personal", "عملہ", "कर्मचारी", "কর্মী"},
        {"Roles", "Roles", "کردار", "भूमिकाएँ", "ভূমিকা"},
        // The names of the roles the program creates ("Cashier" is with the documents' texts).
        {"Owner", "Propietario", "مالک", "मालिक", "মালিক"},
        {"Manager", "Encargado", "مینیجر", "मैनेजर", "ম্যানেজার"},
        {"Stock keeper", "Responsable de existencias", "اسٹاک کیپر", "स्टॉक कीपर", "স্টক কিপার"},
        {"Accountant", "Contable", "اکاؤنٹنٹ", "लेखाकार", "হিসাবরক্ষক"},
        {"Waiter", "Camarero", "ویٹر", "वेटर", "ওয়েটার"},
        {"Add staff", "Añadir personal", "عملہ شامل کریں", "कर्मचारी जोड़ें", "কর্মী যোগ করুন"},
        {"Deactivate", "Desactivar", "غیر فعال کریں", "निष्क्रिय करें", "নিষ্ক্রিয় করুন"},
        {"Full Name", "Nombre completo", "پورا نام", "पूरा नाम", "পুরো নাম"},
        {"Username", "Usuario", "صارف نام", "उपयोगकर्ता नाम", "ব্যবহারকারীর নাম"},
        {"Role", "Rol", "کردار", "भूमिका", "ভূমিকা"},

        // The roles tab.
        {"Add starter roles", "Añadir roles iniciales", "ابتدائی کردار شامل کریں", "शुरुआती भूमिकाएँ जोड़ें",
         "শুরুর ভূমিকাগুলো যোগ করুন"},
        {"New role", "Nuevo rol", "نیا کردار", "नई भूमिका", "নতুন ভূমিকা"},
        {"staff", "personas", "افراد", "कर्मचारी", "জন কর্মী"},
        {"Delete", "Eliminar", "حذف کریں", "हटाएँ", "মুছুন"},
        {"Can do everything. This role cannot be changed.",
         "Puede hacerlo todo. Este rol no se puede cambiar.",
         "سب کچھ کر سکتا ہے۔ یہ کردار بدلا نہیں جا سکتا۔", "सब कुछ कर सकता है। यह भूमिका बदली नहीं जा सकती।",
         "সবকিছু করতে পারে। এই ভূমিকা বদলানো যায় না।"},
        {"No permissions", "Sin permisos", "کوئی اجازت نہیں", "कोई अनुमति नहीं", "কোনো অনুমতি নেই"},
        {"Added", "Se añadieron", "شامل کیے گئے:", "जोड़ी गईं:", "যোগ করা হয়েছে:"},
        {"starter roles", "roles iniciales", "ابتدائی کردار", "शुरुआती भूमिकाएँ", "শুরুর ভূমিকা"},
        {"You already have the starter roles.", "Ya tiene los roles iniciales.",
         "ابتدائی کردار پہلے سے موجود ہیں۔", "शुरुआती भूमिकाएँ पहले से मौजूद हैं।", "শুরুর ভূমিকাগুলো আগে থেকেই আছে।"},
        {"Delete this role?", "¿Eliminar este rol?", "یہ کردار حذف کریں؟", "यह भूमिका हटाएँ?",
         "এই ভূমিকা মুছবেন?"},
        {"The role \"{name}\" will be deleted for good. This cannot be undone.",
         "El rol «{name}» se eliminará para siempre. No se puede deshacer.",
         "کردار \"{name}\" ہمیشہ کے لیے حذف ہو جائے گا۔ اسے واپس نہیں لایا جا سکتا۔",
         "भूमिका \"{name}\" हमेशा के लिए हट जाएगी। इसे वापस नहीं लाया जा सकता।",
         "ভূমিকা \"{name}\" চিরতরে মুছে যাবে। এটি ফেরানো যাবে না।"},

        // The role editor.
        {"Edit role", "Editar rol", "کردار میں ترمیم کریں", "भूमिका संपादित करें", "ভূমিকা সম্পাদনা"},
        {"Role name", "Nombre del rol", "کردار کا نام", "भूमिका का नाम", "ভূমিকার নাম"},
        {"Copy from...", "Copiar de...", "...سے نقل کریں", "यहाँ से कॉपी करें...", "থেকে কপি করুন..."},
        {"Copy what another role can do", "Copiar lo que puede hacer otro rol",
         "کسی دوسرے کردار کی اجازتیں نقل کریں", "किसी दूसरी भूमिका की अनुमतियाँ कॉपी करें",
         "অন্য ভূমিকার অনুমতিগুলো কপি করুন"},
        {"WHAT THIS ROLE CAN DO IN EACH AREA", "QUÉ PUEDE HACER ESTE ROL EN CADA ÁREA",
         "یہ کردار ہر شعبے میں کیا کر سکتا ہے", "यह भूमिका हर क्षेत्र में क्या कर सकती है",
         "এই ভূমিকা প্রতিটি বিভাগে কী করতে পারে"},
        {"Largest discount without a manager", "Descuento máximo sin un encargado",
         "مینیجر کے بغیر زیادہ سے زیادہ رعایت", "मैनेजर के बिना अधिकतम छूट", "ম্যানেজার ছাড়া সর্বোচ্চ ছাড়"},
        {"Empty uses the shop default", "Vacío usa el valor de la tienda", "خالی ہو تو دکان کی طے شدہ حد",
         "खाली हो तो दुकान की तय सीमा", "খালি থাকলে দোকানের নির্ধারিত সীমা"},
        {"everything", "todo", "سب کچھ", "सब कुछ", "সবকিছু"},

        // The permission matrix as the backend gives it: the grid's actions, modules and the
        // single permissions with their groups.
        {"view", "ver", "دیکھیں", "देखें", "দেখা"},
        {"create", "crear", "بنائیں", "बनाएँ", "তৈরি"},
        {"edit", "editar", "ترمیم", "संपादन", "সম্পাদনা"},
        {"delete", "eliminar", "حذف", "हटाएँ", "মোছা"},
        {"Products, categories, units, stock", "Productos, categorías, unidades, existencias",
         "مصنوعات، زمرے، اکائیاں، اسٹاک", "उत्पाद, श्रेणियाँ, इकाइयाँ, स्टॉक", "পণ্য, বিভাগ, একক, স্টক"},
        {"Purchase orders and suppliers", "Órdenes de compra y proveedores", "خریداری آرڈر اور سپلائرز",
         "खरीद ऑर्डर और आपूर्तिकर्ता", "ক্রয় অর্ডার ও সরবরাহকারী"},
        {"Customers and store credit", "Clientes y crédito de la tienda", "گاہک اور دکان کا کریڈٹ",
         "ग्राहक और दुकान क्रेडिट", "গ্রাহক ও দোকানের ক্রেডিট"},
        {"Expenses", "Gastos", "اخراجات", "खर्च", "খরচ"},
        {"Till", "Caja", "کاؤنٹر", "काउंटर", "কাউন্টার"},
        {"Management", "Gestión", "انتظام", "प्रबंधन", "ব্যবস্থাপনা"},
        {"Sell at the till", "Vender en caja", "کاؤنٹر پر فروخت کریں", "काउंटर पर बेचें", "কাউন্টারে বিক্রি করুন"},
        {"Process returns (needs manager PIN)", "Procesar devoluciones (requiere el PIN del encargado)",
         "واپسی درج کریں (مینیجر PIN درکار)", "वापसी दर्ज करें (मैनेजर PIN ज़रूरी)",
         "ফেরত নিন (ম্যানেজারের PIN লাগবে)"},
        {"Approve returns and refunds", "Aprobar devoluciones y reembolsos",
         "واپسی اور رقم کی واپسی منظور کریں", "वापसी और धनवापसी मंज़ूर करें", "ফেরত ও টাকা ফেরত অনুমোদন করুন"},
        {"Give discounts above the cashier limit", "Dar descuentos por encima del límite del cajero",
         "کیشیئر کی حد سے زیادہ رعایت دیں", "कैशियर की सीमा से ज़्यादा छूट दें", "ক্যাশিয়ারের সীমার বেশি ছাড় দিন"},
        {"Change item prices at the till", "Cambiar precios en caja", "کاؤنٹر پر اشیاء کی قیمت بدلیں",
         "काउंटर पर सामान की कीमत बदलें", "কাউন্টারে পণ্যের দাম বদলান"},
        {"See reports, profit and the activity log", "Ver informes, ganancias y el registro de actividad",
         "رپورٹس، منافع اور سرگرمی کا ریکارڈ دیکھیں", "रिपोर्ट, मुनाफ़ा और गतिविधि लॉग देखें",
         "রিপোর্ট, লাভ ও কার্যকলাপের লগ দেখুন"},
        {"Manage staff and roles", "Gestionar personal y roles", "عملے اور کرداروں کا انتظام کریں",
         "कर्मचारी और भूमिकाएँ संभालें", "কর্মী ও ভূমিকা পরিচালনা করুন"},
        {"Change shop settings, backups", "Cambiar ajustes de la tienda, copias de seguridad",
         "دکان کی ترتیبات، بیک اپ بدلیں", "दुकान की सेटिंग, बैकअप बदलें", "দোকানের সেটিংস, ব্যাকআপ বদলান"},
    };
    // The vector is a local static: it is built on the first call, with any other thread that
    // arrives meanwhile waiting until it is complete, and it stays until the program's static
    // objects are destroyed. That is what makes it valid to return a reference; a plain local
    // would leave the caller with a dangling one. Later calls build nothing, and since the rows
    // are const, several threads may read them at once.
    return rows;
}

}  // namespace mw
