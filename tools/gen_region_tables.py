#!/usr/bin/env python3
"""Writes core/reference/RegionTableData.cpp, the country and currency tables compiled into the program.

Country names and codes come from Debian's iso-codes package (apt-get install iso-codes), with the
short English names below where ISO's formal names read badly in a list. Everything else (currency
of each country, sales tax name and rates, number style, suggested language, currency names,
symbols and decimals) is curated by hand in this file. The program never reads iso-codes itself.

Run from the repository root:  python3 tools/gen_region_tables.py
"""

import json
import pathlib
import sys

ISO_3166 = pathlib.Path("/usr/share/iso-codes/json/iso_3166-1.json")
OUT = pathlib.Path(__file__).resolve().parent.parent / "core" / "reference" / "RegionTableData.cpp"

# Short names where ISO's (or its common name) is formal, inverted or unaccented.
NAME_OVERRIDES = {
    "BN": "Brunei",
    "CD": "Congo (Democratic Republic)",
    "FK": "Falkland Islands",
    "FM": "Micronesia",
    "MF": "Saint Martin",
    "PS": "Palestine",
    "RU": "Russia",
    "ST": "São Tomé and Príncipe",
    "SX": "Sint Maarten",
    "UM": "U.S. Minor Outlying Islands",
    "VA": "Holy See",
    "VG": "British Virgin Islands",
    "VI": "U.S. Virgin Islands",
}

# Not in ISO 3166-1 but used by shops: Kosovo's user-assigned code.
EXTRA_COUNTRIES = {"XK": "Kosovo"}

# code: currency | tax name | default rate | style | language | common rates
COUNTRIES = """
AD EUR|IGI|4.5|eu|en|1,0
AE AED|VAT|5|us_a|en|0
AF AFN|Sales tax|10|us_a|en|
AG XCD|ABST|17|us|en|0
AI XCD|GST|13|us|en|0
AL ALL|VAT|20|fr|en|6,0
AM AMD|VAT|20|fr|en|0
AO AOA|IVA|14|us|en|7,5,0
AQ USD|Sales tax|0|us|en|
AR ARS|IVA|21|eu_b|es|10.5,27,0
AS USD|Sales tax|0|us|en|
AT EUR|USt|20|eu|en|13,10,0
AU AUD|GST|10|us|en|0
AW AWG|Turnover tax|7|eu_b|en|0
AX EUR|VAT|25.5|fr|en|
AZ AZN|VAT|18|fr|en|0
BA BAM|PDV|17|eu|en|0
BB BBD|VAT|17.5|us|en|0
BD BDT|VAT|15|in|bn|10,7.5,5,0
BE EUR|BTW|21|eu|en|12,6,0
BF XOF|TVA|18|fr|en|0
BG EUR|VAT|20|fr|en|9,0
BH BHD|VAT|10|us_a|en|0
BI BIF|TVA|18|fr|en|10,0
BJ XOF|TVA|18|fr|en|0
BL EUR|Sales tax|0|fr|en|
BM BMD|Sales tax|0|us|en|
BN BND|Sales tax|0|us|en|
BO BOB|IVA|13|eu_b|es|0
BQ USD|ABB|8|eu_b|en|6,0
BR BRL|ICMS|17|eu_b|es|12,7,0
BS BSD|VAT|10|us|en|0
BT BTN|Sales tax|5|in|en|
BV NOK|Sales tax|0|us|en|
BW BWP|VAT|14|us|en|0
BY BYN|VAT|20|fr|en|10,0
BZ BZD|GST|12.5|us|en|0
CA CAD|GST|5|us|en|0
CC AUD|Sales tax|0|us|en|
CD CDF|TVA|16|fr|en|8,0
CF XAF|TVA|19|fr|en|5,0
CG XAF|TVA|18|fr|en|5,0
CH CHF|MWST|8.1|ch|en|2.6,3.8,0
CI XOF|TVA|18|fr|en|9,0
CK NZD|VAT|15|us|en|0
CL CLP|IVA|19|eu_b|es|0
CM XAF|TVA|19.25|fr|en|0
CN CNY|VAT|13|us|en|9,6,0
CO COP|IVA|19|eu_b|es|5,0
CR CRC|IVA|13|us|es|4,2,1,0
CU CUP|Sales tax|10|us|es|0
CV CVE|IVA|15|us|en|0
CW ANG|OB|6|eu_b|en|9,7,0
CX AUD|Sales tax|0|us|en|
CY EUR|VAT|19|eu|en|9,5,3,0
CZ CZK|DPH|21|fr|en|12,0
DE EUR|MwSt|19|eu|en|7,0
DJ DJF|TVA|10|fr|en|0
DK DKK|MOMS|25|eu|en|0
DM XCD|VAT|15|us|en|10,0
DO DOP|ITBIS|18|us|es|16,0
DZ DZD|TVA|19|fr|en|9,0
EC USD|IVA|15|eu_b|es|5,0
EE EUR|VAT|24|fr|en|13,9,0
EG EGP|VAT|14|us_a|en|5,0
EH MAD|TVA|0|us|en|
ER ERN|Sales tax|5|us|en|10,0
ES EUR|IVA|21|eu|es|10,4,0
ET ETB|VAT|15|us|en|0
FI EUR|ALV|25.5|fr|en|14,10,0
FJ FJD|VAT|12.5|us|en|0
FK FKP|Sales tax|0|us|en|
FM USD|Sales tax|0|us|en|
FO DKK|MVG|25|eu|en|0
FR EUR|TVA|20|fr|en|10,5.5,2.1,0
GA XAF|TVA|18|fr|en|10,0
GB GBP|VAT|20|us|en|5,0
GD XCD|VAT|15|us|en|10,0
GE GEL|VAT|18|fr|en|0
GF EUR|TVA|0|fr|en|
GG GBP|Sales tax|0|us|en|
GH GHS|VAT|15|us|en|0
GI GIP|Sales tax|0|us|en|
GL DKK|Sales tax|0|eu|en|
GM GMD|VAT|15|us|en|0
GN GNF|TVA|18|fr|en|0
GP EUR|TVA|8.5|fr|en|2.1,0
GQ XAF|IVA|15|us|es|6,0
GR EUR|VAT|24|eu|en|13,6,0
GS GBP|Sales tax|0|us|en|
GT GTQ|IVA|12|us|es|0
GU USD|Sales tax|5|us|en|
GW XOF|IVA|19|fr|en|10,0
GY GYD|VAT|14|us|en|0
HK HKD|Sales tax|0|us|en|
HM AUD|Sales tax|0|us|en|
HN HNL|ISV|15|us|es|18,0
HR EUR|PDV|25|eu|en|13,5,0
HT HTG|TCA|10|fr|en|0
HU HUF|ÁFA|27|fr|en|18,5,0
ID IDR|PPN|12|eu_b|en|11,0
IE EUR|VAT|23|us|en|13.5,9,4.8,0
IL ILS|VAT|18|us_a|en|0
IM GBP|VAT|20|us|en|5,0
IN INR|GST|18|in|hi|5,40,0
IO USD|Sales tax|0|us|en|
IQ IQD|Sales tax|0|us_a|en|
IR IRR|VAT|10|us_a|en|0
IS ISK|VSK|24|eu|en|11,0
IT EUR|IVA|22|eu|en|10,5,4,0
JE GBP|GST|5|us|en|0
JM JMD|GCT|15|us|en|0
JO JOD|Sales tax|16|us_a|en|4,0
JP JPY|Consumption tax|10|us|en|8,0
KE KES|VAT|16|us|en|8,0
KG KGS|VAT|12|fr|en|0
KH KHR|VAT|10|us|en|0
KI AUD|VAT|12.5|us|en|0
KM KMF|TVA|10|fr|en|0
KN XCD|VAT|17|us|en|10,0
KP KPW|Sales tax|0|us|en|
KR KRW|VAT|10|us|en|0
KW KWD|Sales tax|0|us_a|en|
KY KYD|Sales tax|0|us|en|
KZ KZT|VAT|16|fr|en|0
LA LAK|VAT|10|us|en|0
LB LBP|VAT|11|us_a|en|0
LC XCD|VAT|12.5|us|en|10,0
LI CHF|VAT|8.1|ch|en|3.8,2.6
LK LKR|VAT|18|in|en|0
LR LRD|GST|10|us|en|0
LS LSL|VAT|15|us|en|0
LT EUR|PVM|21|fr|en|9,5,0
LU EUR|TVA|17|eu|en|14,8,3,0
LV EUR|PVN|21|fr|en|12,5,0
LY LYD|Sales tax|0|us_a|en|
MA MAD|TVA|20|fr|en|14,10,7,0
MC EUR|TVA|20|fr|en|10,5.5,2.1,0
MD MDL|TVA|20|fr|en|8,0
ME EUR|PDV|21|eu|en|15,7,0
MF EUR|Sales tax|0|fr|en|
MG MGA|TVA|20|fr|en|0
MH USD|Sales tax|0|us|en|
MK MKD|VAT|18|eu|en|10,5,0
ML XOF|TVA|18|fr|en|5,0
MM MMK|Commercial tax|5|us|en|0
MN MNT|VAT|10|us|en|0
MO MOP|Sales tax|0|us|en|
MP USD|Sales tax|0|us|en|
MQ EUR|TVA|8.5|fr|en|2.1,0
MR MRU|TVA|16|us|en|0
MS XCD|Sales tax|0|us|en|
MT EUR|VAT|18|us|en|7,5,0
MU MUR|VAT|15|us|en|0
MV MVR|GST|8|us|en|17,0
MW MWK|VAT|16.5|us|en|0
MX MXN|IVA|16|us|es|8,0
MY MYR|SST|8|us|en|10,6,5,0
MZ MZN|IVA|16|us|en|0
NA NAD|VAT|15|us|en|0
NC XPF|TGC|11|fr|en|22,6,3,0
NE XOF|TVA|19|fr|en|0
NF AUD|GST|10|us|en|0
NG NGN|VAT|7.5|us|en|0
NI NIO|IVA|15|us|es|0
NL EUR|BTW|21|eu_b|en|9,0
NO NOK|MVA|25|fr|en|15,12,0
NP NPR|VAT|13|in|en|0
NR AUD|Sales tax|0|us|en|
NU NZD|Consumption tax|12.5|us|en|0
NZ NZD|GST|15|us|en|0
OM OMR|VAT|5|us_a|en|0
PA PAB|ITBMS|7|us|es|10,15,0
PE PEN|IGV|18|us|es|10,0
PF XPF|TVA|16|fr|en|13,5,0
PG PGK|GST|10|us|en|0
PH PHP|VAT|12|us|en|0
PK PKR|GST|18|in|en|17,10,0,25
PL PLN|VAT|23|fr|en|8,5,0
PM EUR|Sales tax|0|fr|en|
PN NZD|Sales tax|0|us|en|
PR USD|IVU|11.5|us|es|4,0
PS ILS|VAT|16|us_a|en|0
PT EUR|IVA|23|fr|en|13,6,0
PW USD|PGST|10|us|en|0
PY PYG|IVA|10|eu_b|es|5,0
QA QAR|Sales tax|0|us_a|en|
RE EUR|TVA|8.5|fr|en|2.1,0
RO RON|TVA|21|eu|en|11,0
RS RSD|PDV|20|eu|en|10,0
RU RUB|VAT|22|fr|en|10,0
RW RWF|VAT|18|us|en|0
SA SAR|VAT|15|us_a|en|0
SB SBD|Sales tax|10|us|en|0
SC SCR|VAT|15|us|en|0
SD SDG|VAT|17|us_a|en|0
SE SEK|MOMS|25|fr|en|12,6,0
SG SGD|GST|9|us|en|0
SH SHP|Sales tax|0|us|en|
SI EUR|DDV|22|eu|en|9.5,5,0
SJ NOK|Sales tax|0|us|en|
SK EUR|DPH|23|fr|en|19,5,0
SL SLE|GST|15|us|en|0
SM EUR|Sales tax|0|eu|en|
SN XOF|TVA|18|fr|en|10,0
SO SOS|Sales tax|5|us|en|0
SR SRD|VAT|10|us|en|25,5,0
SS SSP|VAT|18|us|en|0
ST STN|IVA|15|us|en|7.5,0
SV USD|IVA|13|us|es|0
SX ANG|TOT|5|eu_b|en|0
SY SYP|Sales tax|0|us_a|en|
SZ SZL|VAT|15|us|en|0
TC USD|Sales tax|0|us|en|
TD XAF|TVA|18|fr|en|9,0
TF EUR|Sales tax|0|us|en|
TG XOF|TVA|18|fr|en|10,0
TH THB|VAT|7|us|en|0
TJ TJS|VAT|14|fr|en|0
TK NZD|Sales tax|0|us|en|
TL USD|Sales tax|2.5|us|en|0
TM TMT|VAT|15|us|en|0
TN TND|TVA|19|fr|en|13,7,0
TO TOP|Consumption tax|15|us|en|0
TR TRY|KDV|20|eu_b|en|10,1,0
TT TTD|VAT|12.5|us|en|0
TV AUD|Consumption tax|7|us|en|0
TW TWD|VAT|5|us|en|0
TZ TZS|VAT|18|us|en|0
UA UAH|VAT|20|fr|en|14,7,0
UG UGX|VAT|18|us|en|0
UM USD|Sales tax|0|us|en|
US USD|Sales tax|0|us|en|
UY UYU|IVA|22|eu_b|es|10,0
UZ UZS|VAT|12|us|en|0
VA EUR|Sales tax|0|eu|en|
VC XCD|VAT|16|us|en|11,0
VE VES|IVA|16|eu_b|es|8,0
VG USD|Sales tax|0|us|en|
VI USD|Sales tax|0|us|en|
VN VND|VAT|10|eu|en|8,5,0
VU VUV|VAT|15|us|en|0
WF XPF|Sales tax|0|fr|en|
WS WST|VAGST|15|us|en|0
XK EUR|VAT|18|fr|en|8,0
YE YER|GST|5|us_a|en|0
YT EUR|TVA|0|fr|en|
ZA ZAR|VAT|15|us|en|0
ZM ZMW|VAT|16|us|en|0
ZW ZWG|VAT|15.5|us|en|0
"""

NOTES = {
    "US": "There is no national sales tax. Enter the combined state and local rate for your location.",
    "IN": "GST slabs follow the product (5%, 18%, 40% and 0%). Set the shop default; "
    "per-product rates come in a later release.",
    "PK": "Federal GST is 18% (17% on some goods); provinces charge sales tax on services. "
    "Registered retailers may also need FBR invoicing.",
    "BR": "Brazil taxes vary by state and product (ICMS, IPI, PIS/COFINS). Confirm with your accountant.",
    "CA": "Add your province's tax (PST/HST/QST) as the tax rate. GST 5% + provincial tax; "
    "HST provinces use 13-15%.",
    "MY": "Malaysia uses Service Tax (8%) and Sales Tax (5% or 10%) depending on the product.",
}

# code | English name | symbol (in its own script) | decimals
CURRENCIES = """
AED|UAE Dirham|د.إ|2
AFN|Afghan Afghani|؋|2
ALL|Albanian Lek|L|2
AMD|Armenian Dram|֏|2
ANG|Netherlands Antillean Guilder|ƒ|2
AOA|Angolan Kwanza|Kz|2
ARS|Argentine Peso|$|2
AUD|Australian Dollar|$|2
AWG|Aruban Florin|ƒ|2
AZN|Azerbaijani Manat|₼|2
BAM|Bosnia-Herzegovina Convertible Mark|KM|2
BBD|Barbadian Dollar|$|2
BDT|Bangladeshi Taka|৳|2
BGN|Bulgarian Lev|лв.|2
BHD|Bahraini Dinar|د.ب|3
BIF|Burundian Franc|FBu|0
BMD|Bermudian Dollar|$|2
BND|Brunei Dollar|$|2
BOB|Bolivian Boliviano|Bs|2
BRL|Brazilian Real|R$|2
BSD|Bahamian Dollar|$|2
BTN|Bhutanese Ngultrum|Nu.|2
BWP|Botswana Pula|P|2
BYN|Belarusian Ruble|Br|2
BZD|Belize Dollar|$|2
CAD|Canadian Dollar|$|2
CDF|Congolese Franc|FC|2
CHF|Swiss Franc|CHF|2
CLP|Chilean Peso|$|0
CNY|Chinese Yuan|¥|2
COP|Colombian Peso|$|2
CRC|Costa Rican Colón|₡|2
CUP|Cuban Peso|$|2
CVE|Cape Verdean Escudo|Esc|2
CZK|Czech Koruna|Kč|2
DJF|Djiboutian Franc|Fdj|0
DKK|Danish Krone|kr.|2
DOP|Dominican Peso|RD$|2
DZD|Algerian Dinar|د.ج|2
EGP|Egyptian Pound|ج.م|2
ERN|Eritrean Nakfa|Nfk|2
ETB|Ethiopian Birr|Br|2
EUR|Euro|€|2
FJD|Fijian Dollar|$|2
FKP|Falkland Islands Pound|£|2
GBP|British Pound|£|2
GEL|Georgian Lari|₾|2
GHS|Ghanaian Cedi|GH₵|2
GIP|Gibraltar Pound|£|2
GMD|Gambian Dalasi|D|2
GNF|Guinean Franc|FG|0
GTQ|Guatemalan Quetzal|Q|2
GYD|Guyanese Dollar|$|2
HKD|Hong Kong Dollar|HK$|2
HNL|Honduran Lempira|L|2
HTG|Haitian Gourde|G|2
HUF|Hungarian Forint|Ft|2
IDR|Indonesian Rupiah|Rp|2
ILS|Israeli New Shekel|₪|2
INR|Indian Rupee|₹|2
IQD|Iraqi Dinar|د.ع|3
IRR|Iranian Rial|﷼|2
ISK|Icelandic Króna|kr|0
JMD|Jamaican Dollar|$|2
JOD|Jordanian Dinar|د.ا|3
JPY|Japanese Yen|¥|0
KES|Kenyan Shilling|KSh|2
KGS|Kyrgyzstani Som|сом|2
KHR|Cambodian Riel|៛|2
KMF|Comorian Franc|CF|0
KPW|North Korean Won|₩|2
KRW|South Korean Won|₩|0
KWD|Kuwaiti Dinar|د.ك|3
KYD|Cayman Islands Dollar|$|2
KZT|Kazakhstani Tenge|₸|2
LAK|Lao Kip|₭|2
LBP|Lebanese Pound|ل.ل|2
LKR|Sri Lankan Rupee|Rs|2
LRD|Liberian Dollar|$|2
LSL|Lesotho Loti|M|2
LYD|Libyan Dinar|ل.د|3
MAD|Moroccan Dirham|د.م.|2
MDL|Moldovan Leu|L|2
MGA|Malagasy Ariary|Ar|2
MKD|Macedonian Denar|ден|2
MMK|Myanmar Kyat|K|2
MNT|Mongolian Tugrik|₮|2
MOP|Macanese Pataca|MOP$|2
MRU|Mauritanian Ouguiya|UM|2
MUR|Mauritian Rupee|Rs|2
MVR|Maldivian Rufiyaa|Rf|2
MWK|Malawian Kwacha|MK|2
MXN|Mexican Peso|$|2
MYR|Malaysian Ringgit|RM|2
MZN|Mozambican Metical|MT|2
NAD|Namibian Dollar|N$|2
NGN|Nigerian Naira|₦|2
NIO|Nicaraguan Córdoba|C$|2
NOK|Norwegian Krone|kr|2
NPR|Nepalese Rupee|Rs|2
NZD|New Zealand Dollar|$|2
OMR|Omani Rial|ر.ع.|3
PAB|Panamanian Balboa|B/.|2
PEN|Peruvian Sol|S/|2
PGK|Papua New Guinean Kina|K|2
PHP|Philippine Peso|₱|2
PKR|Pakistani Rupee|Rs|2
PLN|Polish Zloty|zł|2
PYG|Paraguayan Guarani|₲|0
QAR|Qatari Riyal|ر.ق|2
RON|Romanian Leu|lei|2
RSD|Serbian Dinar|дин.|2
RUB|Russian Ruble|₽|2
RWF|Rwandan Franc|FRw|0
SAR|Saudi Riyal|ر.س|2
SBD|Solomon Islands Dollar|$|2
SCR|Seychellois Rupee|SR|2
SDG|Sudanese Pound|ج.س.|2
SEK|Swedish Krona|kr|2
SGD|Singapore Dollar|$|2
SHP|Saint Helena Pound|£|2
SLE|Sierra Leonean Leone|Le|2
SOS|Somali Shilling|Sh|2
SRD|Surinamese Dollar|$|2
SSP|South Sudanese Pound|£|2
STN|São Tomé and Príncipe Dobra|Db|2
SYP|Syrian Pound|ل.س|2
SZL|Swazi Lilangeni|E|2
THB|Thai Baht|฿|2
TJS|Tajikistani Somoni|SM|2
TMT|Turkmenistani Manat|m|2
TND|Tunisian Dinar|د.ت|3
TOP|Tongan Paʻanga|T$|2
TRY|Turkish Lira|₺|2
TTD|Trinidad and Tobago Dollar|$|2
TWD|New Taiwan Dollar|NT$|2
TZS|Tanzanian Shilling|TSh|2
UAH|Ukrainian Hryvnia|₴|2
UGX|Ugandan Shilling|USh|0
USD|US Dollar|$|2
UYU|Uruguayan Peso|$|2
UZS|Uzbekistani Som|soʻm|2
VES|Venezuelan Bolívar|Bs.|2
VND|Vietnamese Dong|₫|0
VUV|Vanuatu Vatu|VT|0
WST|Samoan Tala|T|2
XAF|Central African CFA Franc|FCFA|0
XCD|East Caribbean Dollar|$|2
XOF|West African CFA Franc|CFA|0
XPF|CFP Franc|F|0
YER|Yemeni Rial|ر.ي|2
ZAR|South African Rand|R|2
ZMW|Zambian Kwacha|K|2
ZWG|Zimbabwe Gold|ZiG|2
"""

HEADER = """\
// Generated by tools/gen_region_tables.py; edit the curated rows there and run it again.
// Country names and codes follow ISO 3166-1 (short English names); currencies, tax names, rates
// and number styles are curated by hand. Rates as of 2026-01.
#include "core/reference/RegionTableData.h"

namespace mw {

"""

STYLES = """\
const std::vector<NumberStyle>& numberStyles() {
    static const std::vector<NumberStyle> styles = {
        {"us", ".", ",", false, false, false},
        {"eu", ",", ".", false, true, true},
        {"eu_b", ",", ".", false, false, true},
        {"fr", ",", "\\u202F", false, true, true},
        {"ch", ".", "\\u2019", false, false, true},
        {"in", ".", ",", true, false, false},
        {"us_a", ".", ",", false, true, true},
    };
    return styles;
}
"""


def lines(text):
    return [line.strip() for line in text.strip().splitlines() if line.strip()]


def main():
    iso = json.loads(ISO_3166.read_text(encoding="utf-8"))["3166-1"]
    names = {e["alpha_2"]: e.get("common_name") or e["name"] for e in iso}
    names.update(EXTRA_COUNTRIES)
    names.update(NAME_OVERRIDES)

    currency_codes = set()
    currency_rows = []
    for line in lines(CURRENCIES):
        code, name, symbol, decimals = line.split("|")
        assert decimals in ("0", "2", "3"), line
        currency_codes.add(code)
        currency_rows.append(line)

    rows = {}
    for line in lines(COUNTRIES):
        code, rest = line.split(" ", 1)
        currency, tax, rate, style, lang, rates = rest.split("|")
        assert code in names, code
        assert currency in currency_codes, line
        float(rate)
        for r in filter(None, rates.split(",")):
            float(r)
        assert code not in rows, code
        row = "|".join([code, names[code], currency, tax, rate, style, lang, rates])
        if code in NOTES:
            row += "|" + NOTES[code]
        rows[code] = row
    missing = sorted(set(names) - set(rows))
    if missing:
        sys.exit("no curated row for: " + ", ".join(missing))

    for text in list(rows.values()) + currency_rows:
        assert ')"' not in text

    out = [HEADER]
    out.append("// code|name|currency|tax name|default rate|style|language|common rates[|note]\n")
    out.append('std::string_view countryTableText() {\n    return R"(\n')
    out.extend(rows[c] + "\n" for c in sorted(rows))
    out.append(')";\n}\n\n')
    out.append("// code|name|symbol|decimals\n")
    out.append('std::string_view currencyTableText() {\n    return R"(\n')
    out.extend(r + "\n" for r in currency_rows)
    out.append(')";\n}\n\n')
    out.append(STYLES)
    out.append("\n}  // namespace mw\n")
    OUT.write_text("".join(out), encoding="utf-8")
    print(f"wrote {OUT}: {len(rows)} countries, {len(currency_rows)} currencies")


if __name__ == "__main__":
    main()
