#pragma once
// What a person cannot read on a screen beyond a label too small for its text: painted texts
// cut by their box or elided, widgets past the window that nothing scrolls to, and words left
// in English (or joined word by word) on a translated screen. Each answers one line per finding,
// the part before " — " naming what is wrong and the rest how much.
#include "core/values/Json.h"

#include <QStringList>

class QWidget;

namespace mwtest {

// Texts the program's own widgets paint (chips, tiles, charts, badges, status lines) and the
// delegates of its lists and grids: ink outside the box they were drawn into, or ended in "…".
QStringList whyDrawnTextCut(const QWidget* root);
// Names cut so that a person cannot tell them apart or read them: two cells of one column of a
// list, grid or table that are drawn elided alike ("Embroidered Cotton K…" for each size and
// colour), a cell elided to fewer than eight characters ("0300-…"), and an elided left-to-right
// text that draws its "…" at its start (a Latin name in a right-to-left look).
QStringList whyNamesCutBadly(const QWidget* root);
// Buttons, fields, labels and lists that stand partly outside their window, or outside a parent
// that is no scrolled view, so no scrolling brings them in; and pages wider than the scroll area
// that holds them, read only by scrolling sideways.
QStringList whyOutOfReach(const QWidget* root);
// In a translated look: shown texts that are English texts of the translation table, or begin
// with one ("Saved in: ..."), or join two translations word by word ("Add" + "category"). What
// the shop typed (countAsShopTyped) is its own, in whatever language it was typed.
QStringList whyNotInLanguage(const QWidget* root);
// In a right-to-left look: dates, times and signed or punctuated figures in a label or button
// that are drawn turned round ("09:02 22-12-2026" for "2026-12-22 09:02", "$32.00-").
QStringList whyFiguresTurnedRound(const QWidget* root);
// In a shop that writes a comma for its decimal mark: shown figures written with a point for it
// ("161.5", "17.0%"), in labels, buttons, fields, drop-downs, tabs, table cells and the texts the
// program's own widgets and delegates paint. A thousands group ("1.250"), a date, a time, a
// version, an address ("127.0.0.1") and a code ("BRD-1.5", "v2.1") are no such figure.
QStringList whyPointDecimals(const QWidget* root);
// The figures of one text that whyPointDecimals finds.
QStringList pointDecimalFigures(const QString& text);
// Counts every text in the value (a request's body) as typed by the shop: a name, not the
// program's text.
void countAsShopTyped(const mw::Json& value);

}  // namespace mwtest
