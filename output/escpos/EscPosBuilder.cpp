/*
 * Builds a print job as ESC/POS bytes in buf_ without talking to a printer. Alignment, bold and
 * size stay in force for the text that follows until they are changed, so the order of calls is
 * the order of effects. initialize() belongs at the start, since its reset would undo earlier
 * settings.
 */
#include "output/escpos/EscPosBuilder.h"

#include "output/escpos/ReceiptCharMap.h"

#include <algorithm>

namespace mw {

namespace {

constexpr unsigned char ESC = 0x1B;
constexpr unsigned char GS = 0x1D;
constexpr int kBandRows = 128;

// low() and high() split a number into the two bytes the commands expect, low byte first: 300
// becomes 0x2C, 0x01.
unsigned char low(qsizetype n) {
    return static_cast<unsigned char>(n & 0xFF);
}
unsigned char high(qsizetype n) {
    return static_cast<unsigned char>((n >> 8) & 0xFF);
}

}  // namespace

// Counted in UTF-8 bytes, not characters, so accented or non-Latin text reaches the limit sooner.
bool EscPosBuilder::fitsQr(const QString& text) {
    return text.toUtf8().size() <= kQrMaxBytes;
}

EscPosBuilder& EscPosBuilder::put(std::initializer_list<unsigned char> bytes) {
    for (unsigned char b : bytes)
        buf_.append(static_cast<char>(b));
    return *this;
}

EscPosBuilder& EscPosBuilder::initialize() {
    // The reset comes first, as it would also undo the choice of code page.
    return put({ESC, 0x40, ESC, 0x74, 0x13});
}

EscPosBuilder& EscPosBuilder::align(int n) {
    return put({ESC, 0x61, static_cast<unsigned char>(std::clamp(n, 0, 2))});
}

EscPosBuilder& EscPosBuilder::bold(bool on) {
    return put({ESC, 0x45, static_cast<unsigned char>(on ? 1 : 0)});
}

EscPosBuilder& EscPosBuilder::size(int width, int height) {
    const int w = std::clamp(width, 1, 8), h = std::clamp(height, 1, 8);
    // Width sits in the upper four bits and height in the lower, each less one: size(2, 3) gives
    // 16 + 2 = 0x12.
    return put({GS, 0x21, static_cast<unsigned char>((w - 1) * 16 + (h - 1))});
}

EscPosBuilder& EscPosBuilder::text(const QString& s) {
    buf_.reserve(buf_.size() + s.size());
    // Going by code points makes a character outside the 16-bit range one "?" instead of two.
    for (char32_t c : s.toUcs4()) {
        if (c == 10 || (c >= 32 && c <= 126))
            buf_.append(static_cast<char>(c));
        else
            buf_.append(receiptCharByte(c).value_or('?'));
    }
    return *this;
}

EscPosBuilder& EscPosBuilder::line(const QString& s) {
    text(s);
    return put({0x0A});
}

EscPosBuilder& EscPosBuilder::feed(int lines) {
    // The count is a single byte, so 300 is held at 255 instead of wrapping to 44.
    return put({ESC, 0x64, static_cast<unsigned char>(std::clamp(lines, 0, 255))});
}

EscPosBuilder& EscPosBuilder::cut() {
    return put({GS, 0x56, 0x42, 0x03});
}

// Pin 2, 50 units on, 250 units off.
EscPosBuilder& EscPosBuilder::openDrawer() {
    return put({ESC, 0x70, 0x00, 0x32, 0xFA});
}

EscPosBuilder& EscPosBuilder::raster(const RasterImage& image) {
    const qsizetype rowBytes = image.bytesPerRow();
    const QByteArray& data = image.data();
    buf_.reserve(buf_.size() + data.size() + (image.height() / kBandRows + 1) * 8);
    // Each band is a complete command with its own 8-byte header: 300 rows go out as 128, 128 and
    // 44.
    for (int top = 0; top < image.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, image.height() - top);
        put({GS, 0x76, 0x30, 0x00, low(rowBytes), high(rowBytes), low(rows), high(rows)});
        buf_.append(data.constData() + top * rowBytes, rows * rowBytes);
    }
    return *this;
}

EscPosBuilder& EscPosBuilder::qr(const QString& text) {
    const QByteArray data = text.toUtf8();
    // Too long a text adds no bytes at all, and the chain goes on; a caller that needs to know
    // asks fitsQr() first.
    if (data.size() > kQrMaxBytes)
        return *this;
    // The length covers the three bytes before the data as well: 2331 bytes give 2334, sent as
    // 0x1E, 0x09.
    const qsizetype n = data.size() + 3;
    // The settings and the data must be in place before the last command prints the symbol.
    put({GS, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, 0x32, 0x00});  // model 2
    put({GS, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, 0x06});        // module of 6 dots
    put({GS, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, 0x31});        // error correction M
    put({GS, 0x28, 0x6B, low(n), high(n), 0x31, 0x50, 0x30});   // store the data
    buf_.append(data);
    return put({GS, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30});  // print it
}

}  // namespace mw
