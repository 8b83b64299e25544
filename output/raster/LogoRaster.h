#pragma once
// The shop logo as the receipt printer prints it above the receipt.
#include "output/escpos/RasterImage.h"

#include <QByteArrayView>

#include <optional>

namespace mw {

struct LogoSize {
    int width = 0;
    int height = 0;
};

// At most 55% of the paper's dots wide and 140 dots high, never enlarged, at least 8 dots each
// way (and at most the paper wide, 4000 dots high).
LogoSize logoSize(int pictureWidth, int pictureHeight, int paperDots);
// Nothing when the bytes are no picture Qt can read (any common format).
std::optional<RasterImage> logoRaster(QByteArrayView bytes, int paperDots);

}  // namespace mw
