#pragma once
// A minimal XLSX workbook of one worksheet: inline strings, no styles, no shared strings, in
// a zip archive of five parts.
#include "output/exports/ExportCells.h"

#include <QByteArray>

namespace mw {

class XlsxWriter {
  public:
    // The workbook's bytes. Throws std::runtime_error when the archive cannot be made.
    static QByteArray write(const QStringList& headers, const ExportRows& rows, const QString& sheetTitle);

    // Text fit for XML character data and attribute values: the five markup characters
    // escaped ("'" aside), and every character XML does not allow dropped (control characters
    // but tab, line feed and carriage return; U+FFFE, U+FFFF; lone surrogates).
    static QString escapeXml(const QString& text);
    // The spreadsheet's column letters of a column index from 0 (0 is A, 26 is AA).
    static QString columnLetters(int index);
    // The sheet name of a title: \ / ? * [ ] : become blanks, the ends are trimmed, "Sheet1"
    // stands for nothing, and it is cut to 31 units without splitting a character; escaped.
    static QString sheetName(const QString& title);

  private:
    static void writeRow(QString& sheet, int rowNumber, const std::vector<Json>& cells, bool header);
};

}  // namespace mw
