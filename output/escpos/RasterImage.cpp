/*
 * Packs RGBA pixels into one bit per dot and reads single dots back. fromRgba() ends in the
 * constructor, whose checks ensure that data_ holds exactly bytesPerRow() * height_ bytes, and
 * isBlack() relies on that when it indexes.
 */
#include "output/escpos/RasterImage.h"

#include <stdexcept>

namespace mw {

RasterImage::RasterImage(int width, int height, QByteArray data)
    : width_(width), height_(height), data_(std::move(data)) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("A raster picture cannot have a negative size.");
    // Reads data_ because the parameter has been moved from. A picture 10 dots wide and 2 high
    // needs 2 * 2 = 4 bytes.
    if (data_.size() != qsizetype(bytesPerRow()) * height)
        throw std::invalid_argument("The raster data does not match the picture's size.");
}

RasterImage RasterImage::fromRgba(QByteArrayView rgba, int width, int height) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("A raster picture cannot have a negative size.");
    if (rgba.size() < qsizetype(width) * height * 4)
        throw std::invalid_argument("The RGBA pixels do not cover the picture's size.");
    const int rowBytes = (width + 7) / 8;
    // All dots start white, so transparent pixels and the unused bits at a row's end need no
    // writing.
    QByteArray bits(qsizetype(rowBytes) * height, '\0');
    const auto* px = reinterpret_cast<const unsigned char*>(rgba.data());
    auto* out = reinterpret_cast<unsigned char*>(bits.data());
    for (int y = 0; y < height; ++y) {
        unsigned char* row = out + qsizetype(y) * rowBytes;
        for (int x = 0; x < width; ++x, px += 4) {
            if (px[3] == 0)
                continue;
            // The weights add up to 1000, so the result stays within 0 to 255. Pure red gives 76
            // and turns black; pure yellow gives 225 and stays white.
            const int luminance = (299 * px[0] + 587 * px[1] + 114 * px[2]) / 1000;
            // For x = 10 this is byte 1 of the row and bit 0x80 >> 2 = 0x20.
            if (luminance < 160)
                row[x >> 3] |= static_cast<unsigned char>(0x80 >> (x & 7));
        }
    }
    return RasterImage(width, height, std::move(bits));
}

bool RasterImage::isBlack(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    const auto byte = static_cast<unsigned char>(data_[qsizetype(y) * bytesPerRow() + (x >> 3)]);
    return byte & (0x80 >> (x & 7));
}

}  // namespace mw
