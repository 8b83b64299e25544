// The sources keep the project's clang-format style: every C++ file changed by the newest commit
// or since (new files too) is formatted as the formatter would. Skipped where the formatter or git is
// missing.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Output {
    int status = -1;
    std::string text;
};

// Runs a shell command line made only of our own words and repository file names.
Output run(const std::string& command) {
    Output out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe)
        return out;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.text.append(buffer.data(), n);
    out.status = pclose(pipe.release());
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

bool isCppSource(const std::string& path) {
    return path.ends_with(".cpp") || path.ends_with(".h");
}

}  // namespace

TEST(SourceFormat, ChangedFilesFollowTheProjectStyle) {
    const std::string root = MIRROWEN_SOURCE_DIR;
    if (run("command -v clang-format").status != 0)
        GTEST_SKIP() << "clang-format is not installed";
    const std::string git = "git -C '" + root + "' ";
    if (run(git + "rev-parse --verify -q HEAD").status != 0)
        GTEST_SKIP() << "the sources are not a git checkout";
    // The newest commit's files and what changed since; the first commit is compared to nothing.
    const bool hasParent = run(git + "rev-parse --verify -q HEAD~1").status == 0;
    const Output changed = run(git + "diff --name-only --diff-filter=d " + (hasParent ? "HEAD~1" : "HEAD"));
    ASSERT_EQ(changed.status, 0) << changed.text;
    const Output added = run(git + "ls-files --others --exclude-standard");
    ASSERT_EQ(added.status, 0) << added.text;

    // One run of the formatter over every file; it names each file it would change.
    std::vector<std::string> files;
    std::string arguments;
    for (const std::string& path : lines(changed.text + "\n" + added.text)) {
        if (!isCppSource(path) || path.find('\'') != std::string::npos || !fs::exists(fs::path(root) / path))
            continue;
        files.push_back(path);
        arguments += " '" + path + "'";
    }
    if (files.empty())
        return;
    const Output check = run("cd '" + root + "' && clang-format --dry-run -Werror --style=file" + arguments);
    std::vector<std::string> unformatted;
    for (const std::string& path : files)
        if (check.text.find(path + ":") != std::string::npos)
            unformatted.push_back(path);
    std::string list;
    for (const std::string& path : unformatted)
        list += "\n  clang-format -i " + path;
    if (check.status != 0 && unformatted.empty())
        list = "\n" + check.text;
    EXPECT_EQ(check.status, 0) << "not in the project's format:" << list;
}
