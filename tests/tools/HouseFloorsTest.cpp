// The house's floors: every source file includes only what stands on its own floor or below, so
// the database knows nothing of documents, documents nothing of windows, and windows nothing of
// the database but through the API client.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
        {"app/i18n/", 4},        // translations and the money format, no widgets
        {"output/", 5},          // documents, printers and exports, no windows
        {"tools/", 6},           // developer commands: documents and the API, no windows
        {"app/", 7},             // the frame, the screen kit and what all screens share
        {"screens/", 8},         // checkout, back-office, reports, settings
        {"app/main.cpp", 9},     // the program itself
    };
    return floors;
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

struct Include {
    std::string file;
    int line = 0;
    std::string target;
};

std::vector<Include> projectIncludes(const fs::path& root) {
    static const std::regex includeLine(R"(^\s*#\s*include\s+"([^"]+)\")");
    std::vector<Include> found;
    for (const char* top : {"core", "backend", "output", "tools", "app", "screens"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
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
    }
    EXPECT_TRUE(upward.empty()) << [&] {
        std::string list;
        for (const std::string& line : upward)
            list += "\n  " + line;
        return list;
    }();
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

}  // namespace
