// mirrowen-docs DATA_FOLDER TOKEN WHAT ARGS...: writes one document of a data folder to standard
// output, fetched through the API signed in with the token. A developer's tool for end-to-end
// tests of the documents and printer jobs.
#include "core/api/ApiError.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "output/printer/PrinterSettings.h"
#include "output/printing/ReceiptPrinting.h"
#include "output/receipt/ReceiptText.h"
#include "tools/DocsExports.h"
#include "tools/DocsInvoices.h"
#include "tools/DocsLabels.h"
#include "tools/ToolShop.h"

#include <QDir>
#include <QGuiApplication>

#include <clocale>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A wrong command line; main prints the usage.
using UsageError = mw::DocsUsageError;

using Args = std::vector<std::string>;

std::int64_t saleIdOf(const Args& args) {
    if (args.empty())
        throw UsageError("a sale id is needed");
    std::size_t used = 0;
    std::int64_t id = 0;
    try {
        id = std::stoll(args[0], &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoll stops at the first character it cannot use, so used must reach the end: "12abc" gives
    // 12 with used 2 of 5 and is refused. An empty or overflowing text throws and leaves id at 0,
    // which the second test refuses.
    if (used != args[0].size() || id <= 0)
        throw UsageError("the sale id must be a whole number above 0");
    return id;
}

// The money format and language of the shop, as the program takes them after sign-in.
void applyShopProfile(mw::ApiDispatcher& api) {
    // The format and the language are set for the whole process, so this has to run before a
    // document is laid out. A profile without a text language leaves the language as it was.
    const mw::Json profile = api.call("GET", "/shop-profile").value("data", mw::Json());
    mw::MoneyFormat::setCurrent(mw::moneyFormatFromProfile(profile));
    if (profile.is_object() && profile.contains("language") && profile["language"].is_string())
        mw::applyUiLanguage(QString::fromStdString(profile["language"].get<std::string>()));
}

// Applies the shop's profile first, so the commands that get their data here need no call of their
// own for it. A reply without "data" gives null.
mw::Json receiptData(mw::ApiDispatcher& api, std::int64_t saleId) {
    applyShopProfile(api);
    return api.call("GET", "/sales/" + std::to_string(saleId) + "/receipt").value("data", mw::Json());
}

void receiptText(mw::ApiDispatcher& api, const Args& args) {
    const std::int64_t id = saleIdOf(args);
    int columns = 40;
    if (args.size() > 2)
        throw UsageError("receipt-text takes a sale id and a width");
    // The width is checked before any request is made, and only exact texts pass, so stoi cannot
    // fail.
    if (args.size() == 2) {
        if (args[1] != "32" && args[1] != "40" && args[1] != "48")
            throw UsageError("the width is 32, 40 or 48 columns");
        columns = std::stoi(args[1]);
    }
    for (const QString& line : mw::receiptTextLines(receiptData(api, id), columns))
        std::cout << line.toStdString() << "\n";
}

void receiptJob(mw::ApiDispatcher& api, const Args& args) {
    const std::int64_t id = saleIdOf(args);
    // The shop's stored printer settings are the starting point, and the arguments override them
    // for this run only. Paper and mode may come in either order, and a repeated kind takes the
    // last one: "58 80" prints for 80.
    mw::PrinterSettings settings =
        mw::printerSettingsFrom(api.call("GET", "/app-settings").value("data", mw::Json()));
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "58" || args[i] == "80")
            settings.paper = std::stoi(args[i]);
        else if (args[i] == "auto" || args[i] == "text" || args[i] == "graphic")
            settings.mode = QString::fromStdString(args[i]);
        else
            throw UsageError("receipt-job takes a paper width (58 or 80) and a mode (auto, text or graphic)");
    }
    // Both the receipt and the logo are fetched before the job is built, so the shop's money
    // format and language are already in force when it is.
    const QByteArray job = mw::receiptJob(receiptData(api, id), settings, mw::signedInShopLogo(api));
    std::cout.write(job.constData(), job.size());
}

// Written by length, since a document may hold zero bytes, and with nothing added after it.
void writeBytes(const QByteArray& bytes) {
    std::cout.write(bytes.constData(), bytes.size());
}

void exportTableDocument(mw::ApiDispatcher& api, const Args& args) {
    applyShopProfile(api);
    writeBytes(mw::exportDocument(args, std::cin));
}

// Needs nothing from the API, but has the same parameters as the others to fit the table of
// documents.
void pictureFile(mw::ApiDispatcher&, const Args& args) {
    writeBytes(mw::pictureDocument(args));
}

void invoicePdf(mw::ApiDispatcher& api, const Args& args) {
    if (args.size() != 1)
        throw UsageError("invoice-pdf takes a sale id");
    // The id is checked before receiptData starts, so a wrong one costs no request.
    const mw::Json data = receiptData(api, saleIdOf(args));
    writeBytes(mw::invoicePdfDocument(api, data));
}

void receiptPdf(mw::ApiDispatcher& api, const Args& args) {
    if (args.size() != 1)
        throw UsageError("receipt-pdf takes a sale id");
    const mw::Json data = receiptData(api, saleIdOf(args));
    writeBytes(mw::receiptPdfDocument(api, data));
}

void quotationPdf(mw::ApiDispatcher& api, const Args& args) {
    if (!args.empty())
        throw UsageError("quotation-pdf reads its cart from standard input");
    applyShopProfile(api);
    writeBytes(mw::quotationPdfDocument(api, std::cin));
}

void labelsPdf(mw::ApiDispatcher& api, const Args& args) {
    applyShopProfile(api);
    writeBytes(mw::labelsDocument(api, args));
}

// The one list of document names: main both checks WHAT against it and runs the function from it.
// A new entry also needs its line in usage(), and a place in main's painting test if it draws and
// its name does not end in "-pdf".
const std::map<std::string, std::function<void(mw::ApiDispatcher&, const Args&)>>& documents() {
    static const std::map<std::string, std::function<void(mw::ApiDispatcher&, const Args&)>> table = {
        {"receipt-text", receiptText}, {"receipt-job", receiptJob}, {"export", exportTableDocument},
        {"picture", pictureFile},      {"invoice-pdf", invoicePdf}, {"quotation-pdf", quotationPdf},
        {"receipt-pdf", receiptPdf},   {"labels-pdf", labelsPdf},
    };
    return table;
}

void usage() {
    std::cerr
        << "usage: mirrowen-docs DATA_FOLDER TOKEN WHAT ARGS...\n"
           "  receipt-text SALE_ID [32|40|48]                the receipt as text (40 columns unless told)\n"
           "  receipt-job SALE_ID [58|80] [auto|text|graphic]  the receipt printer's bytes\n"
           "  export csv|xlsx|pdf TITLE                      a table read as JSON on standard input\n"
           "                                                 ({\"columns\": [...], \"rows\": [[...], ...]})\n"
           "  picture FILE                                   the picture as the picture field keeps it\n"
           "  invoice-pdf SALE_ID                            the sale's A4 invoice\n"
           "  quotation-pdf                                  the A4 quotation of a cart read as JSON on "
           "standard\n"
           "                                                 input ({\"lines\": [{\"product_variant_id\": "
           "1,\n"
           "                                                 \"quantity\": 2}], \"discount_total\": 0})\n"
           "  receipt-pdf SALE_ID                            the sale's receipt as an 80 mm PDF roll\n"
           "  labels-pdf 2|3|4 VARIANT_ID:COUNT...           an A4 sheet of barcode labels\n";
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[3] exists when it is looked up. Both checks come before
    // anything is opened.
    if (argc < 4 || !documents().count(argv[3])) {
        usage();
        return 2;
    }
    // A mistyped folder is a wrong call: opening it would make a new empty shop there.
    if (!mw::ToolShop::holdsShop(argv[1]))
        return 2;
    // Only what follows WHAT: for "DATA_FOLDER TOKEN receipt-pdf 12" the function gets just "12".
    const Args args(argv + 4, argv + argc);
    // Exports, pictures, PDFs and receipts drawn for the printer use Qt's fonts and images: they need
    // the program's assets and a painting platform, never a window system.
    std::unique_ptr<QGuiApplication> painting;
    const std::string what = argv[3];
    // receipt-text is left out, as it writes plain lines and needs no painting. The "-pdf" ending
    // covers the invoice, quotation, receipt and label documents.
    if (what == "export" || what == "picture" || what == "receipt-job" || what.ends_with("-pdf")) {
        // Qt reads the platform while the application object is constructed, so it must be set
        // before that. A value already in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        painting = std::make_unique<QGuiApplication>(argc, argv);
        // Qt has taken the machine's locale; numbers are read and written the same everywhere.
        std::setlocale(LC_NUMERIC, "C");
        // Comes after the application object, which applicationDirPath needs. A tool in
        // /opt/x/tools looks in /opt/x/app/assets unless the environment names another folder.
        if (qEnvironmentVariableIsEmpty("MIRROWEN_ASSETS_DIR"))
            qputenv(
                "MIRROWEN_ASSETS_DIR",
                QDir(QCoreApplication::applicationDirPath() + "/../app/assets").absolutePath().toLocal8Bit());
    }
    // Declared after the painting object, so the shop is closed first when main returns.
    const std::unique_ptr<mw::ToolShop> shop = mw::ToolShop::open(argv[1]);
    if (!shop)
        return 1;
    mw::ApiDispatcher& api = shop->api();
    // Set before the document function runs, so each of its API calls is signed in.
    api.token = std::string(argv[2]);
    try {
        documents().at(argv[3])(api, args);
    } catch (const UsageError& e) {
        // Only a wrong call prints the usage and gives 2; a refusal by the backend or another
        // failure gives 1 with its message alone.
        std::cerr << "mirrowen-docs: " << e.what() << "\n";
        usage();
        return 2;
    } catch (const mw::ApiError& e) {
        std::cerr << e.message << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    // Flushed before the stream is tested, so output still in the buffer that cannot be written,
    // as on a full disk, gives 1 instead of passing for success.
    std::cout.flush();
    return std::cout ? 0 : 1;
}
