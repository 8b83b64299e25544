#include "output/pdf/DocumentDirection.h"

#include "i18n/Translation.h"

namespace mw {

bool documentsRightToLeft() {
    return currentLanguageInfo().rightToLeft;
}

}  // namespace mw
