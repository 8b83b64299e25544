/*
 * Keeps one shared language code and stores a new one before telling the listeners of changed().
 */
#include "i18n/CurrentLanguage.h"

namespace mw {

CurrentLanguage& CurrentLanguage::instance() {
    static CurrentLanguage language;
    return language;
}

void CurrentLanguage::set(const QString& code) {
    if (code == code_)
        return;
    code_ = code;
    emit changed(code_);
}

}  // namespace mw
