// The main of a program of several Qt Test classes: `program ClassName [Qt Test options]` runs
// one class; without a known class name it lists the classes it holds.
#include "support/QtTestRegistry.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace mwtest {
namespace {

std::map<std::string, QtTestRunner>& registry() {
    static std::map<std::string, QtTestRunner> tests;
    return tests;
}

}  // namespace

bool registerQtTest(const char* name, QtTestRunner run) {
    registry().emplace(name, run);
    return true;
}

}  // namespace mwtest

int main(int argc, char** argv) {
    const auto& tests = mwtest::registry();
    const auto found = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (found == tests.end()) {
        std::fprintf(stderr, "usage: %s CLASS [Qt Test options]\nclasses:\n", argv[0]);
        for (const auto& [name, run] : tests)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The class's own arguments: the program's name, then whatever followed the class name.
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    return found->second(static_cast<int>(args.size()) - 1, args.data());
}
