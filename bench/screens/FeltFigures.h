#pragma once
// What the screen benchmarks of felt times share: the fastest and slowest of several tries,
// and the word printed beside a figure and its aim.
#include <algorithm>

namespace mwbench {

struct Spread {
    double fastest = 1e300, slowest = 0;
    void add(double ms) {
        fastest = std::min(fastest, ms);
        slowest = std::max(slowest, ms);
    }
};

inline const char* verdict(double figure, double aim) {
    return figure <= aim ? "met" : "MISSED";
}

}  // namespace mwbench
