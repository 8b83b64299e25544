// The developer's document tool end to end: a shop set up through mirrowen-api, documents
// fetched with a token, refusals on standard error; and each document beside the one the
// program's own document function makes of the same data.
#include "core/values/Json.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "output/exports/TableDocument.h"
#include "output/invoice/InvoiceDocuments.h"
#include "output/printer/PrinterSettings.h"
#include "output/printing/ReceiptPrinting.h"
#include "output/support/EscPosDecoder.h"
#include "support/GuiTestApp.h"
#include "support/PdfTools.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using mw::Json;

namespace {

// What one run of the document tool left behind. The exit code stays -1 when the process did not
// end normally, so it matches none of the codes the tests expect.
struct DocsRun {
    int exitCode = -1;
    std::string out, err;
};

// Makes one shell word of a text with spaces or other special characters. A single quote inside
// the text would end the word early, so callers must not pass one.
std::string quoted(const std::string& s) {
    return std::string("'").append(s).append("'");
}

// One shell command from its pieces, each quoted.
std::string command(std::initializer_list<std::string> words) {
    // The pieces are joined with single spaces exactly as given. Callers quote the paths
    // themselves and leave "<" and ">" bare, since a quoted one would reach the tool as an
    // argument instead of redirecting.
    std::string cmd;
    for (const auto& w : words)
        cmd.append(cmd.empty() ? "" : " ").append(w);
    return cmd;
}

// Gives each test its own folder with a shop already set up and the owner's token. Tests change
// the shop through api() and fetch documents through docs(). Each call is a separate process that
// has ended before the next one starts, so both tools can open the one folder in turn.
class MirrowenDocs : public ::testing::Test {
  protected:
    // The assertion here is fatal: if the setup run fails, the test body is skipped instead of
    // running without a shop.
    void SetUp() override {
        const Json setup{{"method", "POST"},
                         {"path", "/setup"},
                         {"body",
                          {{"shop_name", "Corner Shop"},
                           {"admin_name", "Olive Owner"},
                           {"admin_username", "owner"},
                           {"admin_password", "secret1"}}}};
        mwtest::writeFile(dir / "in.jsonl", setup.dump() + "\n");
        const std::string cmd =
            command({env(), quoted(MIRROWEN_API_BIN), quoted(folder()), "<",
                     quoted((dir / "in.jsonl").string()), ">", quoted((dir / "out.jsonl").string())});
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // One request went in, so the whole output file is a single reply and can be parsed in one
        // go. The setup's reply already holds a token, so no separate sign-in is needed.
        token = Json::parse(mwtest::readFile(dir / "out.jsonl"))["body"]["token"].get<std::string>();
    }

    // One request through mirrowen-api as the owner; answers the reply's body.
    Json api(const std::string& method, const std::string& path, const Json& body = Json::object()) {
        // The token goes in with the request because each call is a new process that knows nothing
        // of earlier ones.
        mwtest::writeFile(
            dir / "in.jsonl",
            Json{{"method", method}, {"path", path}, {"body", body}, {"token", token}}.dump() + "\n");
        const std::string cmd =
            command({env(), quoted(MIRROWEN_API_BIN), quoted(folder()), "<",
                     quoted((dir / "in.jsonl").string()), ">", quoted((dir / "out.jsonl").string())});
        // This only shows that the tool ran. A refused request passes here as well, and its status
        // is dropped below, so callers that depend on success look for "data" in the body.
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return Json::parse(mwtest::readFile(dir / "out.jsonl"))["body"];
    }

    // Written in front of a command, the assignment holds for that command alone. Both tools are
    // given the same folder, so they share one configuration and leave the real user's untouched.
    std::string env() const {
        return std::string("XDG_CONFIG_HOME=").append(quoted((dir / "config").string()));
    }
    std::string folder() const { return (dir / "shop-data").string(); }

    // A real stored sale (on the open till) of two packets of a product, paid in cash; answers its id.
    std::string sellOne(const std::string& productName) {
        // The steps build on each other: the product's reply gives the variant's id, the stock is
        // raised by 10, and then 2 are sold at 2.50. The sale comes to 5.00 against 20 in cash.
        // Callers open a shift first.
        const Json made =
            api("POST", "/products", {{"name", productName}, {"cost_price", 1}, {"sale_price", 2.5}});
        const Json variant = made["data"]["variants"][0]["id"];
        api("POST", "/stock/adjust",
            {{"product_variant_id", variant}, {"quantity_delta", 10}, {"reason", "Count"}});
        // Json::array says outright that each of these is a list with one object in it, which bare
        // braces leave to the library to work out.
        const Json sale = api("POST", "/sales",
                              {{"lines", Json::array({{{"product_variant_id", variant}, {"quantity", 2}}})},
                               {"payments", Json::array({{{"method", "cash"}, {"amount", 20}}})}});
        EXPECT_TRUE(sale.contains("data")) << sale.dump();
        // Read as an integer first, so the id becomes plain digits that can stand on a command
        // line or in a path.
        return std::to_string(sale["data"]["id"].get<std::int64_t>());
    }

    // `input`, when given, is the tool's standard input.
    DocsRun docs(const std::vector<std::string>& args, const std::string& input = {}) {
        // Runs the document tool once and collects all it produced. It expects nothing of the exit
        // code, because many callers want a refusal.
        std::string cmd = command({env(), quoted(MIRROWEN_DOCS_BIN)});
        for (const auto& a : args)
            cmd.append(" ").append(quoted(a));
        // An empty input counts as none: nothing is redirected, and the tool keeps the standard
        // input of the test itself.
        if (!input.empty()) {
            mwtest::writeFile(dir / "docs.in", input);
            cmd.append(" < ").append(quoted((dir / "docs.in").string()));
        }
        // The two streams go to separate files, so a test can show that a refusal left nothing in
        // the output where a document was due.
        cmd.append(" > ").append(quoted((dir / "docs.out").string()));
        cmd.append(" 2> ").append(quoted((dir / "docs.err").string()));
        DocsRun r;
        const int status = std::system(cmd.c_str());
        // std::system reports a wait status, which has to be unpacked before it can be compared
        // with an exit code.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = mwtest::readFile(dir / "docs.out");
        r.err = mwtest::readFile(dir / "docs.err");
        return r;
    }

    // Holds the shop, the configuration and each file passed to or from the tools.
    mwtest::TempDir dir;
    std::string token;
};

TEST_F(MirrowenDocs, RefusalsGoToStandardErrorWithExitCodeOne) {
    const DocsRun badToken = docs({folder(), "not-a-token", "receipt-text", "1"});
    EXPECT_EQ(badToken.exitCode, 1);
    EXPECT_EQ(badToken.err, "Unauthenticated.\n");
    EXPECT_EQ(badToken.out, "");

    // The token is good this time, so the refusal is about the sale: a new shop has none with this
    // number.
    const DocsRun missing = docs({folder(), token, "receipt-job", "999999"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(missing.err.empty());
    EXPECT_EQ(missing.out, "");
}

// Among the cases are a missing document name, a missing or surplus argument, a sale number that
// is not a number, and widths outside those offered. The quotation takes its cart from standard
// input, so a sale number after it is one too many. No sale exists here, yet the code is 2 and not
// 1: the command line is judged before the sale is looked up.
TEST_F(MirrowenDocs, WrongCommandLinesShowTheUsage) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{folder(), token},
                                               {folder(), token, "invoice-pdf"},
                                               {folder(), token, "receipt-pdf", "1", "2"},
                                               {folder(), token, "quotation-pdf", "1"},
                                               {folder(), token, "receipt-text"},
                                               {folder(), token, "receipt-text", "abc"},
                                               {folder(), token, "receipt-text", "1", "36"},
                                               {folder(), token, "receipt-job", "1", "76"}}) {
        const DocsRun r = docs(args);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_NE(r.err.find("usage: mirrowen-docs"), std::string::npos) << args.back();
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(MirrowenDocs, ExportsATableReadFromStandardInputInEachFormat) {
    // The cells are picked for what can go wrong in writing them: a comma together with quotes,
    // Urdu text, a fraction, a null and an empty string.
    const std::string table =
        R"({"columns": ["Name", "Qty"], "rows": [["Tea, \"green\"", 3], ["چائے", 2.5], [null, ""]]})";
    const DocsRun csv = docs({folder(), token, "export", "csv", "Stock"}, table);
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    // The output opens with the UTF-8 byte order mark. The cell with a comma is quoted and its
    // inner quotes are doubled, 3 and 2.5 keep their form, and null and the empty string both
    // become empty cells, leaving just a comma.
    EXPECT_EQ(csv.out,
              "\xEF\xBB\xBFName,Qty\n\"Tea, \"\"green\"\"\",3\n\xda\x86\xd8\xa7\xd8\xa6\xdb\x92,2.5\n,\n");
    const DocsRun xlsx = docs({folder(), token, "export", "xlsx", "Stock"}, table);
    ASSERT_EQ(xlsx.exitCode, 0) << xlsx.err;
    // An xlsx file is a zip archive, and those begin with PK.
    EXPECT_EQ(xlsx.out.substr(0, 2), "PK");
    const DocsRun pdf = docs({folder(), token, "export", "pdf", "Stock"}, table);
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
    EXPECT_EQ(pdf.out.substr(0, 5), "%PDF-");

    // The command line is right and only the data has the wrong shape, so this ends in 1. The
    // unknown format below is an error of the command line and ends in 2.
    const DocsRun wrongShape = docs({folder(), token, "export", "csv", "Stock"}, R"({"columns": "Name"})");
    EXPECT_EQ(wrongShape.exitCode, 1);
    EXPECT_NE(wrongShape.err.find("The table must be"), std::string::npos);
    EXPECT_EQ(wrongShape.out, "");
    EXPECT_EQ(docs({folder(), token, "export", "docx", "Stock"}, table).exitCode, 2);
}

TEST_F(MirrowenDocs, PictureIsReencodedOrRefusedWithTheFieldsMessage) {
    const DocsRun logo =
        docs({folder(), token, "picture", std::string(MIRROWEN_SOURCE_DIR) + "/assets/branding/logo.png"});
    ASSERT_EQ(logo.exitCode, 0) << logo.err;
    // A PNG file starts with one non-text byte before the letters, hence the offset of 1.
    EXPECT_EQ(logo.out.substr(1, 3), "PNG");

    // Each refusal in the picture field's own words.
    mwtest::writeFile(dir / "notes.txt", "not a picture");
    // A real JPEG cut to half its length: its start still says what it is, but the picture data
    // ends early. That sets it apart from the text file, which is no picture at all.
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(QString::fromStdString((dir / "cut.jpg").string()), "JPEG"));
    std::filesystem::resize_file(dir / "cut.jpg", std::filesystem::file_size(dir / "cut.jpg") / 2);
    // Starts as the valid PNG just made and is stretched to 33 MB, one above the limit, so its
    // size is what gets it refused.
    mwtest::writeFile(dir / "huge.png", logo.out);
    std::filesystem::resize_file(dir / "huge.png", 33 * 1024 * 1024);
    for (const auto& [file, message] : std::vector<std::pair<std::string, std::string>>{
             {"notes.txt", "That file is not a picture the app can read.\n"},
             {"cut.jpg", "That picture is damaged: part of it is missing.\n"},
             {"huge.png", "That picture is larger than 32 MB.\n"}}) {
        const DocsRun refused = docs({folder(), token, "picture", (dir / file).string()});
        EXPECT_EQ(refused.exitCode, 1) << file;
        // Searched for instead of compared whole, so other words may stand around the message.
        EXPECT_NE(refused.err.find(message), std::string::npos) << file << ": " << refused.err;
        EXPECT_EQ(refused.out, "") << file;
    }
}

// A sale and its return rung up through mirrowen-api, then their receipts fetched from the real
// receipt route by both tools: the text form, and the printer job read back by the decoder.
TEST_F(MirrowenDocs, ReceiptsOfARealSaleAndItsReturn) {
    // A local copy, because a lambda cannot capture a member of the fixture by name.
    const std::string t = token;
    const auto request = [&t](const std::string& method, const std::string& path, const Json& body) {
        return Json{{"method", method}, {"path", path}, {"token", t}, {"body", body}}.dump() + "\n";
    };
    // Seven requests for one run, in an order they depend on: product, stock, shift, sale, return,
    // then the receipt and the shift to read back. The numbers 1 in them hold because the shop is
    // new and these are its first product, sale and sale line.
    mwtest::writeFile(
        dir / "till.jsonl",
        request("POST", "/products", Json{{"name", "Green Tea"}, {"cost_price", 1}, {"sale_price", 2.5}}) +
            request("POST", "/stock/adjust",
                    Json{{"product_variant_id", 1}, {"quantity_delta", 10}, {"reason", "count"}}) +
            request("POST", "/shifts/open", Json{{"opening_float", 20}}) +
            request("POST", "/sales",
                    Json{{"lines", {{{"product_variant_id", 1}, {"quantity", 2}}}},
                         {"payments", {{{"method", "cash"}, {"amount", 10}}}}}) +
            request("POST", "/sales/1/returns",
                    Json{{"lines", {{{"sale_line_id", 1}, {"quantity", 1}}}}, {"reason", "changed mind"}}) +
            Json{{"method", "GET"}, {"path", "/sales/1/receipt"}, {"token", t}}.dump() + "\n" +
            Json{{"method", "GET"}, {"path", "/shifts/current"}, {"token", t}}.dump() + "\n");
    const std::string cmd =
        command({env(), quoted(MIRROWEN_API_BIN), quoted(folder()), "<",
                 quoted((dir / "till.jsonl").string()), ">", quoted((dir / "till.out").string())});
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<Json> replies;
    std::istringstream lines(mwtest::readFile(dir / "till.out"));
    for (std::string l; std::getline(lines, l);)
        replies.push_back(Json::parse(l));
    ASSERT_EQ(replies.size(), 7u);
    // A refused step would make the later ones fail in confusing ways, so the first bad reply
    // stops the test and is shown.
    for (const Json& r : replies)
        ASSERT_EQ(r["status"], 200) << r.dump();
    const Json receipt = replies[5]["body"]["data"];
    // Two at 2.50 come to 5, so 10 in cash gives 5 change. The return rung up before this receipt
    // was read does not alter what the sale says was paid.
    EXPECT_EQ(receipt["paid"], 10);
    EXPECT_EQ(receipt["change"], 5);
    EXPECT_EQ(replies[6]["body"]["data"]["summary"]["returns_total"], 2.5);
    // The till opened with 20, took 10, gave 5 change and paid back 2.50 for the returned packet:
    // 20 + 10 - 5 - 2.50 = 22.50.
    EXPECT_EQ(replies[6]["body"]["data"]["summary"]["expected_cash"], 22.5);

    const DocsRun sale = docs({folder(), token, "receipt-text", "1", "48"});
    ASSERT_EQ(sale.exitCode, 0) << sale.err;
    std::vector<std::string> saleLines;
    std::istringstream saleText(sale.out);
    for (std::string l; std::getline(saleText, l);)
        saleLines.push_back(l);
    // The checks below go by position, so one line more or less would shift them all; the count is
    // settled first.
    ASSERT_EQ(saleLines.size(), 17u) << sale.out;
    // Centred in 48 columns: the name has 11 letters, and half of the remaining 37, rounded down,
    // is 18 spaces. SALE RECEIPT has 12 letters and also gets 18.
    EXPECT_EQ(saleLines[0], "                  Corner Shop");
    EXPECT_EQ(saleLines[2], "                  SALE RECEIPT");
    EXPECT_EQ(saleLines[3].substr(0, 7), "Invoice");
    // Label and value are pushed to the two edges, so the line fills the width exactly. The
    // invoice number itself is not compared.
    EXPECT_EQ(saleLines[3].size(), 48u);
    EXPECT_EQ(saleLines[7], "Green Tea");
    EXPECT_EQ(saleLines[8], "  2 x $2.50                                $5.00");
    EXPECT_EQ(saleLines[11], "TOTAL                                      $5.00");
    EXPECT_EQ(saleLines[13], "Cash                                      $10.00");
    EXPECT_EQ(saleLines[14], "Change                                     $5.00");

    // The return was stored under the next number after the sale, so its receipt is fetched as 2.
    // At 32 columns RETURN is centred behind 13 spaces.
    const DocsRun refund = docs({folder(), token, "receipt-text", "2", "32"});
    ASSERT_EQ(refund.exitCode, 0) << refund.err;
    EXPECT_NE(refund.out.find("\n             RETURN\n"), std::string::npos) << refund.out;
    EXPECT_NE(refund.out.find("\nReason              changed mind\n"), std::string::npos) << refund.out;
    EXPECT_NE(refund.out.find("\nREFUND                     $2.50\n"), std::string::npos) << refund.out;

    // The 80 mm text job prints the same lines the 48-column text shows; only the total, printed
    // twice as wide, is padded to half the width.
    const DocsRun job = docs({folder(), token, "receipt-job", "1", "80", "text"});
    ASSERT_EQ(job.exitCode, 0) << job.err;
    const mwtest::EscPosJob decoded = mwtest::decodeEscPos(QByteArray::fromStdString(job.out));
    ASSERT_TRUE(decoded.ok()) << decoded.error.toStdString();
    // Each printed line is compared with the text line at the same index, so both must have
    // equally many.
    ASSERT_EQ(static_cast<std::size_t>(decoded.lines.size()), saleLines.size());
    for (std::size_t i = 0; i < saleLines.size(); ++i) {
        // Both sides are trimmed, so the comparison covers the words and the spacing between them
        // but not the indentation.
        const std::string printed = decoded.lines[static_cast<int>(i)].trimmed().toStdString();
        if (i == 11)
            EXPECT_EQ(printed, "TOTAL              $5.00");
        else
            EXPECT_EQ(printed, QString::fromStdString(saleLines[i]).trimmed().toStdString()) << i;
    }
    // The paper is cut once, so the job is one receipt.
    EXPECT_EQ(decoded.only("cut").size(), 1u);
}

TEST_F(MirrowenDocs, InvoiceQuotationAndReceiptPdfsOfARealSale) {
    const Json product =
        api("POST", "/products", {{"name", "Espresso beans"}, {"cost_price", 5}, {"sale_price", 12.5}});
    const auto variant = product["data"]["variants"][0]["id"].get<std::int64_t>();
    api("POST", "/stock/adjust",
        {{"product_variant_id", variant}, {"quantity_delta", 50}, {"reason", "Delivery"}});
    api("POST", "/shifts/open", {{"opening_float", 0}});
    // Two at 12.50 are paid with exactly 25.
    const Json sale = api("POST", "/sales",
                          {{"lines", Json::array({{{"product_variant_id", variant}, {"quantity", 2}}})},
                           {"payments", Json::array({{{"method", "cash"}, {"amount", 25}}})}});
    ASSERT_TRUE(sale.contains("data")) << sale.dump();
    const std::string saleId = std::to_string(sale["data"]["id"].get<std::int64_t>());
    // The shop's picture is stored under the shop's own id, which the signed-in user's record
    // gives.
    const auto tenant = api("GET", "/auth/me")["tenant_id"].get<std::int64_t>();
    const std::string logo = mwtest::readFile(std::string(MIRROWEN_SOURCE_DIR) + "/assets/branding/logo.png");
    // The picture travels inside JSON, which cannot carry raw bytes, so it is sent as base64.
    api("PUT", "/media/shop/" + std::to_string(tenant),
        {{"mime", "image/png"}, {"data", QByteArray::fromStdString(logo).toBase64().toStdString()}});

    // The PDF helpers read from a path, so each document is written to a file first. Without the
    // variable that file goes away with the temporary folder.
    const auto saved = [&](const DocsRun& run, const std::string& name) {
        // MIRROWEN_KEEP_PDF names a folder where a person can look at them afterwards.
        const QString kept = qEnvironmentVariable("MIRROWEN_KEEP_PDF");
        const std::filesystem::path path =
            kept.isEmpty() ? dir / name : std::filesystem::path(kept.toStdString()) / name;
        mwtest::writeFile(path, run.out);
        return QString::fromStdString(path.string());
    };
    const DocsRun invoice = docs({folder(), token, "invoice-pdf", saleId});
    ASSERT_EQ(invoice.exitCode, 0) << invoice.err;
    const QString invoicePdf = saved(invoice, "invoice.pdf");
    EXPECT_EQ(mwtest::pdfPageCount(invoicePdf), 1);
    // simplified() turns each run of spaces and line breaks into one space, so a name and a
    // quantity that stand in separate columns can be looked for as one phrase.
    const QString invoiceText = mwtest::pdfText(invoicePdf).simplified();
    for (const char* expected : {"Corner Shop", "INVOICE", "Espresso beans 2", "For: Walk-in customer",
                                 "Served by: Olive Owner", "Total", "Paid by", "Cash:"})
        EXPECT_TRUE(invoiceText.contains(expected)) << expected << "\n" << invoiceText.toStdString();
    // The shop's picture stands in the top-left corner, left of the shop's name.
    const auto words = mwtest::pdfWords(invoicePdf);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front().text, "Corner");
    // Positions are in points from the left edge. A name starting beyond 76 leaves room for the
    // picture beside it.
    EXPECT_GT(words.front().xMin, 36 + 40);

    const DocsRun receipt = docs({folder(), token, "receipt-pdf", saleId});
    ASSERT_EQ(receipt.exitCode, 0) << receipt.err;
    const QString receiptPdf = saved(receipt, "receipt.pdf");
    // The page is as wide as 80 mm paper: 80 / 25.4 * 72 is 226.77 points. No width was asked for,
    // so this is the default.
    EXPECT_NEAR(mwtest::pdfPageSize(receiptPdf).width(), 226.77, 1);
    EXPECT_TRUE(mwtest::pdfText(receiptPdf).contains("Espresso beans"));

    // The discount row is the sale's discount: a line's own discount is taken off its line only.
    const std::string cart = Json{
        {"lines", Json::array({{{"product_variant_id", variant}, {"quantity", 3}},
                               {{"product_variant_id", variant}, {"quantity", 1}, {"discount_amount", 5}}})},
        {"discount_total", 2.5}}.dump();
    const DocsRun quotation = docs({folder(), token, "quotation-pdf"}, cart);
    ASSERT_EQ(quotation.exitCode, 0) << quotation.err;
    const QString quotationText = mwtest::pdfText(saved(quotation, "quotation.pdf")).simplified();
    for (const char* expected :
         {"QUOTATION", "Valid until", "Espresso beans 3 $12.50 $37.50", "Espresso beans 1 $12.50 $7.50",
          "Discount -$2.50", "Total $42.50", "Served by: Olive Owner"})
        EXPECT_TRUE(quotationText.contains(expected)) << expected << "\n" << quotationText.toStdString();
    // A quotation records no payment, so the invoice's payment section must not appear.
    EXPECT_FALSE(quotationText.contains("Paid by"));

    // Two kinds of refusal: here "lines" is not a list, so the cart cannot be read; in the next
    // case the shape is right but there is nothing to quote. Both end in 1, as the command line is
    // correct.
    const DocsRun notACart = docs({folder(), token, "quotation-pdf"}, R"({"lines": 3})");
    EXPECT_EQ(notACart.exitCode, 1);
    EXPECT_NE(notACart.err.find("The cart must be"), std::string::npos);
    const DocsRun refused = docs({folder(), token, "quotation-pdf"}, R"({"lines": []})");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err, "");
}

TEST_F(MirrowenDocs, LabelSheetOfCatalogueVariantsScansBackAndRefusesWhatItCannotPrint) {
    // Two products through the API: one with an EAN-13 barcode, one known by its SKU only.
    std::string lines;
    // Both products and the request that lists them go through one run, with the list last so that
    // it includes both.
    for (const Json& body :
         {Json{{"name", "Green Tea"}, {"barcode", "4006381333931"}, {"cost_price", 1}, {"sale_price", 2.5}},
          Json{{"name", "Loose Sugar"}, {"sku", "SUGAR-1KG"}, {"cost_price", 1}, {"sale_price", 3}}})
        lines +=
            Json{{"method", "POST"}, {"path", "/products"}, {"token", token}, {"body", body}}.dump() + "\n";
    lines += Json{{"method", "GET"}, {"path", "/products"}, {"token", token}}.dump() + "\n";
    mwtest::writeFile(dir / "catalogue.jsonl", lines);
    const std::string cmd =
        command({env(), quoted(MIRROWEN_API_BIN), quoted(folder()), "<",
                 quoted((dir / "catalogue.jsonl").string()), ">", quoted((dir / "catalogue.out").string())});
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string replies = mwtest::readFile(dir / "catalogue.out");
    // Takes the last reply out of the output. The text ends in a line break, so the search starts
    // one character before it and finds the break that precedes the last line. In "a\nb\nc\n", of
    // 6 characters, it starts at 4, finds the break at 3 and leaves "c\n".
    const Json products =
        Json::parse(replies.substr(replies.rfind("\n", replies.size() - 2) + 1))["body"]["data"];
    ASSERT_EQ(products.size(), 2u) << replies;
    // Relies on the list giving the tea first, which holds for the order of creation as well as
    // for the order of names.
    const std::string tea = std::to_string(products[0]["variants"][0]["id"].get<std::int64_t>());
    const std::string sugar = std::to_string(products[1]["variants"][0]["id"].get<std::int64_t>());

    // Each item is a variant's id and the number of copies, so this asks for two tea labels and
    // one for sugar.
    const DocsRun sheet = docs({folder(), token, "labels-pdf", "3", tea + ":2", sugar + ":1"});
    ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
    ASSERT_EQ(sheet.out.substr(0, 5), "%PDF-");
    const std::string pdf = (dir / "labels.pdf").string();
    mwtest::writeFile(dir / "labels.pdf", sheet.out);
    // The sheet is turned into a picture so that a real barcode reader can try it. With
    // -singlefile the output is called labels.png, without a page number, which is the name the
    // scan below opens.
    ASSERT_EQ(std::system(command({"pdftoppm -r 200 -png -singlefile", quoted(pdf),
                                   quoted((dir / "labels").string())})
                              .c_str()),
              0);
    // zbarimg names each different symbol once; the code under the bars counts the copies.
    mwtest::writeFile(dir / "scan.sh", "zbarimg -q --nodbus '" + (dir / "labels.png").string() +
                                           "' | sort > '" + (dir / "codes.txt").string() + "'");
    // The exit status is not looked at; the contents of the file the script writes are the check.
    std::system(command({"sh", quoted((dir / "scan.sh").string())}).c_str());
    // The 13-digit barcode is drawn as EAN-13, while the product without one falls back to its SKU
    // in CODE-128. Sorting puts the two in a fixed order.
    EXPECT_EQ(mwtest::readFile(dir / "codes.txt"), "CODE-128:SUGAR-1KG\nEAN-13:4006381333931\n");
    mwtest::writeFile(dir / "text.sh", "pdftotext '" + pdf + "' '" + (dir / "labels.txt").string() + "'");
    std::system(command({"sh", quoted((dir / "text.sh").string())}).c_str());
    const std::string text = mwtest::readFile(dir / "labels.txt");
    EXPECT_NE(text.find("Green Tea"), std::string::npos) << text;
    EXPECT_NE(text.find("Loose Sugar"), std::string::npos) << text;
    // The second search begins one past the first find, so it succeeds only if the code is printed
    // twice. If the code is not there at all, npos + 1 wraps to 0 and the search still finds
    // nothing.
    EXPECT_NE(text.find("4006381333931", text.find("4006381333931") + 1), std::string::npos) << text;

    const DocsRun unknown = docs({folder(), token, "labels-pdf", "3", "999999:1"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("The shop has no product variant 999999.\n"), std::string::npos)
        << unknown.err;
    EXPECT_EQ(unknown.out, "");
    // No item at all, a sheet choice that is not offered, a missing count, counts of zero and
    // below, an id that is not a number, and a count of 10001. These are errors of the command
    // line and end in 2, while the well-formed but unknown variant above ends in 1.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"labels-pdf", "3"},
                                               {"labels-pdf", "5", tea + ":1"},
                                               {"labels-pdf", "3", tea},
                                               {"labels-pdf", "3", tea + ":0"},
                                               {"labels-pdf", "3", tea + ":-2"},
                                               {"labels-pdf", "3", "x:1"},
                                               {"labels-pdf", "3", tea + ":10001"}}) {
        std::vector<std::string> all{folder(), token};
        all.insert(all.end(), args.begin(), args.end());
        const DocsRun r = docs(all);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_NE(r.err.find("usage: mirrowen-docs"), std::string::npos) << args.back();
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(MirrowenDocs, ReceiptJobOfAStoredSaleAsTextOrAsAPicture) {
    // The shift has to be open before sellOne, which pays in cash.
    api("POST", "/shifts/open", {{"opening_float", 0}});
    const std::string english = sellOne("Green tea");
    // With "auto" the tool chooses for itself, and an English receipt goes out as text.
    const DocsRun text = docs({folder(), token, "receipt-job", english, "80", "auto"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const auto asText = mwtest::decodeEscPos(QByteArray::fromStdString(text.out));
    ASSERT_TRUE(asText.ok()) << asText.error.toStdString();
    EXPECT_TRUE(asText.pictures.empty());
    // This matches a whole printed line, not a part of one.
    EXPECT_TRUE(asText.lines.contains("Corner Shop"));
    EXPECT_TRUE(asText.lines.contains("Green tea"));

    const DocsRun drawn = docs({folder(), token, "receipt-job", english, "58", "graphic"});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    const auto asPicture = mwtest::decodeEscPos(QByteArray::fromStdString(drawn.out));
    ASSERT_TRUE(asPicture.ok()) << asPicture.error.toStdString();
    ASSERT_EQ(asPicture.pictures.size(), 1u);
    // The picture spans the 384 dots of 58 mm paper.
    EXPECT_EQ(asPicture.pictures[0].width(), 384);
    EXPECT_GT(asPicture.pictures[0].height(), 300);  // the whole receipt, not an empty strip
    // The width of a raster command counts bytes of 8 dots: 48 * 8 = 384. The first strip is 128
    // rows high, so a picture of more than 300 rows was sent in several strips, which the decoder
    // has joined into one.
    EXPECT_EQ(asPicture.only("raster")[0], "raster 48x128");
    EXPECT_EQ(asPicture.commands.back(), "cut");

    // An Urdu shop prints its receipt as a picture even on a printer set to text.
    api("PUT", "/shop-profile/language", {{"language", "ur"}});
    const std::string urdu = sellOne("چائے");
    const DocsRun rtl = docs({folder(), token, "receipt-job", urdu, "80", "text"});
    ASSERT_EQ(rtl.exitCode, 0) << rtl.err;
    const auto rtlJob = mwtest::decodeEscPos(QByteArray::fromStdString(rtl.out));
    ASSERT_TRUE(rtlJob.ok()) << rtlJob.error.toStdString();
    ASSERT_EQ(rtlJob.pictures.size(), 1u);
    EXPECT_EQ(rtlJob.pictures[0].width(), 576);
    // The receipt is wholly in the picture; no text was sent beside it.
    EXPECT_TRUE(rtlJob.lines.join("").isEmpty());
    rtlJob.savePictures(QStringLiteral(MIRROWEN_DECODED_DIR "/docs-urdu"));
}

namespace {

// What a person sees of a PDF: each word with its place on the page, to the point.
std::vector<std::string> pdfLayout(const QString& path) {
    std::vector<std::string> layout;
    for (const mwtest::PdfWord& w : mwtest::pdfWords(path))
        layout.push_back(QString("%1 %2 %3,%4")
                             .arg(w.page)
                             .arg(w.text)
                             .arg(qRound(w.xMin))
                             .arg(qRound(w.yMin))
                             .toStdString());
    return layout;
}

// The pointer leads into the caller's list and is good only while that list lives, so callers keep
// the words in a named variable. The result is null when the word does not occur.
const mwtest::PdfWord* firstWord(const std::vector<mwtest::PdfWord>& words, const QString& text) {
    for (const mwtest::PdfWord& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

}  // namespace

// The tool's documents beside those the program's own document functions make of the same
// sale, cart and table in this process, in the shop's language and money format: the receipt
// dialog's invoice, the sell screen's quotation, a screen's PDF export and the print flow's job.
TEST_F(MirrowenDocs, DocumentsAreTheProgramsForAnEnglishAndAnUrduShop) {
    // The other tests leave the drawing to the tools; this one also makes the documents in its own
    // process and so sets up the Qt application first.
    mwtest::guiApp();
    api("POST", "/shifts/open", {{"opening_float", 0}});
    const std::string saleId = sellOne("Green tea");
    const std::string variant =
        std::to_string(api("GET", "/products")["data"][0]["variants"][0]["id"].get<std::int64_t>());
    const auto tenant = api("GET", "/auth/me")["tenant_id"].get<std::int64_t>();
    const QByteArray logo = QByteArray::fromStdString(
        mwtest::readFile(std::string(MIRROWEN_SOURCE_DIR) + "/assets/branding/logo.png"));
    // The tool reads the picture from the shop, while the functions below are handed the same
    // bytes directly.
    api("PUT", "/media/shop/" + std::to_string(tenant),
        {{"mime", "image/png"}, {"data", logo.toBase64().toStdString()}});
    // The program takes the shop's language and money format at sign-in.
    const auto signIn = [&] {
        const Json profile = api("GET", "/shop-profile")["data"];
        mw::MoneyFormat::setCurrent(mw::moneyFormatFromProfile(profile));
        mw::applyUiLanguage(QString::fromStdString(profile["language"].get<std::string>()));
    };
    // The destructor also runs when a fatal check leaves the test early, so later tests in the
    // same process still start in English with the default money format.
    struct Restore {
        ~Restore() {
            mw::applyUiLanguage("en");
            mw::MoneyFormat::setCurrent(mw::MoneyFormat{});
        }
    } restore;
    const auto pdf = [this](const std::string& bytes, const std::string& name) {
        mwtest::writeFile(dir / name, bytes);
        return QString::fromStdString((dir / name).string());
    };

    // The print flow's receipt job, on a text printer: the logo drawn above the text lines.
    signIn();
    // Read once and used twice: for the job here and for the invoice after the language change.
    const Json receipt = api("GET", "/sales/" + saleId + "/receipt")["data"];
    mw::PrinterSettings settings = mw::printerSettingsFrom(api("GET", "/app-settings")["data"]);
    // Set to what the tool is told on its command line, whatever the shop has stored.
    settings.paper = 80;
    settings.mode = "text";
    const DocsRun job = docs({folder(), token, "receipt-job", saleId, "80", "text"});
    ASSERT_EQ(job.exitCode, 0) << job.err;
    const auto printed = mwtest::decodeEscPos(QByteArray::fromStdString(job.out));
    ASSERT_TRUE(printed.ok()) << printed.error.toStdString();
    EXPECT_EQ(printed.pictures.size(), 1u);
    EXPECT_TRUE(printed.lines.contains("Green tea"));
    // The job is compared byte for byte. Wrapping the comparison in EXPECT_TRUE keeps a failure
    // from printing the raw bytes.
    EXPECT_TRUE(QByteArray::fromStdString(job.out) == mw::receiptJob(receipt, settings, logo));

    api("PUT", "/shop-profile/language", {{"language", "ur"}});
    signIn();
    const DocsRun invoice = docs({folder(), token, "invoice-pdf", saleId});
    ASSERT_EQ(invoice.exitCode, 0) << invoice.err;
    const QString toolInvoice = pdf(invoice.out, "tool-invoice.pdf");
    // PDF files can differ in details such as their creation time, so the words and their places
    // are compared and not the bytes.
    EXPECT_EQ(pdfLayout(toolInvoice),
              pdfLayout(pdf(mw::invoiceDocument(receipt, logo).toStdString(), "invoice.pdf")));
    // Right to left: the shop's name heads the page at the right, beside the logo.
    const auto invoiceWords = mwtest::pdfWords(toolInvoice);
    const auto* shopName = firstWord(invoiceWords, "Corner");
    ASSERT_NE(shopName, nullptr);
    // The page is 595 points wide, so the name must begin in its right half.
    EXPECT_GT(shopName->xMin, 595.0 / 2);

    // The till's quotation of the cart: its lines, and the totals the sell screen shows.
    const Json cart{
        {"lines",
         Json::array(
             {{{"product_variant_id", std::stoll(variant)}, {"quantity", 3}, {"discount_amount", 1}}})},
        {"discount_total", 2}};
    // The preview gets the same cart marked as paid in cash. The tool is later given the cart
    // without that mark.
    Json body = cart;
    body["cash"] = true;
    const Json preview = api("POST", "/sales/preview", body)["data"];
    const QDateTime now = QDateTime::currentDateTime();
    // The subtotal, promotions, service charge, tax and total come from the preview; only the
    // discount of 2 is written out, and it must match the cart's discount_total.
    const Json quotation = mw::quotationMap(
        "Corner Shop", "Olive Owner", nullptr, Json::array({mw::quotationLine("Green tea", 3, 2.5, 1, {})}),
        mw::QuotationFigures{preview["subtotal"].get<double>(), 2, preview["promotions"].get<double>(),
                             preview["service_charge"].get<double>(), preview["tax"].get<double>(),
                             preview["total"].get<double>()},
        now);
    // This variable hides the helper function of the same name for the rest of the test. docs()
    // still reaches the helper, as it is a separate scope.
    const DocsRun quoted = docs({folder(), token, "quotation-pdf"}, cart.dump());
    ASSERT_EQ(quoted.exitCode, 0) << quoted.err;
    const QString toolQuotation = pdf(quoted.out, "tool-quotation.pdf");
    EXPECT_EQ(pdfLayout(toolQuotation),
              pdfLayout(pdf(mw::quotationDocument(quotation, logo, now).toStdString(), "quotation.pdf")));
    const QString quotationText = mwtest::pdfText(toolQuotation);
    EXPECT_TRUE(quotationText.contains("-$2.00")) << quotationText.toStdString();
    // 3.00 would be the line's 1 added to the cart's 2, which would count the line's discount
    // twice.
    EXPECT_FALSE(quotationText.contains("$3.00")) << quotationText.toStdString();

    // A screen's table exported as PDF: its first column at the right.
    const Json table{{"columns", Json::array({"Name", "Qty"})},
                     {"rows", Json::array({Json::array({"Green tea", 3}), Json::array({"چائے", 2.5})})}};
    const DocsRun exported = docs({folder(), token, "export", "pdf", "Stock"}, table.dump());
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const QString toolTable = pdf(exported.out, "tool-table.pdf");
    const mw::ExportRows rows{{"Green tea", 3}, {"چائے", 2.5}};
    EXPECT_EQ(
        pdfLayout(toolTable),
        pdfLayout(pdf(mw::tableDocument("pdf", {"Name", "Qty"}, rows, "Stock").toStdString(), "table.pdf")));
    const auto tableWords = mwtest::pdfWords(toolTable);
    const auto* name = firstWord(tableWords, "Name");
    const auto* qty = firstWord(tableWords, "Qty");
    // Either word may be missing, in which case its pointer is null; the check stops the test
    // before they are used.
    ASSERT_TRUE(name && qty);
    // In a right-to-left table the first column stands furthest right, so Name begins beyond Qty.
    EXPECT_GT(name->xMin, qty->xMin);
}

}  // namespace
