#include "core/api/input/EchoText.h"

namespace mw {

std::string echoText(std::string_view typed) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        // A byte that does not continue a UTF-8 sequence starts a character.
        if ((static_cast<unsigned char>(typed[i]) & 0xC0) != 0x80 && characters++ == kEchoedCharacters)
            return std::string(typed.substr(0, i)) + "\u2026";
    }
    return std::string(typed);
}

}  // namespace mw
