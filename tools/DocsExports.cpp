/*
 * Turns command-line arguments and input into document bytes, reporting each refusal as an
 * exception. The table export checks the JSON's shape in full before handing headers and rows to
 * tableDocument, and the picture export passes on what readPictureFile gives.
 */
#include "tools/DocsExports.h"

#include "core/values/Json.h"
#include "output/exports/TableDocument.h"
#include "output/pictures/PictureReencoding.h"

#include <iterator>
#include <variant>

namespace mw {

namespace {

const char* const tableShape = "The table must be {\"columns\": [texts], \"rows\": [[cells], ...]}.";

}  // namespace

QByteArray exportDocument(const std::vector<std::string>& args, std::istream& in) {
    if (args.size() != 2 || (args[0] != "csv" && args[0] != "xlsx" && args[0] != "pdf"))
        throw DocsUsageError("export takes a format (csv, xlsx or pdf) and a title");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions off, bad JSON gives a discarded value, which fails the is_object test below
    // and so gets the same message as a wrong shape.
    const Json table = Json::parse(text, nullptr, false);
    // The contains tests must come first: reading a missing key of a const Json is undefined.
    if (!table.is_object() || !table.contains("columns") || !table["columns"].is_array() ||
        !table.contains("rows") || !table["rows"].is_array())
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
        // Cells may be of any JSON type, and a row's length is not compared with the number of
        // columns here.
        rows.emplace_back(row.begin(), row.end());
    }
    return tableDocument(QString::fromStdString(args[0]), headers, rows, QString::fromStdString(args[1]));
}

QByteArray pictureDocument(const std::vector<std::string>& args) {
    if (args.size() != 1)
        throw DocsUsageError("picture takes one file");
    // The result holds either a refusal text or the picture, so the get below cannot throw once
    // the refusal is ruled out.
    auto read = readPictureFile(QString::fromStdString(args[0]));
    if (auto* refusal = std::get_if<QString>(&read))
        throw std::runtime_error(refusal->toStdString());
    return std::get<PickedPicture>(read).bytes;
}

}  // namespace mw
