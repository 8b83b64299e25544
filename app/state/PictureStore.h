#pragma once
// The app-wide cache of record pictures: for each owner kind ("product", "customer", "shop"
// ...) a map from record id to the picture's bytes. Each kind is fetched once, on first
// demand, with one GET "/media/{kind}"; uploads and removals keep the cache in step.
//
// Pictures come from the shop's database, which anyone with access to the shop can fill, so
// bytes are only decoded after their signature says PNG, JPEG or WebP, and only up to a
// fixed size (decodePicture).
#include "app/client/ApiClient.h"
#include "output/pictures/PickedPicture.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace mw {

class AppState;

class PictureStore : public QObject {
    Q_OBJECT

  public:
    // The longest side and the memory a decoded picture may take.
    static constexpr int maxSide = 8192;
    static constexpr int allocationLimitMb = 256;

    // apiSource gives the client to use at the moment of each request.
    explicit PictureStore(std::function<ApiClient&()> apiSource, QObject* parent = nullptr);

    // The store of the app state, made on first use and living with it. It forgets
    // everything when the signed-in user changes (sign-out included).
    static PictureStore& of(AppState& state);

    std::optional<QByteArray> pictureFor(const QString& kind, std::int64_t id) const;
    // The stored picture decoded, or a null image when there is none or it is no picture
    // we read. Decoded pictures are kept until the bytes change.
    QImage imageFor(const QString& kind, std::int64_t id) const;

    // Fetches the kind's pictures from the event loop, once; does nothing when the kind is
    // loaded or its fetch is under way.
    void load(const QString& kind);
    // The same fetch, done now. True when the kind is loaded afterwards. Never throws: a
    // failed fetch leaves the cache as it was and is tried again on the next call.
    bool loadNow(const QString& kind);
    bool isLoaded(const QString& kind) const { return loaded_.contains(kind); }

    // Throw the client's error on failure and change nothing then.
    void upload(const QString& kind, std::int64_t id, const PickedPicture& picture);
    void remove(const QString& kind, std::int64_t id);

    // Empties the cache and the loaded set; fetches under way go on.
    void clear();

    // PNG, JPEG or WebP by signature, within maxSide and allocationLimitMb; else null.
    static QImage decodePicture(const QByteArray& bytes);
    // The format name of the bytes' signature ("png", "jpeg", "webp"), or empty.
    static QByteArray formatOf(const QByteArray& bytes);

  signals:
    void changed();

  private:
    std::function<ApiClient&()> apiSource_;
    std::map<QString, std::map<std::int64_t, QByteArray>> cache_;
    QSet<QString> loaded_;
    QSet<QString> loading_;
    QSet<QString> scheduled_;
    mutable QHash<QString, QImage> decoded_;
};

}  // namespace mw
