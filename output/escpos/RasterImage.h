#pragma once
// A 1-bit picture as receipt printers take it: rows from the top, (width + 7) / 8 bytes a row,
// the left-most dot of each byte in bit 7, a set bit a black dot.
#include <QByteArray>
#include <QByteArrayView>

namespace mw {

class RasterImage {
  public:
    RasterImage() = default;
    // Fails (std::invalid_argument) when the sizes are negative or data is not height rows.
    RasterImage(int width, int height, QByteArray data);

    // RGBA pixels, 4 bytes each, rows from the top with no padding. Transparent pixels are
    // white; any other pixel is black when its luminance is below 160.
    static RasterImage fromRgba(QByteArrayView rgba, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerRow() const { return (width_ + 7) / 8; }
    const QByteArray& data() const { return data_; }
    bool isBlack(int x, int y) const;

  private:
    int width_ = 0;
    int height_ = 0;
    QByteArray data_;
};

}  // namespace mw
