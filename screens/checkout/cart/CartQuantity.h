#pragma once
// How the till writes and rounds quantities. A quantity is kept to 3 decimals wherever it is
// typed or stepped: the sales routes refuse anything under 0.001, so a line must never hold a
// smaller remainder.
#include <QString>

namespace mw {

// Whole numbers without decimals, else at most 3 decimals with trailing zeros dropped, in the
// shop's decimal mark and grouping (2.0004 -> "2", 0.3333 -> "0.333", 1234.5 -> "1,234.5").
QString formatQuantity(double x);
// The same without grouping, for a field the cashier edits and we read back.
QString quantityInputText(double x);
double roundQuantity(double x);
bool isWholeQuantity(double x);
// What Less and More add or take: 1 on whole quantities, a quarter on fractional ones.
double quantityStep(double quantity);

}  // namespace mw
