/*
 * Supplies the wording of the menu, its section headings, the command palette and the manual
 * screen as one table of five-language rows. The table is made when the accessor is first called,
 * and later calls return the same vector. The page names matter beyond the menu, because messages
 * in other tables send the reader to a page by its name.
 */
#include "i18n/TranslationTables.h"

// The texts of the navigation frame, the command palette and the manual screen:
// English, Spanish, Urdu, Hindi, Bengali.

namespace mw {

const std::vector<TranslationRow>& navigationTranslationRows() {
    // Keep a page's name in step with the sentences that mention it: Spanish calls Settings
    // "Ajustes" here, and the printer messages say "Elija una en Ajustes", so a new name here
    // would leave them pointing at a page the menu does not show. "Nothing matches." and "No
    // matches" are separate texts, full stop included. The product name is the same in all five
    // columns, so it reads alike in every language.
    static const std::vector<TranslationRow> rows{
        {"Overview", "Resumen", "جائزہ", "अवलोकन", "সংক্ষিপ্ত"},
        {"Sell", "Vender", "فروخت", "बिक्री", "বিক্রি"},
        {"Manage", "Gestionar", "انتظام", "प्रबंधन", "ব্যবস্থাপনা"},
        {"Insights", "Análisis", "بصیرت", "जानकारी", "বিশ্লেষণ"},
        {"Admin", "Administración", "انتظامیہ", "एडमिन", "অ্যাডমিন"},
        {"Dashboard", "Panel", "ڈیش بورڈ", "डैशबोर्ड", "ড্যাশবোর্ড"},
        {"Checkout", "Caja", "چیک آؤٹ", "चेकआउट", "চেকআউট"},
        {"Inventory", "Inventario", "انوینٹری", "इन्वेंटरी", "ইনভেন্টরি"},
        {"Purchasing", "Compras", "خریداری", "खरीद", "কেনাকাটা"},
        {"Suppliers", "Proveedores", "سپلائرز", "सप्लायर", "সরবরাহকারী"},
        {"Customers", "Clientes", "گاہک", "ग्राहक", "গ্রাহক"},
        {"Reports", "Informes", "رپورٹس", "रिपोर्ट", "রিপোর্ট"},
        {"Users", "Usuarios", "صارفین", "यूज़र्स", "ব্যবহারকারী"},
        {"Settings", "Ajustes", "ترتیبات", "सेटिंग्स", "সেটিংস"},
        {"Help", "Ayuda", "مدد", "सहायता", "সাহায্য"},
        {"Mirrowen", "Mirrowen", "Mirrowen", "Mirrowen", "Mirrowen"},
        {"Go to...", "Ir a...", "یہاں جائیں...", "यहाँ जाएँ...", "যান..."},
        {"Till open", "Caja abierta", "کاؤنٹر کھلا ہے", "काउंटर खुला है", "কাউন্টার খোলা"},
        {"Till closed", "Caja cerrada", "کاؤنٹر بند ہے", "काउंटर बंद है", "কাউন্টার বন্ধ"},
        {"Light mode", "Modo claro", "روشن موڈ", "लाइट मोड", "লাইট মোড"},
        {"Dark mode", "Modo oscuro", "تاریک موڈ", "डार्क मोड", "ডার্ক মোড"},
        {"Log out", "Cerrar sesión", "لاگ آؤٹ", "लॉग आउट", "লগ আউট"},
        {"Show the menu's names", "Mostrar los nombres del menú", "مینو کے نام دکھائیں", "मेनू के नाम दिखाएँ",
         "মেনুর নাম দেখান"},
        {"Fold the menu", "Plegar el menú", "مینو سمیٹیں", "मेनू समेटें", "মেনু গুটিয়ে নিন"},
        {"Nothing matches.", "No hay coincidencias.", "کچھ نہیں ملا۔", "कुछ नहीं मिला।", "কিছুই মেলেনি।"},
        {"User manual", "Manual de usuario", "ہدایت نامہ", "उपयोगकर्ता मैनुअल", "ব্যবহারকারী ম্যানুয়াল"},
        {"Search the manual", "Buscar en el manual", "ہدایت نامے میں تلاش کریں", "मैनुअल में खोजें",
         "ম্যানুয়ালে খুঁজুন"},
        {"No matches", "Sin coincidencias", "کوئی نتیجہ نہیں", "कोई मेल नहीं", "কোনো মিল নেই"},
        {"Close", "Cerrar", "بند کریں", "बंद करें", "বন্ধ করুন"},
    };
    return rows;
}

}  // namespace mw
