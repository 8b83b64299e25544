// The developer's API tool end to end: a fresh data folder, JSON lines in and out.
#include "core/db/DataFolderLock.h"
#include "core/values/Json.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

using mw::Json;

namespace {

// Runs the tool over the given input lines and returns its output lines decoded.
std::vector<Json> runTool(const mwtest::TempDir& dir, const std::vector<std::string>& lines) {
    // The input and output files are written afresh on each call, while "config" and "shop-data"
    // stay in place, so a second call with the same folder meets the shop that the first one left.
    const auto in = dir / "in.jsonl";
    const auto out = dir / "out.jsonl";
    {
        // The inner block closes the stream before the shell starts, so the lines are on disk when
        // the tool reads them.
        std::ofstream f(in);
        for (const auto& l : lines)
            f << l << "\n";
    }
    // Pointing XDG_CONFIG_HOME into the temporary folder keeps the tool away from the real user's
    // settings. The paths stand in single quotes, so they may hold spaces but not a single quote.
    const std::string cmd = std::string("XDG_CONFIG_HOME='") + (dir / "config").string() + "' '" +
                            MIRROWEN_API_BIN + "' '" + (dir / "shop-data").string() + "' < '" + in.string() +
                            "' > '" + out.string() + "' 2> '" + (dir / "err.txt").string() + "'";
    // A refused request still leaves the exit code at 0; its reply carries the refusal. EXPECT is
    // used because ASSERT cannot return from a function that gives back a value.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << mwtest::readFile(dir / "err.txt");
    std::vector<Json> replies;
    std::ifstream f(out);
    std::string line;
    // The tool answers with one JSON value per line. A line that is not JSON makes the parse
    // throw, which fails the calling test.
    while (std::getline(f, line))
        replies.push_back(Json::parse(line));
    return replies;
}

}  // namespace

// The order of the requests matters. Health is asked before any setup, so it reports that one is
// needed; the empty setup is refused and changes nothing, so the full one after it still succeeds;
// the wrong password is then tried against an account that exists.
TEST(MirrowenApi, FreshFolderSetupSignInAndRefusals) {
    mwtest::TempDir dir;
    Json setup{{"method", "POST"},
               {"path", "/setup"},
               {"body",
                {{"shop_name", "Corner"},
                 {"admin_name", "Olive"},
                 {"admin_username", "owner"},
                 {"admin_password", "secret1"}}}};
    auto r = runTool(
        dir, {
                 R"({"method":"GET","path":"/health"})",
                 R"({"method":"POST","path":"/setup","body":{}})",
                 setup.dump(),
                 "not json",
                 "[1,2]",
                 R"({"method":"POST","path":"/auth/login","body":{"username":"owner","password":"nope!!"}})",
                 R"({"method":"GET","path":"/nowhere"})",
                 R"({"method":"GET","path":"/auth/me"})",
             });
    // Lines that could not be read get a reply too, so reply i belongs to line i. The check is
    // fatal because the indexes below would otherwise run past the end.
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[0]["status"], 200);
    EXPECT_EQ(r[0]["body"]["needs_setup"], true);
    EXPECT_EQ(r[1]["status"], 422);
    // The message names the first field and counts the rest: one plus three makes the four fields
    // that the full setup sends.
    EXPECT_EQ(r[1]["body"]["message"], "The shop name field is required. (and 3 more errors)");
    EXPECT_TRUE(r[1]["body"]["errors"].is_object());
    EXPECT_FALSE(r[1]["body"].contains("code"));
    EXPECT_EQ(r[2]["status"], 200);
    const std::string token = r[2]["body"]["token"];
    EXPECT_EQ(r[2]["body"]["user"]["role"], "Owner");
    // The first of these is not JSON at all; the second is valid JSON but a list instead of a
    // request object. Both are answered with 400, and the lines after them are still served.
    EXPECT_EQ(r[3]["status"], 400);
    EXPECT_EQ(r[4]["status"], 400);
    EXPECT_EQ(r[5]["status"], 422);
    EXPECT_EQ(r[5]["body"]["message"], "Invalid username or password.");
    EXPECT_EQ(r[6]["status"], 404);
    EXPECT_EQ(r[6]["body"]["message"], "The route api/nowhere could not be found.");
    // The setup earlier in this run gave out a token, but this line carries none: a sign-in is not
    // remembered from one line to the next.
    EXPECT_EQ(r[7]["status"], 401);
    EXPECT_EQ(r[7]["body"]["message"], "Unauthenticated.");

    // The folder is opened as the program opens it: key file, encrypted database.
    const std::string raw = mwtest::readFile(dir / "shop-data" / "database.sqlite");
    // An unencrypted SQLite file begins with these 15 characters, so their absence shows that the
    // pages are not stored in the clear.
    EXPECT_NE(raw.substr(0, 15), "SQLite format 3");
    EXPECT_EQ(mwtest::readFile(dir / "shop-data" / "db.key").substr(0, 1), "D");

    // A second run over the same folder resumes with the same token.
    auto again = runTool(dir, {Json{{"method", "GET"}, {"path", "/auth/me"}, {"token", token}}.dump(),
                               R"({"method":"GET","path":"/users","token":"1|wrong"})"});
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]["status"], 200);
    EXPECT_EQ(again[0]["body"]["username"], "owner");
    EXPECT_EQ(again[1]["status"], 401);
}

TEST(MirrowenApi, ADeeplyNestedBodyIsRefusedAndTheToolCarriesOn) {
    mwtest::TempDir dir;
    // The brackets balance and the request is otherwise well formed, so depth is the only reason
    // left to refuse it. The health request after it shows that the process survived.
    const int depth = 200000;
    const std::string deep = R"({"method":"POST","path":"/setup","body":{"x":)" + std::string(depth, '[') +
                             std::string(depth, ']') + "}}";
    auto r = runTool(dir, {deep, R"({"method":"GET","path":"/health"})"});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["status"], 400);
    EXPECT_EQ(r[0]["body"]["message"], "The request body is nested too deeply.");
    EXPECT_EQ(r[1]["status"], 200);
}

TEST(MirrowenApi, BodiesPastTheirBoundsAreRefusedAtOnce) {
    mwtest::TempDir dir;
    // Joins n copies of an item with commas between the two ends: repeated("1", 3, "[", "]") gives
    // [1,1,1].
    const auto repeated = [](const std::string& item, int n, const std::string& open,
                             const std::string& close) {
        std::string text = open;
        for (int i = 0; i < n; ++i)
            text += (i ? "," : "") + item;
        return text + close;
    };
    // Members k0 to k49999 without their braces, so the same text can fill the body itself or an
    // object inside it.
    std::string keys;
    for (int i = 0; i < 50'000; ++i)
        keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    const std::string post = R"({"method":"POST","path":"/sales","body":)";
    // Each case passes one bound. In the last, the outer list has exactly 10,000 items, which its
    // own limit still allows, but 10,000 lists of 100 make a million values, above the 200,000 for
    // the whole body.
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {post + "{\"lines\":" + repeated(R"({"product_variant_id":1,"quantity":1})", 100'000, "[", "]") +
             "}}",
         "The lines field must not have more than 10000 items."},
        {post + "{" + keys + "}}", "The request body must not have more than 1000 keys."},
        {post + "{\"x\":{" + keys + "}}}", "The x field must not have more than 1000 keys."},
        {post + "{\"lines\":" + repeated(repeated("1", 100, "[", "]"), 10'000, "[", "]") + "}}",
         "The request body must not hold more than 200000 values."},
    };
    std::vector<std::string> lines;
    for (const auto& c : cases)
        lines.push_back(c.line);
    lines.push_back(R"({"method":"GET","path":"/health"})");
    // The clock starts once the large texts are built, so their making is not counted against the
    // tool.
    const auto started = std::chrono::steady_clock::now();
    const auto r = runTool(dir, lines);
    // The tool's own start included; read in full, the first line alone took minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::seconds(5) * mwtest::kSanitizedSlowdown);
    ASSERT_EQ(r.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(r[i]["status"], 422) << i;
        EXPECT_EQ(r[i]["body"]["message"], cases[i].message) << i;
    }
    EXPECT_EQ(r.back()["status"], 200);
}

TEST(MirrowenApi, RefusesADataFolderThatIsAlreadyOpen) {
    mwtest::TempDir dir;
    runTool(dir, {R"({"method":"GET","path":"/health"})"});
    // A file that the start-up clean-up would delete. Finding it untouched later shows that the
    // refusal came before the folder was changed.
    const auto snapshot = dir / "shop-data" / "tmp" / "snapshot-0123456789ab.tmp";
    std::filesystem::create_directories(snapshot.parent_path());
    std::ofstream(snapshot) << "being written";

    std::string cmd;
    {
        // The lock lasts until the end of this block. The command is declared outside it so that
        // the very same one can be run again once the lock is gone.
        const mw::DataFolderLock held((dir / "shop-data").string());  // the program has it open
        cmd = std::string("XDG_CONFIG_HOME='") + (dir / "config").string() + "' '" + MIRROWEN_API_BIN +
              "' '" + (dir / "shop-data").string() + "' < /dev/null > /dev/null 2> '" +
              (dir / "err.txt").string() + "'";
        // std::system gives back a wait status, not the exit code itself, so the macros have to
        // unpack it.
        const int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc));
        EXPECT_EQ(WEXITSTATUS(rc), 1);
        EXPECT_NE(mwtest::readFile(dir / "err.txt").find("already open in another window"),
                  std::string::npos);
        EXPECT_EQ(mwtest::readFile(snapshot), "being written");  // the start-up clean-up did not run
    }
    // Once the other program is gone the folder opens again.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << mwtest::readFile(dir / "err.txt");
}

TEST(ToolShop, RefusesAnEncryptedDatabaseWhoseKeyFileIsMissing) {
    mwtest::TempDir dir;
    runTool(dir, {R"({"method":"GET","path":"/health"})"});
    const auto data = dir / "shop-data";
    // The bytes are kept for comparison after each tool has run. The test means nothing unless the
    // database is encrypted, hence the fatal check below.
    const std::string database = mwtest::readFile(data / "database.sqlite");
    ASSERT_NE(database.substr(0, 15), "SQLite format 3");
    std::filesystem::remove(data / "db.key");

    // Every tool opens the folder the same way; a new key could never open this database.
    const struct {
        const char* tool;
        const char* args;
    } tools[] = {{MIRROWEN_API_BIN, ""}, {MIRROWEN_DOCS_BIN, " token receipt-text 1"}};
    // The arguments are added unquoted so that the shell splits them into words. "token" is no
    // real token: the folder is refused before it could matter.
    for (const auto& [tool, args] : tools) {
        const std::string cmd = std::string("XDG_CONFIG_HOME='") + (dir / "config").string() + "' '" + tool +
                                "' '" + data.string() + "'" + args + " < /dev/null > /dev/null 2> '" +
                                (dir / "err.txt").string() + "'";
        const int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc)) << tool;
        EXPECT_EQ(WEXITSTATUS(rc), 1) << tool;
        const std::string said = mwtest::readFile(dir / "err.txt");
        EXPECT_NE(
            said.find("db.key is missing, so the shop database beside it cannot be opened. Put back the "
                      "db.key that was made with this database, or restore your latest backup."),
            std::string::npos)
            << tool << ": " << said;
        // Checked after each tool, so a key made by the first cannot hide what the second does.
        EXPECT_FALSE(std::filesystem::exists(data / "db.key")) << tool;
        EXPECT_EQ(mwtest::readFile(data / "database.sqlite"), database) << tool;
    }
}

TEST(ToolShop, ReadingToolsRefuseAFolderThatHoldsNoShopAndWriteNothing) {
    mwtest::TempDir dir;
    const auto missing = dir / "shop-dat";  // a mistyped folder
    const auto empty = dir / "empty";
    std::filesystem::create_directories(empty);
    // Gives the exit code, or -1 when the shell did not end normally. The arguments arrive already
    // quoted.
    const auto run = [&](const std::string& tool, const std::string& args) {
        const std::string cmd = std::string("XDG_CONFIG_HOME='") + (dir / "config").string() + "' '" + tool +
                                "' " + args + " < /dev/null > '" + (dir / "out.txt").string() + "' 2> '" +
                                (dir / "err.txt").string() + "'";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    };
    for (const auto& folder : {missing, empty}) {
        for (const std::string& tool : {std::string(MIRROWEN_SUMS_BIN), std::string(MIRROWEN_DOCS_BIN)}) {
            const std::string args =
                "'" + folder.string() + "'" + (tool == MIRROWEN_DOCS_BIN ? " token receipt-text 1" : "");
            // A folder without a shop ends in 2, unlike the locked folder and the missing key
            // above, which end in 1.
            EXPECT_EQ(run(tool, args), 2) << tool << " " << folder;
            EXPECT_NE(mwtest::readFile(dir / "err.txt").find("holds no shop"), std::string::npos)
                << tool << ": " << mwtest::readFile(dir / "err.txt");
            EXPECT_EQ(mwtest::readFile(dir / "out.txt"), "") << tool;
        }
    }
    // Looking must not create: the mistyped folder is still absent and the empty one still empty
    // after both tools.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(std::filesystem::is_empty(empty));
    EXPECT_FALSE(std::filesystem::exists(dir / "config"));  // no key kept for either

    // A real shop still opens.
    runTool(dir, {R"({"method":"GET","path":"/health"})"});
    EXPECT_EQ(run(MIRROWEN_SUMS_BIN, "'" + (dir / "shop-data").string() + "'"), 0)
        << mwtest::readFile(dir / "err.txt");
}
