#include "tools/DocsExports.h"

#include "app/i18n/Translation.h"
#include "core/db/Json.h"
#include "output/exports/CsvExport.h"
#include "output/exports/TablePdf.h"
#include "output/exports/XlsxWriter.h"
#include "output/fonts/PdfFonts.h"
#include "output/pictures/PictureReencoding.h"

#include <QFile>
#include <QFileInfo>

#include <iterator>

namespace mw {

namespace {

const char* const tableShape = "The table must be {\"columns\": [texts], \"rows\": [[cells], ...]}.";

}  // namespace

QByteArray exportDocument(const std::vector<std::string>& args, std::istream& in, bool rightToLeft) {
    if (args.size() != 2 || (args[0] != "csv" && args[0] != "xlsx" && args[0] != "pdf"))
        throw DocsUsageError("export takes a format (csv, xlsx or pdf) and a title");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Json table = Json::parse(text, nullptr, false);
    if (!table.is_object() || !table.contains("columns") || !table["columns"].is_array() || !table.contains("rows") ||
        !table["rows"].is_array())
        throw std::runtime_error(tableShape);
    QStringList headers;
    for (const Json& column : table["columns"]) {
        if (!column.is_string())
            throw std::runtime_error(tableShape);
        headers << QString::fromStdString(column.get<std::string>());
    }
    ExportRows rows;
    for (const Json& row : table["rows"]) {
        if (!row.is_array())
            throw std::runtime_error(tableShape);
        rows.emplace_back(row.begin(), row.end());
    }
    const QString title = QString::fromStdString(args[1]);
    if (args[0] == "csv")
        return csvBytes(headers, rows);
    if (args[0] == "xlsx")
        return XlsxWriter::write(headers, rows, title);
    return buildTablePdf(loadPdfScriptFonts(), headers, rows, rightToLeft, title);
}

QByteArray pictureDocument(const std::vector<std::string>& args) {
    if (args.size() != 1)
        throw DocsUsageError("picture takes one file");
    const QString path = QString::fromStdString(args[0]);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    std::optional<PickedPicture> picked;
    if (file.size() <= maxPictureFileBytes)
        picked = reencodePicture(file.readAll());
    if (!picked)
        throw std::runtime_error(mw::tr("That file is not a picture the app can read.").toStdString());
    return picked->bytes;
}

}  // namespace mw
