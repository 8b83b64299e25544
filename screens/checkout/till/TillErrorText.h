#pragma once
// The text a till page or dialog shows in red for a failed call: the backend's message for
// a refusal, the fault's own text for anything else.
#include <QString>

#include <exception>

namespace mw {

QString tillErrorText(std::exception_ptr failure);

}  // namespace mw
