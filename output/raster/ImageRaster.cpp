#include "output/raster/ImageRaster.h"

#include <cstring>

namespace mw {

RasterImage rasterFromImage(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const int w = rgba.width();
    const int h = rgba.height();
    // Scan lines may be padded; fromRgba takes rows back to back.
    QByteArray pixels(qsizetype(w) * h * 4, Qt::Uninitialized);
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + qsizetype(y) * w * 4, rgba.constScanLine(y), std::size_t(w) * 4);
    return RasterImage::fromRgba(pixels, w, h);
}

}  // namespace mw
