#pragma once
// The CSV form of an exported table: UTF-8 with a byte-order mark, fields joined by ",",
// every line (the last too) ended by a line feed.
#include "output/exports/ExportCells.h"

#include <QByteArray>

namespace mw {

// A text that a spreadsheet program would read as a formula ("=", "+", "-", "@", a tab or a
// carriage return first) with an apostrophe before it, so it opens as the text it is.
QString spreadsheetSafeText(const QString& text);
// The cell's text form, between double quotes (inner ones doubled) when it holds a comma, a
// double quote, a line feed or a carriage return. Texts are made spreadsheet-safe first;
// numbers are written as they are.
QString quoteCsvField(const Json& cell);
QByteArray csvBytes(const QStringList& headers, const ExportRows& rows);

}  // namespace mw
