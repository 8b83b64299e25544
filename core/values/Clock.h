#pragma once
// The one clock of the backend (UTC). Tests replace it to fix "now".
#include <chrono>
#include <functional>

namespace mw {

// Microseconds, the finest a stored time holds: they reach every year a stored time can hold
// (1 to 9999), where the system clock's nanoseconds end in 2262.
using TimePoint = std::chrono::sys_time<std::chrono::microseconds>;

TimePoint now();
void setClock(std::function<TimePoint()> clock);
void resetClock();

}  // namespace mw
