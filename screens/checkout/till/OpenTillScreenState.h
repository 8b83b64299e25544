#pragma once
// What the open-till page holds while it is shown.
#include <QString>

namespace mw {

struct OpenTillScreenState {
    QString floatText = QStringLiteral("0.00");
    bool busy = false;
    QString error;  // empty: none
};

}  // namespace mw
