#pragma once
// The CSV form of an exported table: UTF-8 with a byte-order mark, fields joined by ",",
// every line (the last too) ended by a line feed.
#include "output/exports/ExportCells.h"

#include <QByteArray>

namespace mw {

// The cell's text form, between double quotes (inner ones doubled) when it holds a comma, a
// double quote, a line feed or a carriage return.
QString quoteCsvField(const Json& cell);
QByteArray csvBytes(const QStringList& headers, const ExportRows& rows);

}  // namespace mw
