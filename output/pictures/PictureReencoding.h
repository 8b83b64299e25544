#pragma once
// Pictures chosen for upload, decoded by their content and re-encoded small: at most 320
// pixels on the longer side, PNG when a pixel is see-through, else JPEG.
#include "output/pictures/PickedPicture.h"

#include <QByteArray>
#include <QImage>

#include <variant>

namespace mw {

// Larger files are refused before anything is decoded.
inline constexpr qint64 maxPictureFileBytes = 32 * 1024 * 1024;
// Nor is a picture decoded that would take more memory than this (megabytes).
inline constexpr int pictureAllocationLimitMb = 256;
inline constexpr int pickedPictureMaxSide = 320;

enum class PictureRefusal {
    TooLarge,     // more bytes than maxPictureFileBytes
    Damaged,      // a picture cut short: its bytes end before the picture does
    NotAPicture,  // no picture the readers know, or one too large to decode
};

// The picture re-encoded, or why it was refused.
std::variant<PickedPicture, PictureRefusal> readPicture(const QByteArray& bytes);
// What the user is told about a refused picture, in the interface's language.
QString pictureRefusalText(PictureRefusal refusal);
// The picture file re-encoded, or what the user is told about it: the file's own error when it
// cannot be opened, else the refusal's text. A file over the limit is never read in.
std::variant<PickedPicture, QString> readPictureFile(const QString& path);
// True when the bytes begin as a JPEG but end before its end-of-image marker. JPEG readers
// fill the missing rows with grey and report success, so a cut file is caught here.
bool isCutShortJpeg(const QByteArray& bytes);
// True when some pixel's alpha is below full.
bool hasTransparency(const QImage& picture);
// The size a picture keeps: the longer side cut to 320, the other in proportion, rounded.
QSize pickedPictureSize(const QSize& size);

}  // namespace mw
