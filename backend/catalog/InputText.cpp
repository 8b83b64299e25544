/*
 * Trims through normalizeInput and checks the type before and after, so a non-text result also
 * becomes an empty string.
 */
#include "backend/catalog/InputText.h"

#include "core/api/input/Input.h"

namespace mw {

std::string trimmedText(const Json& value) {
    if (!value.is_string())
        return "";
    const Json trimmed = normalizeInput(value);
    return trimmed.is_string() ? trimmed.get<std::string>() : std::string();
}

}  // namespace mw
