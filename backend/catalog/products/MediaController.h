#pragma once
#include "core/values/Json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mw {

class RequestContext;

// One picture per record of each kind (the shop, products, categories, suppliers, vendors,
// customers, users), stored as bytes and sent as standard Base64.
class MediaController {
  public:
    static Json index(RequestContext& ctx);
    static Json show(RequestContext& ctx);
    static Json update(RequestContext& ctx);
    static Json destroy(RequestContext& ctx);

    // The largest picture kept: 400 KB.
    static constexpr std::size_t maxPictureBytes = 409600;

    static std::string encodeBase64(const std::uint8_t* bytes, std::size_t size);
    static std::string encodeBase64(const std::vector<std::uint8_t>& bytes);
    // The bytes of standard Base64 text with "=" padding, or nothing when it does not decode.
    static std::optional<std::vector<std::uint8_t>> decodeBase64(const std::string& text);
};

}  // namespace mw
