/*
 * Builds receipt data for tests from fixed literals, so an expected printout can be worked out by
 * hand. The two small receipts are parsed anew on each call, and a test may change its own copy
 * freely. The long receipt is put together in two steps: a table of shops gives the texts and the
 * money format, and a function sets one shop's texts into a common frame of amounts. The data
 * holds plain numbers, so the caller has to make that shop's money format current itself.
 */
#pragma once
// Receipt data in the shape the receipt route answers: a sale with every optional part, and a
// plain return.
#include "core/values/Json.h"
#include "i18n/MoneyFormat.h"

#include <vector>

namespace mwtest {

inline mw::Json saleReceiptData() {
    return mw::Json::parse(R"({
      "shop": {"name": "Corner Shop", "address": " 12 Mill Road ", "currency_symbol": "$",
               "header": "Open 8-8", "footer": "   "},
      "extras": [{"label": "Delivery instructions", "value": "Ring the back door"}],
      "tax_number": "TX-991",
      "invoice": "INV-20250319-0001", "type": "sale", "reason": null,
      "date": "2025-03-19T20:30:00.000000Z",
      "cashier": "Olive Owner", "customer": "Amy Ames",
      "lines": [
        {"name": "Espresso beans 1kg", "quantity": 2.0, "unit_price": 12.5, "line_total": 25.0,
         "note": " Brand: Roastery ", "modifiers": [{"name": "Ground"}]},
        {"name": "Milk", "quantity": 0.5, "unit_price": 3, "line_total": 1.5}
      ],
      "subtotal": 26.5, "discount": 1.0, "tax": 2.55, "total": 28.05,
      "service_charge": 0, "rounding": -0.05, "amount_due": 28.0, "loyalty_points": 120,
      "payments": [{"method": "cash", "amount": 20.0, "tendered": 30.0},
                   {"method": "gift_card", "amount": 8.0, "tendered": null}],
      "paid": 38.0, "change": 10.0
    })");
}

// Address, header and customer are null, while the tax number, extras, rounding and amount due
// have no key at all, so both ways of leaving a part out are covered.
inline mw::Json returnReceiptData() {
    return mw::Json::parse(R"({
      "shop": {"name": "Corner Shop", "address": null, "currency_symbol": "$", "header": null,
               "footer": "See you soon\nCorner Shop"},
      "invoice": "INV-20250320-0002", "type": "return", "reason": "Damaged",
      "date": "2025-03-20T09:05:00.000000Z", "cashier": "Olive Owner", "customer": null,
      "lines": [{"name": "Milk", "quantity": 1, "unit_price": 3.0, "line_total": 3.0}],
      "subtotal": 3.0, "discount": 0, "tax": 0, "total": 3.0,
      "payments": [{"method": "cash", "amount": 3.0, "tendered": null}], "paid": 3.0, "change": 0
    })");
}

// A big shop's sale in one language: its name, address, footer and item names of about 60
// characters in that language's script, amounts of seven digits in lakh grouping.
struct LongShop {
    const char* language;
    const char* symbol;
    const char* name;
    const char* address;
    const char* item;
    const char* footer;

    // Lakh grouping sets the last three digits apart and then pairs: 1734364 becomes 17,34,364.
    // The symbol is decoded as UTF-8 because ₹ and ৳ are not ASCII.
    mw::MoneyFormat money() const {
        mw::MoneyFormat format;
        format.symbol = QString::fromUtf8(symbol);
        format.symbolSpace = true;
        format.lakhGrouping = true;
        return format;
    }
};

inline const std::vector<LongShop>& longShops() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good.
    static const std::vector<LongShop> shops = {
        {"en", "Rs", "Shri Balaji Wholesale Provision and General Store & Sons Ltd",
         "Plot 14, Old Grain Market Road, Near Clock Tower, Jaipur 302001",
         "Basmati Rice Premium Extra Long Grain Aged Two Years 25 kg Bag",
         "Thank you for shopping with us, please visit again very soon!"},
        {"es", "Rs", "Distribuidora Mayorista de Abarrotes y Ultramarinos Núñez e Hijos",
         "Calle de la Constitución 14, junto a la Torre del Reloj, Sevilla",
         "Arroz basmati prémium de grano extralargo añejado dos años 25 kg",
         "¡Gracias por su compra, esperamos verle de nuevo muy pronto!"},
        {"hi", "₹", "श्री बालाजी होलसेल प्रोविज़न एवं जनरल स्टोर एंड संस लिमिटेड",
         "प्लॉट 14, पुरानी अनाज मंडी रोड, घंटाघर के पास, जयपुर 302001",
         "बासमती चावल प्रीमियम अतिरिक्त लंबा दाना दो साल पुराना 25 किलो",
         "हमारे यहाँ खरीदारी के लिए धन्यवाद, कृपया फिर से जल्दी आइए!"},
        {"bn", "৳", "শ্রী বালাজি হোলসেল প্রভিশন এবং জেনারেল স্টোর অ্যান্ড সন্স লিমিটেড",
         "প্লট ১৪, পুরাতন শস্য বাজার রোড, ঘড়ি মিনারের কাছে, ঢাকা ১২০৫",
         "বাসমতি চাল প্রিমিয়াম অতিরিক্ত লম্বা দানা দুই বছরের পুরনো ২৫ কেজি",
         "আমাদের দোকানে কেনাকাটার জন্য ধন্যবাদ, আবার শীঘ্রই আসবেন!"},
        {"ur", "Rs", "شری بالاجی ہول سیل پروویژن اینڈ جنرل اسٹور اینڈ سنز لمیٹڈ کراچی",
         "پلاٹ 14، پرانی غلہ منڈی روڈ، گھنٹہ گھر کے قریب، لاہور 54000",
         "باسمتی چاول پریمیم اضافی لمبا دانہ دو سال پرانا 25 کلو کا تھیلا",
         "ہمارے ہاں خریداری کا شکریہ، براہ کرم جلد دوبارہ تشریف لائیں!"},
    };
    return shops;
}

inline mw::Json longShopReceiptData(const LongShop& shop) {
    mw::Json data = mw::Json::parse(R"({
      "shop": {"header": null}, "invoice": "INV-20250319-0042", "type": "sale", "reason": null,
      "date": "2025-03-19T10:15:00.000000Z", "cashier": "Olive Owner", "customer": null,
      "subtotal": 1734364, "discount": 0, "tax": 0, "total": 1734364,
      "payments": [{"method": "cash", "amount": 1734364, "tendered": 1740000}],
      "paid": 1740000, "change": 5636
    })");
    data["shop"]["name"] = shop.name;
    data["shop"]["address"] = shop.address;
    data["shop"]["footer"] = shop.footer;
    // The two lines add up to the frame's totals: 1716900 + 2 x 8732 = 1734364, and 1740000
    // tendered leaves 5636 change. Change one amount and the others must follow.
    data["lines"] = mw::Json::array(
        {{{"name", shop.item}, {"quantity", 1}, {"unit_price", 1716900}, {"line_total", 1716900}},
         {{"name", shop.item}, {"quantity", 2}, {"unit_price", 8732}, {"line_total", 17464}}});
    return data;
}

}  // namespace mwtest
