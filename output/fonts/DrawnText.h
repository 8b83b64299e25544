#pragma once
// The text that pictures and PDFs lay out for a stored text: a line break starts a new line in
// the same box, and the other control characters, which fonts would draw as empty boxes, are
// left out.
#include <QString>

namespace mw {

// "\n" and "\r\n" become a line separator; a tab stays; every other control character (below
// 32, 127 and 128 to 159) is dropped.
QString drawnText(const QString& text);

}  // namespace mw
