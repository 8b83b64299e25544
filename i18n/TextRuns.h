#pragma once
// A text that keeps its own direction inside a line of other texts. Names, notes and addresses
// read in the direction of their first letter, whatever the interface's or the line's ("All-
// Purpose Flour" in an Urdu line, an Urdu name on an English receipt); amounts, quantities and
// dates always read left to right, so "28.75 ر.س" keeps its symbol after the number and a
// neighbouring amount never joins it. Painters that lay a text out alone set ownDirection() on
// its QTextOption; texts put together into one line are wrapped in isolates by these functions.
#include <QString>
#include <Qt>

namespace mw {

// True when the text holds a right-to-left letter (Arabic, Urdu, Hebrew…).
bool hasRightToLeft(const QString& text);
// The direction of the text's first strong letter (isolated runs inside it skipped); left to
// right for a text without one (a number).
Qt::LayoutDirection ownDirection(const QString& text);
// Each line of the text isolated in the direction of its own first letter (FIRST STRONG
// ISOLATE … POP DIRECTIONAL ISOLATE).
QString ownDirectionRun(const QString& text);
// The text isolated as a left-to-right run (LEFT-TO-RIGHT ISOLATE … POP DIRECTIONAL ISOLATE).
QString leftToRightRun(const QString& text);

}  // namespace mw
