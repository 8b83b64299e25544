/*
 * Decodes the logo, works out its size in printer dots, scales it and makes it 1-bit.
 */
#include "output/raster/LogoRaster.h"

#include "output/raster/ImageRaster.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace mw {

// Both picture sides must be above zero, as they divide here; logoRaster checks that first. A 1000
// x 500 picture on 576 dots aims at 317 wide, a factor of 0.317; that would be 158.5 high, so the
// factor drops to 0.28 and the logo is 280 x 140.
LogoSize logoSize(int pictureWidth, int pictureHeight, int paperDots) {
    const double target = std::round(0.55 * paperDots);
    double k = target / pictureWidth;
    if (pictureHeight * k > 140)
        k = 140.0 / pictureHeight;
    k = std::min(k, 1.0);
    const auto clampTo = [](double v, int lo, int hi) {
        // The inner max keeps the upper bound from falling below the lower one on very narrow
        // paper. The minimum can bend the proportions: a height of 3 becomes 8.
        return std::max(lo, std::min(static_cast<int>(std::lround(v)), std::max(lo, hi)));
    };
    return {clampTo(pictureWidth * k, 8, paperDots), clampTo(pictureHeight * k, 8, 4000)};
}

std::optional<RasterImage> logoRaster(QByteArrayView bytes, int paperDots) {
    QImage picture = QImage::fromData(bytes);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return std::nullopt;
    const LogoSize size = logoSize(picture.width(), picture.height(), paperDots);
    // Smooth scaling averages the pixels each new one covers; premultiplied so transparent
    // pixels lend no colour to their neighbours.
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                  .scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return rasterFromImage(picture);
}

}  // namespace mw
