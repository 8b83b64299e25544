/*
 * Picks the fonts and the text direction from the current language code, read anew at each call,
 * so the result follows a language switch.
 */
#include "output/raster/ReceiptScript.h"

#include "i18n/Translation.h"

namespace mw {

const QStringList& receiptScriptFamilies() {
    static const QStringList families{QStringLiteral("Noto Naskh Arabic"),
                                      QStringLiteral("Noto Sans Devanagari"),
                                      QStringLiteral("Noto Sans Bengali")};
    return families;
}

ReceiptScript receiptScript() {
    const QString code = currentLanguageCode();
    ReceiptScript script;
    const QStringList& families = receiptScriptFamilies();
    // The indexes rely on the order in receiptScriptFamilies: reordering that list would swap the
    // scripts here.
    if (code == QLatin1String("ur"))
        script.fontFamily = families[0];
    else if (code == QLatin1String("hi"))
        script.fontFamily = families[1];
    else if (code == QLatin1String("bn"))
        script.fontFamily = families[2];
    script.fallbacks = families;
    script.direction = languageByCode(code).rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    return script;
}

}  // namespace mw
