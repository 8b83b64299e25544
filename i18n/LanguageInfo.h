#pragma once
// One interface language.
#include <QString>

namespace mw {

struct LanguageInfo {
    QString code;
    QString englishName;
    QString nativeName;
    bool rightToLeft = false;
};

}  // namespace mw
