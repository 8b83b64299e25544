#pragma once
// Which way the shop's PDF documents run, and the texts they put together in it.
#include "i18n/MoneyFormat.h"

#include <QString>

namespace mw {

// True for a right-to-left interface language (Urdu).
bool documentsRightToLeft();

// On a right-to-left page, figures keep their left-to-right order (a date "31-12-2026" stays
// after its caption, "-1,250.50" keeps its minus in front, "Rs 5.00" its symbol before the
// number) and the shop's own texts run in the direction of their first letter ("12 Mill Road"
// stays as written): each is isolated from the page's direction. Only there: the isolates are
// drawn with a fallback face, whose taller lines a left-to-right page need not take. Every
// document (invoice, quotation, report tables) builds its texts through this.
struct DocumentTexts {
    bool rightToLeft = false;
    // The shop's money format, taken on the window's thread for work done off it.
    MoneyFormat money = MoneyFormat::current();

    // A date, number or amount already written, as one left-to-right run.
    QString figure(const QString& s) const;
    QString amount(double value) const;
    // Each line of a text of the shop's, in its own direction.
    QString own(const QString& s) const;
};

// "n / N" at the foot of a page, read left to right on every page.
QString pageNumberText(int page, int pageCount, const DocumentTexts& texts);

}  // namespace mw
