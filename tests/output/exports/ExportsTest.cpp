// Exported tables read back: CSV bytes, the workbook through a zip reader and a real
// spreadsheet program (gnumeric's ssconvert), the table PDF through poppler, and where files go.
#include "i18n/MoneyFormat.h"
#include "output/exports/CsvExport.h"
#include "output/exports/DesktopOpener.h"
#include "output/exports/ExportFolder.h"
#include "output/exports/TablePdf.h"
#include "output/exports/XlsxWriter.h"
#include "output/fonts/PdfFonts.h"

#include "support/EnvGuard.h"
#include "support/GuiTestApp.h"
#include "support/PdfTools.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace {

using mw::Json;
using mwtest::EnvGuard;

// Joins a name to the test's temporary folder and converts the result to the QString that the
// export functions and tools take. Nothing is created on disk.
QString tempPath(const mwtest::TempDir& dir, const char* name) {
    return QString::fromStdString((dir / name).string());
}

// The part is taken by value because it is rewritten: "[Content_Types].xml" becomes
// "\[Content_Types\].xml". With -p, unzip writes the part's contents to standard output, so
// nothing is extracted to disk.
QByteArray unzipPart(const QString& zipPath, QString part) {
    part.replace("[", "\\[").replace("]", "\\]");  // unzip reads brackets as a pattern
    return mwtest::runTool("unzip", {"-p", zipPath, part}).out;
}

TEST(CsvExportTest, WritesTheBomQuotingNumbersAndLineEndsByteForByte) {
    // The rows cover each reason to quote (comma, quote, line feed, carriage return) and each kind
    // of cell. Json keeps 3 and 3.0 apart and so does the CSV, while null and empty text both
    // become an empty field.
    const mw::ExportRows rows{
        {Json("Smith, John"), Json("He said \"hi\""), Json(3), Json(3.0)},
        {Json("two\nlines"), Json(nullptr), Json(""), Json(2.5)},
        {Json("cr\ronly"), Json("plain"), Json(-0.1), Json(100000.0)},
        {Json(true), Json("اردو"), Json(1e21), Json(1234567.125)},
    };
    // The file starts with the UTF-8 byte order mark and its lines end in a bare line feed. A
    // quote inside a quoted field is doubled, headings follow the same quoting rule as cells, and
    // the Urdu word is written as UTF-8 bytes.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "Name,\"Note, long\",Qty,Price\n"
        "\"Smith, John\",\"He said \"\"hi\"\"\",3,3.0\n"
        "\"two\nlines\",,,2.5\n"
        "\"cr\ronly\",plain,-0.1,100000.0\n"
        "true,\xD8\xA7\xD8\xB1\xD8\xAF\xD9\x88,1e+21,1234567.125\n";
    EXPECT_EQ(mw::csvBytes({"Name", "Note, long", "Qty", "Price"}, rows), expected);
    // A table without rows still gets the mark and its heading line.
    EXPECT_EQ(mw::csvBytes({"Only"}, {}), QByteArray("\xEF\xBB\xBFOnly\n"));
}

TEST(CsvExportTest, TextsAFormulaWouldStartGetAnApostropheNumbersStayNumbers) {
    struct Case {
        Json cell;
        const char* written;
    };
    // The first character decides: =, +, -, @, tab and carriage return get an apostrophe in front,
    // while "a=b, -c" has them later and gets none. The apostrophe goes in before the quoting, so
    // it stands inside the quotes. The type matters too: the text "-5" is changed, the number -5
    // is not.
    const Case cases[] = {
        {Json("=1+1"), "'=1+1"},
        {Json("+92 300 1234567"), "'+92 300 1234567"},
        {Json("-5"), "'-5"},
        {Json("@SUM(A1)"), "'@SUM(A1)"},
        {Json("\tTab first"), "'\tTab first"},
        {Json("\rReturn first"), "\"'\rReturn first\""},
        {Json("=HYPERLINK(\"http://x\",\"y\")"), "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {Json("a=b, -c"), "\"a=b, -c\""},
        {Json("'quoted"), "'quoted"},
        {Json(""), ""},
        {Json(-5), "-5"},
        {Json(-2.5), "-2.5"},
        {Json(-1.0), "-1.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mw::quoteCsvField(c.cell), QString::fromUtf8(c.written)) << c.cell.dump();
    // Headings go through the same rule as cells.
    EXPECT_EQ(mw::csvBytes({"-Name"}, {}), QByteArray("\xEF\xBB\xBF'-Name\n"));
}

TEST(CsvExportTest, ASpreadsheetProgramOpensFormulaTextsAsTextAndNumbersAsNumbers) {
    mwtest::TempDir dir;
    // Each text that looks like a formula or a number sits beside a real number, so the import has
    // to tell them apart within one row.
    const QString path = mwtest::writeFile(
        tempPath(dir, "table.csv"),
        mw::csvBytes({"Name", "Qty"},
                     {{Json("=1+1"), Json(-5)}, {Json("-5"), Json(2.5)}, {Json("@SUM(B2)"), Json(3)}}));
    const QString native = tempPath(dir, "back.gnumeric");
    // ssconvert picks the output format from the file's extension. Gnumeric's own format is
    // gzipped XML that records a type for each cell, which a second CSV could not show.
    const auto run = mwtest::runTool("ssconvert", {path, native});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray xml = mwtest::runTool("gzip", {"-dc", native}).out;
    // ValueType 60 is a string, 40 a number; a formula has none.
    EXPECT_TRUE(xml.contains("Row=\"1\" Col=\"0\" ValueType=\"60\">=1+1<")) << xml.toStdString();
    // Rows and columns count from 0 and the heading is row 0, so the first data row is Row="1".
    EXPECT_TRUE(xml.contains("Row=\"1\" Col=\"1\" ValueType=\"40\">-5<"));
    EXPECT_TRUE(xml.contains("Row=\"2\" Col=\"0\" ValueType=\"60\">-5<"));
    EXPECT_TRUE(xml.contains("Row=\"2\" Col=\"1\" ValueType=\"40\">2.5<"));
    EXPECT_TRUE(xml.contains("Row=\"3\" Col=\"0\" ValueType=\"60\">@SUM(B2)<"));
}

TEST(XlsxWriterTest, ColumnLettersAndSheetNames) {
    // Letters count like a base 26 without a zero: 26 one-letter names (0 to 25), then 26 × 26 =
    // 676 two-letter ones, so 25 + 676 = 701 is ZZ and 702 starts at AAA. The cases sit on both
    // sides of each step.
    const std::pair<int, const char*> letters[] = {{0, "A"},   {2, "C"},    {25, "Z"},   {26, "AA"},
                                                   {27, "AB"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [index, text] : letters)
        EXPECT_EQ(mw::XlsxWriter::columnLetters(index), text) << index;

    // The emoji takes two UTF-16 units, at positions 31 and 32, so a plain cut at 31 units would
    // leave half of it.
    const QString emojiAtCut = QString(30, 'x') + QString::fromUtf8("😀") + "tail";
    // A forbidden character becomes a space, and spaces at the ends are trimmed, so a title made
    // of nothing else falls back to "Sheet1". The 31-unit limit applies before escaping: 29
    // letters and "&b" fit exactly, though the escaped name is 35 long. Characters that XML
    // forbids are removed instead of replaced.
    const std::pair<QString, QString> names[] = {
        {"Q1/Q2: sales [week 3]", "Q1 Q2  sales  week 3"},
        {"  /\\?*[]:  ", "Sheet1"},
        {"", "Sheet1"},
        {QString(29, 'a') + "&b" + "more", QString(29, 'a') + "&amp;b"},
        {"Profit & loss <2024>", "Profit &amp; loss &lt;2024&gt;"},
        {emojiAtCut, QString(30, 'x')},  // a character never split at the cut
        {QString::fromUtf8("Bad\x01\xEF\xBF\xBFname"), "Badname"},
    };
    for (const auto& [title, name] : names)
        EXPECT_EQ(mw::XlsxWriter::sheetName(title), name) << title.toStdString();
}

TEST(XlsxWriterTest, EscapeXmlDropsWhatXmlForbids) {
    // Tab, line feed and carriage return are legal in XML and stay. The apostrophe stays as it is
    // too, while the double quote is escaped so that the text can stand in an attribute.
    QString text = QString::fromUtf8("a&b<c>d\"e'f\tg\nh\ri");
    text += QChar(0x0B);
    text += QChar(0xFFFE);
    text += QChar(0xFFFF);
    // Added as a QChar because decoding from UTF-8 would put a replacement character in its place.
    // The letter after it makes it lone, while the proper pair in the emoji below must survive.
    text += QChar(0xD800);  // a lone surrogate
    text += QString::fromUtf8("ok😀");
    EXPECT_EQ(mw::XlsxWriter::escapeXml(text), QString::fromUtf8("a&amp;b&lt;c&gt;d&quot;e'f\tg\nh\riok😀"));
}

// GoogleTest builds a new fixture object for each test, so each one has its own folder.
class WorkbookTest : public ::testing::Test {
  protected:
    mwtest::TempDir dir;
    // Builds the workbook and saves it under a fixed name, so a second call in the same test would
    // replace the first file.
    QString write(const QStringList& headers, const mw::ExportRows& rows, const QString& title) {
        return mwtest::writeFile(tempPath(dir, "book.xlsx"), mw::XlsxWriter::write(headers, rows, title));
    }
};

TEST_F(WorkbookTest, FivePartsInOrderWithTheFixedTextsAndTheCells) {
    // 28 columns in all, enough to go past Z: index 26 is column AA and holds "c26". The rows fill
    // just the first three.
    QStringList headers{"Item & kind", QString::fromUtf8("قیمت"), "Text"};
    for (int i = 3; i < 28; ++i)
        headers << QString("c%1").arg(i);
    // 12.5 appears both as a number and as text, to show that the cell type follows the Json type
    // and not the look of the value.
    const mw::ExportRows rows{{Json("Tea"), Json(12.5), Json("12.5")}, {Json(nullptr), Json(3), Json("")}};
    const QString path = write(headers, rows, "Sales: May");

    // -Z1 prints bare names, one per line, in archive order, so the comparison checks the order as
    // well as the set.
    const auto listing = mwtest::runTool("unzip", {"-Z1", path});
    EXPECT_EQ(QString::fromUtf8(listing.out).split('\n', Qt::SkipEmptyParts),
              (QStringList{"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                           "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml"}));
    const auto verbose = QString::fromUtf8(mwtest::runTool("unzip", {"-v", path}).out);
    // unzip -v shows "Defl:" for a deflated entry. Five of them mean that no part was merely
    // stored.
    EXPECT_EQ(verbose.count("Defl:"), 5) << verbose.toStdString();
    EXPECT_TRUE(unzipPart(path, "[Content_Types].xml")
                    .startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Types"));
    // Compared whole. The title "Sales: May" shows up with two spaces, one for the colon and one
    // of its own.
    EXPECT_EQ(
        unzipPart(path, "xl/workbook.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><workbook "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet "
        "name=\"Sales  May\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    const QByteArray sheet = unzipPart(path, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.startsWith(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><worksheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"));
    // Headings are inline strings, so the workbook needs no shared strings part. The ampersand is
    // escaped, and xml:space keeps spaces at the ends of a text.
    EXPECT_TRUE(sheet.contains(
        "<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Item &amp; kind</t></is></c>"));
    EXPECT_TRUE(
        sheet.contains("<c r=\"AA1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">c26</t></is></c>"));
    // The number 12.5 is a plain <v> value, and the text "12.5" is an inline string.
    EXPECT_TRUE(sheet.contains(
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Tea</t></is></c>"
        "<c r=\"B2\"><v>12.5</v></c><c r=\"C2\" t=\"inlineStr\"><is><t "
        "xml:space=\"preserve\">12.5</t></is></c></row>"));
    // Each cell names its own position, so B3 stays in the second column although A3 is not
    // written.
    EXPECT_TRUE(
        sheet.contains("<row r=\"3\"><c r=\"B3\"><v>3</v></c></row>"));  // null and empty text: no cell
    EXPECT_TRUE(sheet.endsWith("</sheetData></worksheet>"));
}

TEST_F(WorkbookTest, ASpreadsheetProgramReadsTheSameValuesNumbersAsNumbers) {
    // The third row puts U+FFFF and a control character around "Sugar". Either one left in the XML
    // would make the sheet malformed, so reading back a plain "Sugar" shows that they were
    // dropped.
    const QString path =
        write({"Item", QString::fromUtf8("نام"), "Qty"},
              {{Json("Tea, green"), Json("چائے"), Json(2)},
               {Json("Milk \"fresh\""), Json(nullptr), Json(0.75)},
               {Json(QString(QChar(0xFFFF)).toStdString() + "Sugar\x01"), Json("x"), Json(1e3)}},
              QString::fromUtf8("فروخت"));
    const QString csv = tempPath(dir, "back.csv");
    const auto run = mwtest::runTool("ssconvert", {path, csv});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString back = QString::fromUtf8(file.readAll());
    // The quoting here is done by ssconvert, not by CsvExport. The null cell comes back as an
    // empty field in its own column, and 1e3 as 1000.
    EXPECT_EQ(back, QString::fromUtf8(
                        "Item,نام,Qty\n\"Tea, green\",چائے,2\n\"Milk \"\"fresh\"\"\",,0.75\nSugar,x,1000\n"));

    // The CSV proves the values but not their types, so the same workbook is converted again to
    // the format that records them.
    const QString native = tempPath(dir, "back.gnumeric");
    ASSERT_EQ(mwtest::runTool("ssconvert", {path, native}).exitCode, 0);
    const QByteArray xml = mwtest::runTool("gzip", {"-dc", native}).out;
    // ValueType 40 is a number, 60 a string.
    EXPECT_TRUE(xml.contains("Row=\"2\" Col=\"2\" ValueType=\"40\">0.75<")) << xml.left(3000).toStdString();
    EXPECT_TRUE(xml.contains("Row=\"1\" Col=\"2\" ValueType=\"40\">2<"));
    EXPECT_TRUE(xml.contains("Row=\"1\" Col=\"1\" ValueType=\"60\">"));
    // Accepts the sheet name either as an attribute or as element text, so the check does not
    // depend on where the converter puts it.
    EXPECT_TRUE(xml.contains(QString::fromUtf8("name=\"فروخت\"").toUtf8()) ||
                xml.contains(QString::fromUtf8(">فروخت<").toUtf8()));
}

class TablePdfTest : public ::testing::Test {
  protected:
    // Qt's font and painting classes need a GUI application, so guiApp() is called before any test
    // in this fixture loads fonts or builds a PDF.
    void SetUp() override { mwtest::guiApp(); }
    mwtest::TempDir dir;
};

TEST_F(TablePdfTest, EightyRowsRunOverLandscapePagesWithTitleHeaderAndPageNumbersOnEach) {
    mw::ExportRows rows;
    // The cells cover text, a whole number stored as a double, a fraction and null. 80 rows are
    // meant to fill more than one page.
    for (int i = 1; i <= 80; ++i)
        rows.push_back({Json(QString("item%1").arg(i).toStdString()), Json(3.0), Json(2.5), Json(nullptr)});
    const QString path = mwtest::writeFile(
        tempPath(dir, "table.pdf"),
        mw::buildTablePdf(mw::loadPdfScriptFonts(), {"Name", "Whole", "Half", "Fish & chips"}, rows,
                          mw::TablePdfLook{}, "Stock report"));
    const int pages = mwtest::pdfPageCount(path);
    // With a single page, the checks for repeated titles and headings would prove nothing.
    ASSERT_GE(pages, 2);
    const QSizeF size = mwtest::pdfPageSize(path);
    EXPECT_GT(size.width(), size.height());
    const auto words = mwtest::pdfWords(path);
    for (int page = 1; page <= pages; ++page) {
        QString text = mwtest::pdfText(path, page);
        EXPECT_TRUE(text.contains("Stock report")) << page;
        EXPECT_TRUE(text.contains("Fish & chips")) << page;
        // remove() changes the text in place, so this check comes after the two that need the
        // spaces. It accepts both "1 / 3" and "1/3".
        EXPECT_TRUE(text.remove(' ').contains(QString("%1/%2").arg(page).arg(pages))) << page;
    }
    const QString all = mwtest::pdfText(path);
    // The space required after "item7" keeps rows 70 to 79 from matching.
    EXPECT_TRUE(all.contains(QRegularExpression("item7\\s+3\\s+2\\.5")));
    // Unlike the CSV, the PDF writes 3.0 as "3".
    EXPECT_FALSE(all.contains("3.0"));
    for (const auto& w : words) {
        if (w.text == "Stock") {
            // The title starts at the left margin, 28 points in, with 2 points of tolerance for
            // the shape of the letter.
            EXPECT_NEAR(w.xMin, 28, 2);
        }
    }
}

TEST_F(TablePdfTest, FiguresAreWrittenAsTheShopWritesThem) {
    // The money format is process-wide, so the current one is kept here and put back as soon as
    // the PDF has been built, before any check runs.
    const mw::MoneyFormat saved = mw::MoneyFormat::current();
    mw::MoneyFormat comma;
    // Swaps the usual separators, so 1234.5 must read "1.234,5" and 161.5 "161,5". The look passed
    // below is empty, which leaves the current format as the source of the separators.
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    mw::MoneyFormat::setCurrent(comma);
    const QString path = mwtest::writeFile(
        tempPath(dir, "comma.pdf"),
        mw::buildTablePdf(mw::loadPdfScriptFonts(), {"Name", "Stock", "Value", "Count"},
                          {{Json("Olive Oil"), Json(161.5), Json(1234.5), Json(3.0)}}, {}, "Stock report"));
    mw::MoneyFormat::setCurrent(saved);
    const QString all = mwtest::pdfText(path);
    // The columns are matched in order on one row. The closing \b keeps "3" from matching the
    // start of a longer figure such as "30".
    EXPECT_TRUE(all.contains(QRegularExpression("Olive Oil\\s+161,5\\s+1\\.234,5\\s+3\\b")))
        << all.toStdString();
}

TEST_F(TablePdfTest, RightToLeftTitleAndCellsStandAtTheRight) {
    // The first flag in the look turns the table right to left. The Latin words in the title and
    // in the first column are there to be found by exact match in the extracted text.
    const QString path =
        mwtest::writeFile(tempPath(dir, "rtl.pdf"),
                          mw::buildTablePdf(mw::loadPdfScriptFonts(), {QString::fromUtf8("نام"), "Qty"},
                                            {{Json("leftmost"), Json(4)}}, mw::TablePdfLook{{true}, {}},
                                            QString::fromUtf8("رپورٹ report")));
    const auto words = mwtest::pdfWords(path);
    // The position checks run only for words that are found, so these flags fail the test if
    // either word is absent.
    bool sawTitle = false, sawCell = false;
    for (const auto& w : words) {
        if (w.text == "report") {
            sawTitle = true;
            // An A4 page on its side is 842 points wide, so a word starting beyond 421 lies in the
            // right half.
            EXPECT_GT(w.xMin, 842 / 2.0);
        }
        if (w.text == "leftmost") {
            sawCell = true;
            EXPECT_GT(w.xMin, 842 / 2.0);
        }
    }
    EXPECT_TRUE(sawTitle && sawCell);
    // filter() matches part of a name, which is needed because a font embedded as a subset usually
    // has a prefix before its name.
    EXPECT_FALSE(mwtest::pdfFonts(path).filter("NotoNaskhArabic").isEmpty())
        << mwtest::pdfFonts(path).join(",").toStdString();
}

// A money column reads in the shop's format and every other number as it is; on an Urdu page each
// figure keeps its minus in front ("-1,250.50", never "1,250.50-") and a date its order.
TEST_F(TablePdfTest, NumbersOfARightToLeftTableKeepTheirSignAndMoneyItsFormat) {
    // Lakh grouping puts a comma after the last three digits and then after every two: 1234567
    // becomes "12,34,567".
    mw::MoneyFormat rupees;
    rupees.symbol = "Rs";
    rupees.lakhGrouping = true;
    const mw::ExportRows rows{
        {Json(QString::fromUtf8("دودھ").toStdString()), Json(-1250.5), Json(-3.5), Json("2026-12-31")},
        {Json("Tea"), Json(1234567), Json(2), Json(nullptr)}};
    for (const bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        // The first part of the look holds the direction and the format, the second lists the
        // money columns by index. Index 1 is "Amount", so -1250.5 becomes "-Rs 1,250.50" while the
        // -3.5 under "Qty" stays as it is.
        const mw::TablePdfLook look{{rightToLeft, rupees}, {1}};
        const QString path =
            mwtest::writeFile(tempPath(dir, rightToLeft ? "signs-rtl.pdf" : "signs.pdf"),
                              mw::buildTablePdf(mw::loadPdfScriptFonts(), {"Name", "Amount", "Qty", "Date"},
                                                rows, look, "Table"));
        QStringList words;
        for (const auto& w : mwtest::pdfWords(path))
            words << w.text;
        // The spaces added at both ends let the first and last words match too. Each cell is then
        // searched with a space on either side, so "3.5-" or a longer figure would not count as
        // "-3.5".
        const QString shown = " " + words.join(' ') + " ";
        for (const QString& cell :
             {QString("-Rs 1,250.50"), QString("Rs 12,34,567.00"), QString("-3.5"), QString("2026-12-31")})
            EXPECT_TRUE(shown.contains(" " + cell + " "))
                << cell.toStdString() << " in " << shown.toStdString();
    }
}

// On an Urdu page the foot still reads "1 / N" from the left.
TEST_F(TablePdfTest, RightToLeftPagesNumberThemselvesLeftToRight) {
    mw::ExportRows rows;
    for (int i = 1; i <= 80; ++i)
        rows.push_back({Json(QString::fromUtf8("چائے %1").arg(i).toStdString()), Json(i)});
    const QString path = mwtest::writeFile(tempPath(dir, "pages-rtl.pdf"),
                                           mw::buildTablePdf(mw::loadPdfScriptFonts(), {"Name", "Qty"}, rows,
                                                             mw::TablePdfLook{{true}, {}}, "Table"));
    const int pages = mwtest::pdfPageCount(path);
    ASSERT_GE(pages, 2);
    std::vector<mwtest::PdfWord> foot;
    // Keeps the words in the lowest 40 points of page 1. The page is 595 points high and y grows
    // downwards.
    for (const auto& w : mwtest::pdfWords(path))
        if (w.page == 1 && w.yMin > 595 - 40)
            foot.push_back(w);
    // Extracted words may come in reading order, which can differ on a right-to-left page. Sorting
    // by x gives the order seen on paper.
    std::sort(foot.begin(), foot.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
    QStringList shown;
    for (const auto& w : foot)
        shown << w.text;
    // Joined without spaces, so it makes no difference whether the number was extracted as one
    // word or as three.
    EXPECT_EQ(shown.join(""), QString("1/%1").arg(pages));
}

TEST(ExportFolderTest, FolderFollowsUserProfileThenHomeThenTheWorkingFolder) {
    EnvGuard profile("USERPROFILE");
    EnvGuard home("HOME");
    ::setenv("USERPROFILE", "/p/user", 1);
    ::setenv("HOME", "/h/user", 1);
    // USERPROFILE wins while both variables are set. Each later step removes the one that won, to
    // bring out the next fallback.
    EXPECT_EQ(mw::ExportFolder::path(), "/p/user/Documents/Mirrowen/exports");
    ::unsetenv("USERPROFILE");
    EXPECT_EQ(mw::ExportFolder::path(), "/h/user/Documents/Mirrowen/exports");
    ::unsetenv("HOME");
    // With neither variable set the path is relative, so it depends on the folder the program was
    // started in.
    EXPECT_EQ(mw::ExportFolder::path(), "./Documents/Mirrowen/exports");
}

// Every script keeps its letters with their vowel signs and other marks; what could change the
// folder or the command line goes.
TEST(ExportFolderTest, FileNamesKeepOnlySafeStemCharacters) {
    // A fixed time with single-digit parts: the expected suffix "-20240501-090507" shows that each
    // is padded with a zero.
    const QDateTime when(QDate(2024, 5, 1), QTime(9, 5, 7));
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    // Slashes, spaces and shell characters are dropped, not replaced, while dots stay:
    // "../../etc/passwd" becomes "....etcpasswd", which can no longer leave the folder. A stem
    // that ends up empty, or is nothing but dots, becomes "export". The zero-width joiner survives
    // inside a word, but the zero-width space and the direction override in the last case do not.
    const std::pair<QString, QString> stems[] = {
        {"profit_and_loss", "profit_and_loss"},
        {"sales-by-vendor", "sales-by-vendor"},
        {"../../etc/passwd", "....etcpasswd"},
        {"..", "export"},
        {"a b;$(rm)|c", "abrmc"},
        {u("فروخت"), u("فروخت")},
        {"", "export"},
        // Bengali and Hindi vowel signs, the Bengali hasant and Hindi nukta.
        {u("চালান-INV-20240501-0001"), u("চালান-INV-20240501-0001")},
        {u("কোটেশন"), u("কোটেশন")},
        {u("कोटेशन"), u("कोटेशन")},
        {u("क़ीमत-सूची"), u("क़ीमत-सूची")},
        {u("রসিদ্ "), u("রসিদ্")},
        // Urdu with its short vowels, and digits of each script.
        {u("رسِید ۱۲۳"), u("رسِید۱۲۳")},
        {u("بِل-٤٥"), u("بِل-٤٥")},
        {u("চালান ১২"), u("চালান১২")},
        // The joiners Bengali and Urdu spell with stay between their letters.
        {u("র\u200D্যাব"), u("র\u200D্যাব")},
        // A letter outside the basic plane stays whole.
        {u("\U00020000-x"), u("\U00020000-x")},
        {u("ব/../..\\ল"), u("ব....ল")},
        {u("\u200B\u202E\t"), "export"}};
    // Both sides are compared as std::string so that a failure prints the names readably.
    for (const auto& [stem, safe] : stems)
        EXPECT_EQ(mw::ExportFolder::filePath("/x/exports", stem, "csv", when).toStdString(),
                  ("/x/exports/" + safe + "-20240501-090507.csv").toStdString())
            << stem.toStdString();
}

TEST(ExportFolderTest, WritingReplacesTheFileWholeAndReportsAFolderThatCannotBeMade) {
    mwtest::TempDir dir;
    const QString path = tempPath(dir, "a.csv");
    mw::writeExportFile(path, "first");
    // An append would read back as "firstsecond".
    mw::writeExportFile(path, "second");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second");
    // writeExportFile does not create a folder that is absent: it throws. Creating the export
    // folder is the job of ExportFolder::make().
    EXPECT_THROW(mw::writeExportFile(tempPath(dir, "missing/a.csv"), "x"), std::runtime_error);

    EnvGuard profile("USERPROFILE");
    // A regular file stands where the profile folder should be, so no folder can be created
    // beneath it, whatever rights the test runs with.
    mwtest::writeFile(tempPath(dir, "plainfile"), "x");
    ::setenv("USERPROFILE", tempPath(dir, "plainfile").toUtf8().constData(), 1);
    EXPECT_THROW(mw::ExportFolder::make(), std::runtime_error);
}

TEST(DesktopOpenerTest, TheOpenerGetsTheExactPathAsOneUrl) {
    std::vector<QUrl> opened;
    const auto previous = mw::DesktopOpener::setHandler([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    // The path holds spaces, quotes and shell characters, all legal in a file name. They must
    // arrive unchanged, as part of one URL.
    const QString path = "/tmp/odd name; $(touch x) & 'q'/report-20240501-090507.csv";
    EXPECT_TRUE(mw::openExportedFile(path));
    EXPECT_TRUE(mw::showInExplorer(path));
    // Put back before the ASSERT below, which could leave the test early.
    mw::DesktopOpener::setHandler(previous);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].toLocalFile(), path);
    // showInExplorer opens the folder that holds the file, so the last part of the path is gone.
    EXPECT_EQ(opened[1].toLocalFile(), "/tmp/odd name; $(touch x) & 'q'");
}

}  // namespace
