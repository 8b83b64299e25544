#pragma once
// Pictures chosen for upload, decoded by their content and re-encoded small: at most 320
// pixels on the longer side, PNG when a pixel is see-through, else JPEG.
#include "output/pictures/PickedPicture.h"

#include <QByteArray>
#include <QImage>

#include <optional>

namespace mw {

// Larger files are refused before anything is decoded.
inline constexpr qint64 maxPictureFileBytes = 32 * 1024 * 1024;
// Nor is a picture decoded that would take more memory than this (megabytes).
inline constexpr int pictureAllocationLimitMb = 256;
inline constexpr int pickedPictureMaxSide = 320;

// None when the bytes are too many or decode as no picture.
std::optional<PickedPicture> reencodePicture(const QByteArray& bytes);
// True when some pixel's alpha is below full.
bool hasTransparency(const QImage& picture);
// The size a picture keeps: the longer side cut to 320, the other in proportion, rounded.
QSize pickedPictureSize(const QSize& size);

}  // namespace mw
