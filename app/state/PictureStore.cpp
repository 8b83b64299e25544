/*
 * Fetches, changes and decodes record pictures, with raw bytes in cache_ and images made from them
 * on demand in decoded_. load() queues a kind and loadNow() does the request, moving the kind
 * through scheduled_, loading_ and loaded_. Whatever replaces or removes bytes must also drop the
 * matching decoded images, or imageFor() would go on showing the old picture. Changes end in
 * changed(), emitted once the cache is up to date.
 */
#include "app/state/PictureStore.h"

#include "app/state/AppState.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

namespace mw {

namespace {

QString decodedKey(const QString& kind, std::int64_t id) {
    return kind + QLatin1Char('/') + QString::number(id);
}

std::string mediaPath(const QString& kind) {
    return "/media/" + kind.toStdString();
}

std::string mediaPath(const QString& kind, std::int64_t id) {
    return mediaPath(kind) + "/" + std::to_string(id);
}

// Standard Base64 with padding, as the media routes write it; anything else fails.
QByteArray strictBase64(const std::string& text) {
    auto result = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                 QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        throw std::invalid_argument("a picture is not Base64");
    return *result;
}

std::int64_t recordId(const std::string& key) {
    std::size_t used = 0;
    // stoll stops at the first character that is no digit: "12abc" gives 12 with used at 2, and
    // the size check then refuses the key.
    const long long id = std::stoll(key, &used, 10);  // throws on no digits
    if (used != key.size())
        throw std::invalid_argument("a picture key is not a record id");
    return id;
}

}  // namespace

PictureStore::PictureStore(std::function<ApiClient&()> apiSource, QObject* parent)
    : QObject(parent), apiSource_(std::move(apiSource)) {}

PictureStore& PictureStore::of(AppState& state) {
    if (auto* existing =
            state.findChild<PictureStore*>(QStringLiteral("pictureStore"), Qt::FindDirectChildrenOnly))
        return *existing;
    // The state is the store's parent, so the captured reference stays valid as long as the store
    // lives.
    auto* store = new PictureStore([&state]() -> ApiClient& { return state.api(); }, &state);
    store->setObjectName(QStringLiteral("pictureStore"));
    // The next user's screens must fetch again: the pictures are the signed-in shop's.
    auto user = std::make_shared<std::optional<std::int64_t>>(state.user().userId());
    connect(&state.user(), &SignedInUser::changed, store, [store, &state, user] {
        if (state.user().userId() != *user) {
            *user = state.user().userId();
            store->clear();
        }
    });
    return *store;
}

// Empty both when the record has no picture and when the kind was not fetched yet; isLoaded()
// tells the two apart.
std::optional<QByteArray> PictureStore::pictureFor(const QString& kind, std::int64_t id) const {
    const auto k = cache_.find(kind);
    if (k == cache_.end())
        return std::nullopt;
    const auto p = k->second.find(id);
    if (p == k->second.end())
        return std::nullopt;
    return p->second;
}

QImage PictureStore::imageFor(const QString& kind, std::int64_t id) const {
    const auto bytes = pictureFor(kind, id);
    if (!bytes)
        return {};
    const QString key = decodedKey(kind, id);
    if (auto it = decoded_.constFind(key); it != decoded_.constEnd())
        return it.value();
    QImage image = decodePicture(*bytes);
    // A null image is kept too, so bytes that cannot be decoded are not tried again at every
    // repaint.
    decoded_.insert(key, image);
    return image;
}

void PictureStore::load(const QString& kind) {
    if (loaded_.contains(kind) || loading_.contains(kind) || scheduled_.contains(kind))
        return;
    // Several calls before the event loop runs again lead to one request.
    scheduled_.insert(kind);
    QPointer<PictureStore> self(this);
    QTimer::singleShot(0, this, [self, kind] {
        if (!self)
            return;
        // Taken out before the fetch, so that after a failure load() can queue the kind again.
        self->scheduled_.remove(kind);
        self->loadNow(kind);
    });
}

bool PictureStore::loadNow(const QString& kind) {
    if (loaded_.contains(kind))
        return true;
    if (loading_.contains(kind))
        return false;
    loading_.insert(kind);
    bool ok = false;
    try {
        const Json reply = apiSource_().get(mediaPath(kind));
        // Filled aside and moved in when complete: a bad entry halfway throws and leaves cache_
        // untouched.
        std::map<std::int64_t, QByteArray> pictures;
        // A reply without a "data" object counts as a kind with no pictures, and the kind is still
        // marked loaded.
        const auto data = reply.is_object() ? reply.find("data") : reply.end();
        if (reply.is_object() && data != reply.end() && data->is_object()) {
            for (auto it = data->begin(); it != data->end(); ++it) {
                const Json& entry = it.value();
                if (!entry.is_object() || !entry.contains("data") || !entry["data"].is_string())
                    throw std::invalid_argument("a picture has no data");
                pictures[recordId(it.key())] = strictBase64(entry["data"].get<std::string>());
            }
        }
        cache_[kind] = std::move(pictures);
        for (auto it = decoded_.begin(); it != decoded_.end();) {
            // The slash keeps a kind from matching a longer one: "shop/" does not match
            // "shopfront/3".
            it = it.key().startsWith(kind + QLatin1Char('/')) ? decoded_.erase(it) : std::next(it);
        }
        loaded_.insert(kind);
        ok = true;
    } catch (...) {
        // Fetches fail quietly; the next demand tries again.
    }
    loading_.remove(kind);
    if (ok)
        emit changed();
    return ok;
}

void PictureStore::upload(const QString& kind, std::int64_t id, const PickedPicture& picture) {
    // The request comes first, so when it throws the cache still matches the server.
    apiSource_().put(mediaPath(kind, id), Json{{"mime", picture.mime.toStdString()},
                                               {"data", picture.bytes.toBase64().toStdString()}});
    // This does not mark the kind as loaded; a later fetch replaces the whole map.
    cache_[kind][id] = picture.bytes;
    decoded_.remove(decodedKey(kind, id));
    emit changed();
}

void PictureStore::remove(const QString& kind, std::int64_t id) {
    apiSource_().del(mediaPath(kind, id));
    if (auto k = cache_.find(kind); k != cache_.end())
        k->second.erase(id);
    decoded_.remove(decodedKey(kind, id));
    emit changed();
}

void PictureStore::clear() {
    // loading_ and scheduled_ are left alone, as each pending fetch takes its own kind out.
    cache_.clear();
    loaded_.clear();
    decoded_.clear();
    emit changed();
}

QByteArray PictureStore::formatOf(const QByteArray& bytes) {
    if (bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return QByteArrayLiteral("png");
    if (bytes.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        return QByteArrayLiteral("jpeg");
    // RIFF also holds WAV and AVI, so the form type at bytes 8 to 11 must be checked too.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QByteArrayLiteral("webp");
    return {};
}

QImage PictureStore::decodePicture(const QByteArray& bytes) {
    const QByteArray format = formatOf(bytes);
    if (format.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, format);
    // Holds the reader to the format found by signature; otherwise Qt would probe the content for
    // others.
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(allocationLimitMb);
    // Read before the pixels are decoded, so oversized pictures are turned away early. At four
    // bytes a pixel, 8192 by 8192 comes to 256 MB, the allocation limit.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxSide || size.height() > maxSide)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

}  // namespace mw
