// The house's floors: every source file includes only what stands on its own floor or below, so
// the database knows nothing of documents, documents nothing of windows, and windows nothing of
// the database but through the API client.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. The longest matching prefix names a file's floor.
struct Floor {
    const char* prefix;
    int level;
};

const std::vector<Floor>& houseFloors() {
    static const std::vector<Floor> floors{
        {"core/values/", 0},     // numbers, money text, times, JSON
        {"core/memory/", 0},     // the heap settings of the process
        {"core/reference/", 0},  // countries, currencies and their taxes: constant data
        {"core/db/", 1},         // the database, its key, schema and backups
        {"core/api/", 2},        // dispatcher, validation, auth and settings
        {"backend/", 3},         // catalogue and sales controllers, the route table
        {"i18n/", 4},            // translations and the money format, no widgets
        {"output/", 5},          // documents, printers and exports, no windows
        {"tools/", 6},           // developer commands: documents and the API, no windows (a leaf)
        {"app/", 7},             // the frame, the screen kit and what all screens share
        {"documents/", 8},       // the documents' dialogs: receipt, print and share, exports
        {"screens/", 9},         // checkout, back-office, reports, settings
        {"program/", 10},        // the program itself: main and the screens' registrations (a leaf)
    };
    return floors;
}

// Folders that no file outside them includes: the developer commands and the program stand on
// the floors below them, and nothing stands on them.
const std::vector<const char*>& leafFolders() {
    static const std::vector<const char*> leaves{"tools/", "program/"};
    return leaves;
}

// Folders that a folder of the same floor must still never include.
struct Forbidden {
    const char* from;
    const char* to;
};

const std::vector<Forbidden>& forbiddenIncludes() {
    static const std::vector<Forbidden> pairs{
        {"backend/sales/pricing/", "backend/sales/checkout/"},
        {"backend/sales/effects/", "backend/sales/checkout/"},
        {"backend/catalog/", "backend/sales/"},
        {"backend/catalog/", "backend/routes/"},
        {"backend/sales/", "backend/routes/"},
        {"backend/catalog/", "backend/start/"},
        {"backend/sales/", "backend/start/"},
        {"backend/routes/", "backend/start/"},
        {"screens/", "core/db/"},
        {"screens/", "backend/"},
    };
    return pairs;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

int floorOf(const std::string& path) {
    int level = -1;
    std::size_t matched = 0;
    for (const Floor& floor : houseFloors()) {
        const std::size_t length = std::char_traits<char>::length(floor.prefix);
        if (length > matched && startsWith(path, floor.prefix)) {
            matched = length;
            level = floor.level;
        }
    }
    return level;
}

// Every top-level folder that holds the program's code: all but the tests, the benchmarks and
// build or hidden folders, so a new folder is checked (and must be given a floor) from the start.
std::vector<fs::path> codeFolders(const fs::path& root) {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || name == "tests" || name == "bench" || startsWith(name, "build") ||
            startsWith(name, "."))
            continue;
        folders.push_back(entry.path());
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

bool isSource(const fs::directory_entry& entry) {
    const std::string extension = entry.path().extension().string();
    return entry.is_regular_file() && (extension == ".h" || extension == ".cpp");
}

struct Include {
    std::string file;
    int line = 0;
    std::string target;
};

std::vector<Include> projectIncludes(const fs::path& root) {
    static const std::regex includeLine(R"(^\s*#\s*include\s+"([^"]+)\")");
    std::vector<Include> found;
    for (const fs::path& top : codeFolders(root)) {
        for (const auto& entry : fs::recursive_directory_iterator(top)) {
            if (!isSource(entry))
                continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            int number = 0;
            while (std::getline(in, text)) {
                ++number;
                std::smatch match;
                if (std::regex_search(text, match, includeLine))
                    found.push_back({file, number, match[1].str()});
            }
        }
    }
    return found;
}

std::string where(const Include& include) {
    return include.file + ":" + std::to_string(include.line) + " includes " + include.target;
}

TEST(HouseFloorsTest, noIncludePointsUpAFloor) {
    const std::vector<Include> includes = projectIncludes(MIRROWEN_SOURCE_DIR);
    ASSERT_GT(includes.size(), 1000u);
    std::vector<std::string> upward;
    for (const Include& include : includes) {
        const int target = floorOf(include.target);
        if (target < 0)
            continue;  // a generated header or one of the build's own
        if (target > floorOf(include.file))
            upward.push_back(where(include));
        for (const Forbidden& pair : forbiddenIncludes())
            if (startsWith(include.file, pair.from) && startsWith(include.target, pair.to))
                upward.push_back(where(include));
        for (const char* leaf : leafFolders())
            if (startsWith(include.target, leaf) && !startsWith(include.file, leaf))
                upward.push_back(where(include) + " (nothing includes " + leaf + ")");
    }
    EXPECT_TRUE(upward.empty()) << [&] {
        std::string list;
        for (const std::string& line : upward)
            list += "\n  " + line;
        return list;
    }();
}

// A source file in a folder without a floor would be checked against nothing.
TEST(HouseFloorsTest, everyCodeFolderStandsOnAFloor) {
    const fs::path root(MIRROWEN_SOURCE_DIR);
    std::vector<std::string> unplaced;
    for (const fs::path& top : codeFolders(root))
        for (const auto& entry : fs::recursive_directory_iterator(top))
            if (isSource(entry)) {
                const std::string file = fs::relative(entry.path(), root).generic_string();
                if (floorOf(file) < 0)
                    unplaced.push_back(file);
            }
    EXPECT_TRUE(unplaced.empty()) << unplaced.size() << " files on no floor, the first: "
                                  << (unplaced.empty() ? "" : unplaced.front());
}

TEST(HouseFloorsTest, theLowerFloorsUseNoQt) {
    const std::regex qtInclude(R"(^\s*#\s*include\s+<Q)");
    std::vector<std::string> found;
    for (const char* top : {"core", "backend"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(MIRROWEN_SOURCE_DIR) / top)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path());
            std::string text;
            while (std::getline(in, text))
                if (std::regex_search(text, qtInclude))
                    found.push_back(entry.path().generic_string() + ": " + text);
        }
    }
    EXPECT_TRUE(found.empty()) << found.size()
                               << " Qt includes, the first: " << (found.empty() ? "" : found.front());
}

// Functions longer than this anywhere in the house are split into named parts; the scan follows
// scripts/long-functions.py, which lists them.
constexpr int kLongestFunction = 120;

// Comments, strings and character literals as spaces, line breaks kept.
std::string blankedCode(const std::string& text) {
    std::string out = text;
    std::size_t i = 0;
    const auto blankUntil = [&](std::size_t end) {
        for (; i < end && i < out.size(); ++i)
            if (out[i] != '\n')
                out[i] = ' ';
    };
    while (i < out.size()) {
        const char c = text[i];
        if (text.compare(i, 2, "//") == 0) {
            blankUntil(text.find('\n', i));
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            blankUntil(end == std::string::npos ? end : end + 2);
        } else if (c == 'R' && text.compare(i, 2, "R\"") == 0 &&
                   (i == 0 ||
                    !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_'))) {
            const std::size_t open = text.find('(', i + 2);
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = text.find(close, open);
            blankUntil(end == std::string::npos ? end : end + close.size());
        } else if (c == '"' || c == '\'') {
            if (c == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]))) {
                out[i++] = ' ';  // a digit separator
                continue;
            }
            std::size_t j = i + 1;
            while (j < text.size() && text[j] != c && text[j] != '\n')
                j += text[j] == '\\' ? 2 : 1;
            blankUntil(std::min(j + 1, text.size()));
        } else {
            ++i;
        }
    }
    return out;
}

struct LongFunction {
    std::string name;
    int firstLine = 0;
    int lines = 0;
};

// A brace after this opens a function: its parameters' closing parenthesis, then perhaps const,
// override, noexcept or a trailing return type, or a constructor's initialisers.
bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool hasWord(const std::string& text, const char* word) {
    const std::size_t length = std::char_traits<char>::length(word);
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        if ((at == 0 || !isWordChar(text[at - 1])) &&
            (at + length == text.size() || !isWordChar(text[at + length])))
            return true;
    return false;
}

bool opensScope(const std::string& head) {
    if (head.rfind("extern", 0) == 0)
        return true;
    if (head.find('(') != std::string::npos)
        return false;
    for (const char* word : {"namespace", "class", "struct", "union", "enum"})
        if (hasWord(head, word))
            return true;
    return false;
}

bool opensFunction(const std::string& head) {
    for (const char* word : {"if", "for", "while", "switch", "catch", "return"}) {
        const std::size_t length = std::char_traits<char>::length(word);
        if (head.compare(0, length, word) == 0 && (head.size() == length || !isWordChar(head[length])))
            return false;
    }
    std::string tail = head.substr(0, head.find_last_not_of(" \t\r\n") + 1);
    if (tail.empty() || tail.back() == '=')
        return false;
    const std::size_t close = tail.rfind(')');
    if (close == std::string::npos)
        return false;
    if (close + 1 == tail.size())
        return true;
    std::string after = tail.substr(close + 1);
    if (after.find("->") != std::string::npos)
        return true;
    if (tail.back() == '}')
        return tail.find(':', tail.find(')')) != std::string::npos;  // initialisers with braces
    for (const char* word : {"const", "override", "final", "noexcept", "mutable"})
        for (std::size_t at; (at = after.find(word)) != std::string::npos;)
            after.erase(at, std::char_traits<char>::length(word));
    return after.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Every function defined outside a function, but tables (a body of at most two statements: a
// constant and its return); lambdas and blocks count towards the function around them.
std::vector<LongFunction> definedFunctions(const std::string& text) {
    static const std::regex word(R"([~\w:]+)");
    const std::string code = blankedCode(text);
    enum class Kind { Scope, Other, Function };
    struct Open {
        Kind kind;
        std::size_t at = 0;
        int statements = 0;
        std::string name;
    };
    std::vector<Open> open;
    std::vector<LongFunction> found;
    std::size_t segmentStart = 0;
    std::ptrdiff_t function = -1;  // its index in open
    std::size_t counted = 0;
    int line = 1;
    const auto lineAt = [&](std::size_t at) {  // called with ever later places
        for (; counted < at; ++counted)
            line += code[counted] == '\n' ? 1 : 0;
        return line;
    };
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == ';') {
            if (function < 0)
                segmentStart = i + 1;
            else if (static_cast<std::size_t>(function) + 1 == open.size())
                ++open.back().statements;
        } else if (c == '{') {
            if (function >= 0) {
                open.push_back({Kind::Other, 0, 0, {}});
                continue;
            }
            const std::string segment = code.substr(segmentStart, i - segmentStart);
            const std::size_t lead = segment.find_first_not_of(" \t\r\n");
            const std::string head = lead == std::string::npos ? std::string() : segment.substr(lead);
            if (opensScope(head)) {
                open.push_back({Kind::Scope, 0, 0, {}});
                segmentStart = i + 1;
            } else if (opensFunction(head)) {
                const std::string before = head.substr(0, head.find('('));
                std::string name = "?";
                for (std::sregex_iterator w(before.begin(), before.end(), word), end; w != end; ++w)
                    name = w->str();
                function = static_cast<std::ptrdiff_t>(open.size());
                open.push_back(
                    {Kind::Function, segmentStart + (lead == std::string::npos ? 0 : lead), 0, name});
            } else {
                open.push_back({Kind::Other, 0, 0, {}});  // an initialiser: the header goes on
            }
        } else if (c == '}' && !open.empty()) {
            const Open top = open.back();
            open.pop_back();
            if (top.kind == Kind::Function) {
                function = -1;
                segmentStart = i + 1;
                if (top.statements > 2) {
                    const int first = lineAt(top.at);
                    found.push_back({top.name, first, lineAt(i) - first + 1});
                }
            } else if (top.kind == Kind::Scope) {
                segmentStart = i + 1;
            }
        }
    }
    return found;
}

TEST(HouseFloorsTest, noFunctionInTheHouseIsLong) {
    const fs::path root = MIRROWEN_SOURCE_DIR;
    std::vector<std::string> tooLong;
    int scanned = 0;
    for (const Floor& floor : houseFloors()) {
        const fs::path folder = root / floor.prefix;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (const LongFunction& f : definedFunctions(text)) {
                ++scanned;
                if (f.lines > kLongestFunction)
                    tooLong.push_back(file + ":" + std::to_string(f.firstLine) + " " + f.name + ", " +
                                      std::to_string(f.lines) + " lines");
            }
        }
    }
    ASSERT_GT(scanned, 1500);
    EXPECT_TRUE(tooLong.empty()) << [&] {
        std::string list = "split into named parts:";
        for (const std::string& line : tooLong)
            list += "\n  " + line;
        return list;
    }();
}

TEST(HouseFloorsTest, theFunctionScanFindsWhatItShould) {
    const std::string text =
        "namespace mw {\n"
        "namespace {\n"
        "const char* odd = \"}{\";  // }\n"
        "int helper(int a) { int b = a; b += 1; return b; }\n"
        "}\n"
        "struct A { int x() const { int y = 1; y++; return y; } };\n"
        "A::A(int v) : v_{v}, w_(v) {\n"
        "    auto f = [](int q) { return q; };\n"
        "    if (v) { f(v); }\n"
        "    f(1);\n"
        "    f(2);\n"
        "}\n"
        "const std::vector<int>& table() {\n"
        "    static const std::vector<int> t{1, 2, 3};\n"
        "    return t;\n"
        "}\n"
        "}\n";
    const std::vector<LongFunction> found = definedFunctions(text);
    ASSERT_EQ(found.size(), 3u) << (found.empty() ? std::string()
                                                  : found.front().name + " " + found.back().name);
    EXPECT_EQ(found[0].name, "helper");
    EXPECT_EQ(found[1].name, "x");
    EXPECT_EQ(found[2].name, "A::A");
    EXPECT_EQ(found[2].firstLine, 7);
    EXPECT_EQ(found[2].lines, 6);
}

}  // namespace
