#pragma once
// The one clock of the backend (UTC). Tests replace it to fix "now".
#include <chrono>
#include <functional>

namespace mw {

using TimePoint = std::chrono::system_clock::time_point;

TimePoint now();
void setClock(std::function<TimePoint()> clock);
void resetClock();

}  // namespace mw
