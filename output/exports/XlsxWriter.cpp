/*
 * Writes a workbook with a single sheet, built in memory as a zip of five XML parts. write()
 * assembles the sheet's XML row by row through writeRow(), adds the sheet name to the workbook
 * part and hands all parts to zipParts(). Cell texts sit inline in the sheet, so there is no
 * shared string part to keep in step. The part names and relationship ids in the constants must
 * agree with the list in write().
 */
#include "output/exports/XlsxWriter.h"

#include <zip.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace mw {

namespace {

// The two defaults go by file extension; the overrides name the workbook and the sheet by path.
// Renaming either part in write() needs the same change here, or spreadsheet programs will not
// recognise it.
const char* const contentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Types "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
    "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
    "PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>";
// The way into the package: a reader follows this relationship to find the workbook.
const char* const packageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";
// Stops inside the open name attribute; write() puts the escaped sheet name between this and
// workbookTail.
const char* const workbookHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><workbook "
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"";
// This r:id must equal the Id in workbookRels, which is how the sheet entry finds its part.
const char* const workbookTail = "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// The target is relative to the xl folder, so it means xl/worksheets/sheet1.xml.
const char* const workbookRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/></Relationships>";

bool allowedInXml(char32_t c) {
    // Tab, line feed and carriage return are the only control characters below 0x20 let through;
    // surrogates, U+FFFE and U+FFFF are left out.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The text without the characters XML does not allow.
QString xmlCharacters(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A proper pair is copied whole without asking allowedInXml(), since any pair stands for a
        // character from 0x10000 to 0x10FFFF. A lone surrogate fails both branches and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (!c.isSurrogate() && allowedInXml(c.unicode())) {
            out += c;
        }
    }
    return out;
}

// Releases the error's storage on each way out of zipParts(), exceptions included. fail() has
// copied the message into the exception by then.
struct ZipError {
    zip_error_t error;
    ZipError() { zip_error_init(&error); }
    ~ZipError() { zip_error_fini(&error); }
};

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string("Could not build the workbook: ") + what);
}

QByteArray zipParts(const std::vector<std::pair<const char*, QByteArray>>& parts) {
    ZipError error;
    // Starts as an empty buffer in memory, which libzip fills with the finished archive.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error.error);
    if (!buffer)
        fail(zip_error_strerror(&error.error));
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error.error);
    if (!archive) {
        // A failed open does not take the source over, so it is freed here.
        zip_source_free(buffer);
        fail(zip_error_strerror(&error.error));
    }
    // The archive owns the source once opened, and closing or discarding it drops that reference.
    // The extra one taken here is why each later exit frees buffer once.
    zip_source_keep(buffer);  // the archive's bytes stay in it after zip_close
    for (const auto& [name, bytes] : parts) {
        // The last argument 0 means that libzip neither copies nor frees the bytes. It reads them
        // in zip_close(), so parts must stay alive and unchanged until then.
        zip_source_t* part =
            zip_source_buffer(archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        const zip_int64_t index = part ? zip_file_add(archive, name, part, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive takes a part over only when adding it succeeds.
            if (part)
                zip_source_free(part);
            // Copied first, because the text belongs to the archive that is discarded next.
            const std::string message = zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(buffer);
            fail(message.c_str());
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive) < 0) {
        const std::string message = zip_strerror(archive);
        // A failed zip_close() leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        zip_source_free(buffer);
        fail(message.c_str());
    }
    QByteArray out;
    if (zip_source_open(buffer) < 0) {
        zip_source_free(buffer);
        fail("the archive cannot be read back");
    }
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    // A failed tell gives -1: the array stays empty, nothing is read, and 0 != -1 ends in fail()
    // below.
    out.resize(static_cast<qsizetype>(qMax<zip_int64_t>(size, 0)));
    const zip_int64_t read =
        size > 0 ? zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size)) : 0;
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (read != size)
        fail("the archive cannot be read back");
    return out;
}

}  // namespace

QString XlsxWriter::escapeXml(const QString& text) {
    QString out = xmlCharacters(text);
    // The ampersand goes first, or the ones added by the later replacements would be escaped again
    // and "<" would end as "&amp;lt;".
    out.replace(QStringLiteral("&"), QStringLiteral("&amp;"));
    out.replace(QStringLiteral("<"), QStringLiteral("&lt;"));
    out.replace(QStringLiteral(">"), QStringLiteral("&gt;"));
    out.replace(QStringLiteral("\""), QStringLiteral("&quot;"));
    return out;
}

// Letters are counted from 0 and built from the right. There is no zero digit, hence the - 1 at
// each step: 25 is Z, 26 is AA, 701 is ZZ and 702 is AAA.
QString XlsxWriter::columnLetters(int index) {
    QString letters(QChar(u'A' + index % 26));
    while (index / 26 >= 1) {
        index = index / 26 - 1;
        letters.prepend(QChar(u'A' + index % 26));
    }
    return letters;
}

QString XlsxWriter::sheetName(const QString& title) {
    QString name = xmlCharacters(title);
    // Excel refuses these characters in a sheet name. They become spaces before the trim, so a
    // title of "/" alone ends up empty and falls back to "Sheet1".
    for (const QChar banned : {u'\\', u'/', u'?', u'*', u'[', u']', u':'})
        name.replace(banned, QLatin1Char(' '));
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Sheet1");
    // Excel allows 31 characters. When the 31st unit is the first half of a surrogate pair, the
    // cut moves to 30 so that the pair is not split.
    if (name.size() > 31)
        name.truncate(name[30].isHighSurrogate() ? 30 : 31);
    // Escaped last, so the limit counts the name's own characters and no entity is cut in two.
    return escapeXml(name);
}

void XlsxWriter::writeRow(QString& sheet, int rowNumber, const std::vector<Json>& cells, bool header) {
    sheet += QStringLiteral("<row r=\"%1\">").arg(rowNumber);
    for (std::size_t j = 0; j < cells.size(); ++j) {
        const Json& cell = cells[j];
        const QString reference = columnLetters(static_cast<int>(j)) + QString::number(rowNumber);
        // Empty cells are left out. Each cell written carries its own reference, so the ones after
        // a gap keep their columns: with B empty, the third cell is still C.
        if (cell.is_null() || (cell.is_string() && cell.get_ref<const std::string&>().empty()))
            continue;
        // NaN and the infinities have no numeric form in a sheet, so they are written as text.
        const bool number =
            cell.is_number() && (!cell.is_number_float() || std::isfinite(cell.get<double>()));
        if (number && !header) {
            sheet += QStringLiteral("<c r=\"") + reference + QStringLiteral("\"><v>") + exportCellText(cell) +
                     QStringLiteral("</v></c>");
        } else {
            // An inline string is read as text even when it begins with "=". The space attribute
            // keeps blanks at either end.
            sheet += QStringLiteral("<c r=\"") + reference +
                     QStringLiteral("\" t=\"inlineStr\"><is><t xml:space=\"preserve\">") +
                     escapeXml(exportCellText(cell)) + QStringLiteral("</t></is></c>");
        }
    }
    sheet += QStringLiteral("</row>");
}

QByteArray XlsxWriter::write(const QStringList& headers, const ExportRows& rows, const QString& sheetTitle) {
    QString sheet = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>");
    std::vector<Json> headerCells;
    for (const QString& header : headers)
        headerCells.emplace_back(header.toStdString());
    writeRow(sheet, 1, headerCells, true);
    // Sheet rows count from 1 and the headers take the first, so rows[0] becomes row 2.
    for (std::size_t i = 0; i < rows.size(); ++i)
        writeRow(sheet, static_cast<int>(i) + 2, rows[i], false);
    sheet += QStringLiteral("</sheetData></worksheet>");
    const QByteArray workbook = QByteArray(workbookHead) + sheetName(sheetTitle).toUtf8() + workbookTail;
    return zipParts({{"[Content_Types].xml", QByteArray(contentTypes)},
                     {"_rels/.rels", QByteArray(packageRels)},
                     {"xl/workbook.xml", workbook},
                     {"xl/_rels/workbook.xml.rels", QByteArray(workbookRels)},
                     {"xl/worksheets/sheet1.xml", sheet.toUtf8()}});
}

}  // namespace mw
