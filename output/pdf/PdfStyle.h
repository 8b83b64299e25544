#pragma once
// Alignment and text style of the PDF layout. Leading and Trailing follow the reading
// direction (Leading is the left edge of a left-to-right page and the right edge of a
// right-to-left one); Left and Right stay where they are on every page.
#include <QColor>

namespace mw {

enum class PdfAlign { Leading, Center, Trailing, Left, Right };

struct PdfTextStyle {
    qreal size = 10;  // points
    bool bold = false;
    QColor color = QColor(0, 0, 0);
};

}  // namespace mw
