/*
 * Turns headers and rows into the bytes of one CSV file. Headers and text cells pass through
 * spreadsheetSafeText() before quoted(), so that the apostrophe ends up inside the quotes.
 */
#include "output/exports/CsvExport.h"

namespace mw {

namespace {

QString quoted(const QString& text) {
    // A carriage return is quoted too: unquoted, spreadsheet programs end the row there.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString inner = text;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // too: 5" wide, red becomes "5"" wide, red".
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

}  // namespace

QString spreadsheetSafeText(const QString& text) {
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

QString quoteCsvField(const Json& cell) {
    const QString text = exportCellText(cell);
    // The cell's type decides, not its look: the number -5 stays -5, while the text "-5" gets an
    // apostrophe.
    return quoted(cell.is_string() ? spreadsheetSafeText(text) : text);
}

QByteArray csvBytes(const QStringList& headers, const ExportRows& rows) {
    QByteArray out("\xEF\xBB\xBF");
    QStringList fields;
    for (const QString& header : headers)
        fields << quoted(spreadsheetSafeText(header));
    out += fields.join(QLatin1Char(',')).toUtf8() + '\n';
    for (const ExportRow& row : rows) {
        // A row gets as many fields as it has cells; it is not padded to the number of headers.
        fields.clear();
        for (const Json& cell : row)
            fields << quoteCsvField(cell);
        out += fields.join(QLatin1Char(',')).toUtf8() + '\n';
    }
    return out;
}

}  // namespace mw
