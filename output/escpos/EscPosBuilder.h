#pragma once
// Receipt-printer commands appended to one growing buffer; every call returns the builder so
// that calls chain. bytes() shows the job so far, take() hands it out.
#include "output/escpos/RasterImage.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace mw {

class EscPosBuilder {
  public:
    // The most data one QR command stores: a version 40 symbol at level M holds 2331 bytes.
    // A longer text would be a command the printer cannot carry out.
    static constexpr qsizetype kQrMaxBytes = 2331;
    static bool fitsQr(const QString& text);

    EscPosBuilder& initialize();  // reset, then code page 19 (858)
    EscPosBuilder& align(int n);  // 0 left, 1 centre, 2 right
    EscPosBuilder& bold(bool on);
    EscPosBuilder& size(int width, int height);  // 1 to 8 each
    EscPosBuilder& text(const QString& s);       // through the character map, "?" for the rest
    EscPosBuilder& line(const QString& s = QString());
    EscPosBuilder& feed(int lines);  // 0 to 255
    EscPosBuilder& cut();
    EscPosBuilder& openDrawer();
    EscPosBuilder& raster(const RasterImage& image);  // bands of at most 128 rows
    EscPosBuilder& qr(const QString& text);           // nothing when the text does not fit (fitsQr)

    const QByteArray& bytes() const { return buf_; }
    QByteArray take() { return std::move(buf_); }

  private:
    EscPosBuilder& put(std::initializer_list<unsigned char> bytes);

    QByteArray buf_;
};

}  // namespace mw
