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

    DocsRun docs(const std::vector<std::string>& args) {
        std::string cmd = command({env(), quoted(MIRROWEN_DOCS_BIN)});
        for (const auto& a : args)
            cmd.append(" ").append(quoted(a));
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
