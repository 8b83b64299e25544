/*
 * Serves, stores and removes the pictures in the media table, where tenant, kind and owner id
 * together name one picture. The handlers first resolve the kind from the path; changes then check
 * that kind's permission, and single-picture routes confirm that the owner belongs to the caller's
 * tenant before touching media. Uploads arrive as Base64 inside the JSON body and are checked for
 * type, length and content before the bytes are written. Reads turn the stored bytes back into
 * Base64 text.
 */
#include "backend/catalog/products/MediaController.h"

#include "backend/catalog/products/PictureKinds.h"
#include "core/api/HttpAbort.h"
#include "core/api/RequestContext.h"
#include "core/api/auth/Permissions.h"
#include "core/db/Db.h"
#include "core/db/SqlName.h"
#include "core/values/Numbers.h"
#include "core/values/Times.h"

#include <sodium.h>

namespace mw {

namespace {

// Each started group of three bytes takes four letters, padding included: 409600 bytes make 136534
// groups, so 546136 letters.
constexpr std::size_t encodedLength(std::size_t bytes) {
    return (bytes + 2) / 3 * 4;
}

bool isBase64Letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : 63;
}

// Whether the text is standard padded Base64 that libsodium would accept, without decoding it:
// the answer for texts too long to be a picture we keep, which are never decoded.
bool isBase64Text(const std::string& text) {
    std::size_t n = 0;
    while (n < text.size() && isBase64Letter(static_cast<unsigned char>(text[n])))
        ++n;
    // Four letters carry three bytes, so a remainder of 2 or 3 needs two or one "=", and a
    // remainder of 1 holds only six bits, too few for a byte.
    const std::size_t tail = n % 4;
    if (tail == 1)
        return false;
    const std::size_t padding = tail == 0 ? 0 : 4 - tail;
    if (text.size() != n + padding)
        return false;
    for (std::size_t i = n; i < text.size(); ++i) {
        if (text[i] != '=')
            return false;
    }
    // The bits of the last letter that no byte uses must be zero.
    if (tail != 0) {
        // Two left-over letters carry 12 bits for one byte, leaving 4 spare; three carry 18 for
        // two bytes, leaving 2. "QQ==" passes, as Q is 16 with its low four bits clear, while
        // "QR==" fails, as R is 17.
        const int last = base64Value(static_cast<unsigned char>(text[n - 1]));
        if ((last & (tail == 2 ? 0x0F : 0x03)) != 0)
            return false;
    }
    return true;
}

const PictureKind& mediaEntity(const RequestContext& ctx) {
    const auto it = ctx.params.find("entity");
    const PictureKind* kind = findPictureKind(it == ctx.params.end() ? std::string() : it->second);
    if (!kind)
        throw HttpAbort(404, "Unknown picture type.");
    return *kind;
}

std::int64_t mediaOwnerId(RequestContext& ctx, const PictureKind& kind) {
    const auto id = ctx.routeInt("id");
    // The shop has no owner table, so its picture is filed under the tenant's own id and no other
    // id is accepted.
    if (kind.ownerTable.empty()) {
        if (id != ctx.tenantId())
            throw HttpAbort(404, "No such record.");
        return ctx.tenantId();
    }
    // Soft-deleted records keep their pictures and may still change them.
    const Json owner = ctx.db.scalar(
        "SELECT tenant_id FROM " + quotedSqlName(kind.ownerTable) + " WHERE id = ?", Json::array({id}));
    if (owner.is_null() || toInt(owner) != ctx.tenantId())
        throw HttpAbort(404, "No such record.");
    return id;
}

// Changing a picture counts as an edit of its record, also when it is removed.
void requireKindPermission(const RequestContext& ctx, const PictureKind& kind) {
    if (!permits(ctx.authUser().permissions, std::string(kind.permission), "PUT")) {
        throw HttpAbort(403, "This action is unauthorized.");
    }
}

// Missing, null and non-object input all become empty text, so update refuses them with its own
// 422 messages instead of failing on a type.
std::string bodyText(const Json& body, const char* key) {
    if (!body.is_object())
        return "";
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return "";
    return it->is_string() ? it->get<std::string>() : asText(*it);
}

Json pictureJson(const Json& row) {
    const Json& data = row["data"];
    std::string text;
    // The column may come back as binary or as a string; either way its raw bytes are encoded.
    if (data.is_binary()) {
        text = MediaController::encodeBase64(data.get_binary().data(), data.get_binary().size());
    } else if (data.is_string()) {
        const auto& s = data.get_ref<const std::string&>();
        text = MediaController::encodeBase64(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    }
    return Json{{"mime", row["mime"]}, {"data", std::move(text)}};
}

}  // namespace

std::string MediaController::encodeBase64(const std::uint8_t* bytes, std::size_t size) {
    std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating NUL
    return text;
}

std::string MediaController::encodeBase64(const std::vector<std::uint8_t>& bytes) {
    return encodeBase64(bytes.data(), bytes.size());
}

std::optional<std::vector<std::uint8_t>> MediaController::decodeBase64(const std::string& text) {
    // Four letters yield at most three bytes; the extra three cover a last incomplete group and
    // keep the buffer non-empty for empty text.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    // With no ignore set, a line break or space fails the decoding, and with no end pointer so
    // does anything left after the padding.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

Json MediaController::index(RequestContext& ctx) {
    const PictureKind& kind = mediaEntity(ctx);
    const Json rows =
        ctx.db.select("SELECT entity_id, mime, data FROM media WHERE tenant_id = ? AND entity = ?",
                      Json::array({ctx.tenantId(), std::string(kind.kind)}));
    Json pictures = Json::object();
    for (const Json& row : rows)
        pictures[asText(row["entity_id"])] = pictureJson(row);
    return Json{{"data", std::move(pictures)}};
}

Json MediaController::show(RequestContext& ctx) {
    const PictureKind& kind = mediaEntity(ctx);
    const auto ownerId = mediaOwnerId(ctx, kind);
    const Json row =
        ctx.db.selectOne("SELECT mime, data FROM media WHERE tenant_id = ? AND entity = ? AND entity_id = ?",
                         Json::array({ctx.tenantId(), std::string(kind.kind), ownerId}));
    return Json{{"data", row.is_null() ? Json(nullptr) : pictureJson(row)}};
}

Json MediaController::update(RequestContext& ctx) {
    const PictureKind& kind = mediaEntity(ctx);
    // Permission is checked before the owner lookup, so a caller without it gets 403 whether or
    // not the record exists.
    requireKindPermission(ctx, kind);
    const auto ownerId = mediaOwnerId(ctx, kind);

    const std::string mime = bodyText(ctx.request.body, "mime");
    if (mime != "image/jpeg" && mime != "image/png" && mime != "image/webp") {
        throw HttpAbort(422, "The picture must be a JPEG, PNG or WebP image.");
    }
    const std::string text = bodyText(ctx.request.body, "data");
    // A text longer than any picture we keep is only checked, never decoded.
    if (text.size() > encodedLength(maxPictureBytes)) {
        if (!isBase64Text(text))
            throw HttpAbort(422, "The picture could not be read.");
        throw HttpAbort(422, "The picture is too large (400 KB at most).");
    }
    auto bytes = decodeBase64(text);
    if (!bytes)
        throw HttpAbort(422, "The picture could not be read.");
    if (bytes->empty())
        throw HttpAbort(422, "The picture is empty.");
    // This test is still needed: 546136 letters without padding pass the length check above yet
    // decode to 409602 bytes.
    if (bytes->size() > maxPictureBytes)
        throw HttpAbort(422, "The picture is too large (400 KB at most).");

    // The size is read before the bytes are moved into the parameters.
    const auto size = bytes->size();
    // The upsert relies on a unique key over tenant, kind and owner: a second upload replaces
    // type, bytes and date in place instead of adding a row.
    ctx.db.execute(
        "INSERT INTO media (tenant_id, entity, entity_id, mime, data, created_at) VALUES (?, ?, ?, ?, ?, ?) "
        "ON CONFLICT(tenant_id, entity, entity_id) DO UPDATE SET mime = excluded.mime, data = excluded.data, "
        "created_at = excluded.created_at",
        Json::array({ctx.tenantId(), std::string(kind.kind), ownerId, mime, Json::binary(std::move(*bytes)),
                     dbTimestamp(now())}));
    return Json{{"data", Json{{"mime", mime}, {"size", size}}}};
}

Json MediaController::destroy(RequestContext& ctx) {
    const PictureKind& kind = mediaEntity(ctx);
    requireKindPermission(ctx, kind);
    const auto ownerId = mediaOwnerId(ctx, kind);
    // Removing a picture that was never stored deletes no row and gives the same reply.
    ctx.db.execute("DELETE FROM media WHERE tenant_id = ? AND entity = ? AND entity_id = ?",
                   Json::array({ctx.tenantId(), std::string(kind.kind), ownerId}));
    return Json{{"message", "Picture removed."}};
}

}  // namespace mw
