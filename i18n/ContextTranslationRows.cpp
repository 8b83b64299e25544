#include "i18n/TranslationTables.h"

// Texts with more than one meaning, each under its context (mw::trIn): English, Spanish, Urdu,
// Hindi, Bengali. The English column holds the context, the character U+0004, then the text.

namespace mw {

const std::vector<TranslationRow>& contextTranslationRows() {
    static const std::vector<TranslationRow> rows{
        // "20% off": a discount, never a switch turned off.
        {"discount\004off", "de descuento", "رعایت", "छूट", "ছাড়"},
        {"switched off\004off", "desactivada", "بند", "बंद", "বন্ধ"},
        {"button\004OK", "Aceptar", "ٹھیک ہے", "ठीक है", "ঠিক আছে"},
        // A stock level that needs nothing done.
        {"stock status\004OK", "Correcto", "ٹھیک", "ठीक", "ঠিক"},
        {"verb\004Open", "Abrir", "کھولیں", "खोलें", "খুলুন"},
        // A till that is open, as its state.
        {"till state\004Open", "Abierta", "کھلا", "खुला", "খোলা"},
    };
    return rows;
}

}  // namespace mw
