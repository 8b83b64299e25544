/*
 * Wraps texts in direction runs only when the page is right-to-left and the text is not empty;
 * otherwise they come back unchanged, without added characters.
 */
#include "output/pdf/DocumentDirection.h"

#include "i18n/TextRuns.h"
#include "i18n/Translation.h"

namespace mw {

bool documentsRightToLeft() {
    return currentLanguageInfo().rightToLeft;
}

QString DocumentTexts::figure(const QString& s) const {
    return rightToLeft && !s.isEmpty() ? leftToRightRun(s) : s;
}

QString DocumentTexts::amount(double value) const {
    // The amount is formatted first, so sign, symbol and digits share one run.
    return figure(money.format(value));
}

QString DocumentTexts::own(const QString& s) const {
    return rightToLeft && !s.isEmpty() ? ownDirectionRun(s) : s;
}

QString pageNumberText(int page, int pageCount, const DocumentTexts& texts) {
    return texts.figure(QStringLiteral("%1 / %2").arg(page).arg(pageCount));
}

}  // namespace mw
