/*
 * now() calls a replaceable function kept in one static variable; while that is empty, it reads
 * the system clock, floored to microseconds.
 */
#include "core/values/Clock.h"

namespace mw {
namespace {
std::function<TimePoint()>& clockFn() {
    static std::function<TimePoint()> fn;
    return fn;
}
}  // namespace

TimePoint now() {
    auto& fn = clockFn();
    return fn ? fn() : std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

void setClock(std::function<TimePoint()> clock) {
    clockFn() = std::move(clock);
}
void resetClock() {
    clockFn() = nullptr;
}

}  // namespace mw
