#include "app/client/EncodePathSegment.h"

#include <QUrl>

namespace mw {

std::string encodePathSegment(const QString& text) {
    const bool onlyDots = !text.isEmpty() && text.count(QLatin1Char('.')) == text.size();
    if (onlyDots)
        return QStringLiteral("%2E").repeated(text.size()).toStdString();
    // QUrl keeps letters, digits and - . _ ~ by itself; the rest of the unreserved marks are added.
    return QUrl::toPercentEncoding(text, QByteArrayLiteral("!*'()")).toStdString();
}

}  // namespace mw
