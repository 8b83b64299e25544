#pragma once
#include <map>
#include <string>

namespace mw {

// Percent-decoding; "+" becomes a blank only when plusIsBlank (query texts).
std::string percentDecode(const std::string& text, bool plusIsBlank);
// "a=1&b=x+y": a key given twice keeps its last value, a part without "=" gives "", a part
// with an empty key is dropped.
std::map<std::string, std::string> decodeQuery(const std::string& query);

}  // namespace mw
