#pragma once
// A drawn picture made 1-bit for the receipt printer.
#include "output/escpos/RasterImage.h"

#include <QImage>

namespace mw {

// The picture's straight (not premultiplied) RGBA pixels through RasterImage::fromRgba.
RasterImage rasterFromImage(const QImage& image);

}  // namespace mw
