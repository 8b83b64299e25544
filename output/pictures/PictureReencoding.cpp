#include "output/pictures/PictureReencoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <cmath>

namespace mw {

namespace {

// Qt's PNG writer takes the zlib level as a quality: (100 - quality) * 9 / 91 gives level 6.
constexpr int pngQualityForLevel6 = 33;

}  // namespace

QSize pickedPictureSize(const QSize& size) {
    const int w = size.width();
    const int h = size.height();
    if (w <= pickedPictureMaxSide && h <= pickedPictureMaxSide)
        return size;
    if (w < h)
        return {qMax(1, static_cast<int>(std::lround(static_cast<double>(w) * pickedPictureMaxSide / h))),
                pickedPictureMaxSide};
    return {pickedPictureMaxSide,
            qMax(1, static_cast<int>(std::lround(static_cast<double>(h) * pickedPictureMaxSide / w)))};
}

bool hasTransparency(const QImage& picture) {
    if (!picture.hasAlphaChannel())
        return false;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) < 255)
                return true;
    }
    return false;
}

std::optional<PickedPicture> reencodePicture(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > maxPictureFileBytes)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);  // the format from the bytes, not a name
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(pictureAllocationLimitMb);
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    const QSize size = pickedPictureSize(image.size());
    if (size != image.size())
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);

    PickedPicture picked;
    QBuffer out(&picked.bytes);
    out.open(QIODevice::WriteOnly);
    if (hasTransparency(image)) {
        QImageWriter writer(&out, "png");
        writer.setQuality(pngQualityForLevel6);
        if (!writer.write(image.convertToFormat(QImage::Format_ARGB32)))
            return std::nullopt;
        picked.mime = QStringLiteral("image/png");
    } else {
        QImageWriter writer(&out, "jpeg");
        writer.setQuality(85);
        if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
            return std::nullopt;
        picked.mime = QStringLiteral("image/jpeg");
    }
    if (picked.bytes.isEmpty())
        return std::nullopt;
    return picked;
}

}  // namespace mw
