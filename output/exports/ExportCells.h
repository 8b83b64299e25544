#pragma once
// The cells of an exported table: text, whole number, fractional number or null, as the
// screens' JSON rows hold them, and their written forms.
#include "core/values/Json.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace mw {

using ExportRow = std::vector<Json>;
using ExportRows = std::vector<ExportRow>;
// The columns (from 0) whose numbers are amounts of money: a PDF shows them in the shop's money
// format, while CSV and XLSX keep them as plain numbers.
using MoneyColumns = std::vector<int>;

// The text form of a cell: null gives "", a text itself, true and false "true" and
// "false", a whole number its digits, a fractional number its shortest decimal form with
// ".0" kept when it has no fraction (3.0 gives "3.0", the whole number 3 gives "3").
QString exportCellText(const Json& cell);
// A fractional number's shortest decimal form without the ".0" of a whole value ("3", "2.5").
QString shortestNumberText(double value);

}  // namespace mw
