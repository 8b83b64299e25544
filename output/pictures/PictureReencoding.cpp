/*
 * Takes a picked file's bytes through a chain of checks, decodes them, shrinks the image and
 * encodes it again as PNG or JPEG. readPictureFile() opens the file and passes its bytes to
 * readPicture(), which does the work and answers with a picture or a refusal. The cheap checks on
 * size and completeness come before the decoder runs.
 */
#include "output/pictures/PictureReencoding.h"

#include "i18n/Translation.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <cmath>

namespace mw {

namespace {

// Qt's PNG writer takes the zlib level as a quality: (100 - quality) * 9 / 91 gives level 6.
constexpr int pngQualityForLevel6 = 33;

}  // namespace

// A 1000 x 500 picture becomes 320 x 160. The floor of 1 matters for extreme shapes: 5000 x 4
// would round to a height of 0, an empty image.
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
    // One known 32-bit layout lets each scan line be read as an array of QRgb, whatever format the
    // picture came in.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) < 255)
                return true;
    }
    return false;
}

// Walks the marker segments from the start-of-image marker on, without decoding. Bytes that do not
// begin as a JPEG are not judged here and give false.
bool isCutShortJpeg(const QByteArray& bytes) {
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 2 || d[0] != 0xFF || d[1] != 0xD8)
        return false;
    qsizetype i = 2;
    while (i < n) {
        if (d[i] != 0xFF) {  // the coded picture between markers
            ++i;
            continue;
        }
        if (i + 1 >= n)
            return true;
        const unsigned char marker = d[i + 1];
        if (marker == 0xFF) {  // a fill byte before a marker
            ++i;
            continue;
        }
        if (marker == 0xD9)  // end of image
            return false;
        // A stuffed 0xFF in the coded data, a restart marker or TEM: no length follows.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        if (i + 3 >= n)
            return true;
        // The big-endian length counts its own two bytes but not the marker: 00 10 means 16, so i
        // moves on by 18. Jumping over whole segments also skips a thumbnail embedded in one,
        // whose own end marker would otherwise end the walk too early.
        const int length = (d[i + 2] << 8) | d[i + 3];
        if (length < 2)
            return false;  // not a JPEG's structure: the reader decides
        i += 2 + length;
    }
    // The data ran out, or a segment's length pointed past the end, before an end marker was met.
    return true;
}

std::variant<PickedPicture, QString> readPictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // Checked on the open file, before readAll() would bring it into memory.
    if (file.size() > maxPictureFileBytes)
        return pictureRefusalText(PictureRefusal::TooLarge);
    auto read = readPicture(file.readAll());
    if (auto* picture = std::get_if<PickedPicture>(&read))
        return std::move(*picture);
    return pictureRefusalText(std::get<PictureRefusal>(read));
}

QString pictureRefusalText(PictureRefusal refusal) {
    static_assert(maxPictureFileBytes == 32 * 1024 * 1024, "the message names the limit");
    switch (refusal) {
        case PictureRefusal::TooLarge:
            return mw::tr("That picture is larger than 32 MB.");
        case PictureRefusal::Damaged:
            return mw::tr("That picture is damaged: part of it is missing.");
        // Shares the text after the switch, so the function returns something for a value outside
        // the enum too.
        case PictureRefusal::NotAPicture:
            break;
    }
    return mw::tr("That file is not a picture the app can read.");
}

std::variant<PickedPicture, PictureRefusal> readPicture(const QByteArray& bytes) {
    if (bytes.size() > maxPictureFileBytes)
        return PictureRefusal::TooLarge;
    if (bytes.isEmpty())
        return PictureRefusal::NotAPicture;
    if (isCutShortJpeg(bytes))
        return PictureRefusal::Damaged;
    QBuffer buffer;
    // The data must be set before open(): QBuffer ignores setData() on an open buffer.
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return PictureRefusal::NotAPicture;
    QImageReader reader(&buffer);  // the format from the bytes, not a name
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(pictureAllocationLimitMb);
    // Applies the orientation stored in the file to the pixels, so the size below is that of the
    // upright picture and the new file does not depend on the old orientation tag.
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return PictureRefusal::NotAPicture;
    const QSize size = pickedPictureSize(image.size());
    // The aspect ratio can be ignored because the target size is already in proportion.
    if (size != image.size())
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);

    PickedPicture picked;
    QBuffer out(&picked.bytes);
    out.open(QIODevice::WriteOnly);
    // Judged on the pixels, not the format: an image with an alpha channel but no see-through
    // pixel goes out as JPEG.
    if (hasTransparency(image)) {
        QImageWriter writer(&out, "png");
        writer.setQuality(pngQualityForLevel6);
        if (!writer.write(image.convertToFormat(QImage::Format_ARGB32)))
            return PictureRefusal::NotAPicture;
        picked.mime = QStringLiteral("image/png");
    } else {
        QImageWriter writer(&out, "jpeg");
        writer.setQuality(85);
        if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
            return PictureRefusal::NotAPicture;
        picked.mime = QStringLiteral("image/jpeg");
    }
    if (picked.bytes.isEmpty())
        return PictureRefusal::NotAPicture;
    return picked;
}

}  // namespace mw
