// The developer's document tool end to end: a shop set up through mirrowen-api, documents
// fetched with a token, refusals on standard error.
#include "core/db/Json.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

using mw::Json;

namespace {

struct DocsRun {
    int exitCode = -1;
    std::string out, err;
};

std::string quoted(const std::string& s) { return std::string("'").append(s).append("'"); }

// One shell command from its pieces, each quoted.
std::string command(std::initializer_list<std::string> words) {
    std::string cmd;
    for (const auto& w : words)
        cmd.append(cmd.empty() ? "" : " ").append(w);
    return cmd;
}

class MirrowenDocs : public ::testing::Test {
protected:
    void SetUp() override {
        const Json setup{{"method", "POST"},
                         {"path", "/setup"},
                         {"body", {{"shop_name", "Corner Shop"}, {"admin_name", "Olive Owner"},
                                   {"admin_username", "owner"}, {"admin_password", "secret1"}}}};
        mwtest::writeFile(dir / "in.jsonl", setup.dump() + "\n");
        const std::string cmd = command({env(), quoted(MIRROWEN_API_BIN), quoted(folder()), "<",
                                         quoted((dir / "in.jsonl").string()), ">",
                                         quoted((dir / "out.jsonl").string())});
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        token = Json::parse(mwtest::readFile(dir / "out.jsonl"))["body"]["token"].get<std::string>();
    }

    std::string env() const { return std::string("XDG_CONFIG_HOME=").append(quoted((dir / "config").string())); }
    std::string folder() const { return (dir / "shop-data").string(); }

    // `input`, when given, is the tool's standard input.
    DocsRun docs(const std::vector<std::string>& args, const std::string& input = {}) {
        std::string cmd = command({env(), quoted(MIRROWEN_DOCS_BIN)});
        for (const auto& a : args)
            cmd.append(" ").append(quoted(a));
        if (!input.empty()) {
            mwtest::writeFile(dir / "docs.in", input);
            cmd.append(" < ").append(quoted((dir / "docs.in").string()));
        }
        cmd.append(" > ").append(quoted((dir / "docs.out").string()));
        cmd.append(" 2> ").append(quoted((dir / "docs.err").string()));
        DocsRun r;
        const int status = std::system(cmd.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = mwtest::readFile(dir / "docs.out");
        r.err = mwtest::readFile(dir / "docs.err");
        return r;
    }

    mwtest::TempDir dir;
    std::string token;
};

}  // namespace

TEST_F(MirrowenDocs, RefusalsGoToStandardErrorWithExitCodeOne) {
    const DocsRun badToken = docs({folder(), "not-a-token", "receipt-text", "1"});
    EXPECT_EQ(badToken.exitCode, 1);
    EXPECT_EQ(badToken.err, "Unauthenticated.\n");
    EXPECT_EQ(badToken.out, "");

    const DocsRun missing = docs({folder(), token, "receipt-job", "999999"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(missing.err.empty());
    EXPECT_EQ(missing.out, "");
}

TEST_F(MirrowenDocs, WrongCommandLinesShowTheUsage) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{folder(), token},
                                               {folder(), token, "invoice-pdf", "1"},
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
    const std::string table = R"({"columns": ["Name", "Qty"], "rows": [["Tea, \"green\"", 3], ["چائے", 2.5], [null, ""]]})";
    const DocsRun csv = docs({folder(), token, "export", "csv", "Stock"}, table);
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out, "\xEF\xBB\xBFName,Qty\n\"Tea, \"\"green\"\"\",3\n\xda\x86\xd8\xa7\xd8\xa6\xdb\x92,2.5\n,\n");
    const DocsRun xlsx = docs({folder(), token, "export", "xlsx", "Stock"}, table);
    ASSERT_EQ(xlsx.exitCode, 0) << xlsx.err;
    EXPECT_EQ(xlsx.out.substr(0, 2), "PK");
    const DocsRun pdf = docs({folder(), token, "export", "pdf", "Stock"}, table);
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
    EXPECT_EQ(pdf.out.substr(0, 5), "%PDF-");

    const DocsRun wrongShape = docs({folder(), token, "export", "csv", "Stock"}, R"({"columns": "Name"})");
    EXPECT_EQ(wrongShape.exitCode, 1);
    EXPECT_NE(wrongShape.err.find("The table must be"), std::string::npos);
    EXPECT_EQ(wrongShape.out, "");
    EXPECT_EQ(docs({folder(), token, "export", "docx", "Stock"}, table).exitCode, 2);
}

TEST_F(MirrowenDocs, PictureIsReencodedOrRefusedWithTheFieldsMessage) {
    const DocsRun logo = docs({folder(), token, "picture", std::string(MIRROWEN_SOURCE_DIR) + "/assets/branding/logo.png"});
    ASSERT_EQ(logo.exitCode, 0) << logo.err;
    EXPECT_EQ(logo.out.substr(1, 3), "PNG");

    mwtest::writeFile(dir / "notes.txt", "not a picture");
    const DocsRun text = docs({folder(), token, "picture", (dir / "notes.txt").string()});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_NE(text.err.find("That file is not a picture the app can read."), std::string::npos);
    EXPECT_EQ(text.out, "");
}
