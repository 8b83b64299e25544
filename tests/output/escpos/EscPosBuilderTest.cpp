// Receipt-printer command bytes: each command, the character map, pictures in bands and QR.
#include "output/escpos/EscPosBuilder.h"
#include "output/escpos/ReceiptCharMap.h"
#include "output/support/EscPosDecoder.h"

#include <gtest/gtest.h>

using mw::EscPosBuilder;
using mw::RasterImage;

namespace {

// Lets expected bytes be written in spaced groups; the spaces are dropped before decoding.
QByteArray hex(const char* spaced) {
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// Both sides of a comparison go through this, so a failure prints readable bytes and the extra
// spaces between the groups of an expected text make no difference.
std::string hexOf(const QByteArray& b) {
    return b.toHex(' ').toUpper().toStdString();
}

}  // namespace

TEST(EscPosBuilder, EachCommandAppendsItsBytes) {
    struct Case {
        const char* what;
        std::function<void(EscPosBuilder&)> call;
        const char* bytes;
    };
    // The size byte holds width - 1 in its high half and height - 1 in its low half: 3x1 gives 20.
    // Each side is held to 1 to 8, so size(0, 99) becomes 1x8, which is 07. Feed is held to what
    // one byte can carry, 0 to 255. In the QR data command the length counts three fixed bytes
    // besides the text, so "AB" gives 05 00.
    const std::vector<Case> cases = {
        {"initialize", [](auto& b) { b.initialize(); }, "1B 40 1B 74 13"},
        {"align left", [](auto& b) { b.align(0); }, "1B 61 00"},
        {"align centre", [](auto& b) { b.align(1); }, "1B 61 01"},
        {"bold on", [](auto& b) { b.bold(true); }, "1B 45 01"},
        {"bold off", [](auto& b) { b.bold(false); }, "1B 45 00"},
        {"size 2x2", [](auto& b) { b.size(2, 2); }, "1D 21 11"},
        {"size 1x1", [](auto& b) { b.size(1, 1); }, "1D 21 00"},
        {"size 3x1", [](auto& b) { b.size(3, 1); }, "1D 21 20"},
        {"size clamped", [](auto& b) { b.size(0, 99); }, "1D 21 07"},
        {"size 8x8", [](auto& b) { b.size(8, 8); }, "1D 21 77"},
        {"text", [](auto& b) { b.text("Hi!"); }, "48 69 21"},
        {"line", [](auto& b) { b.line("ab"); }, "61 62 0A"},
        {"bare line", [](auto& b) { b.line(); }, "0A"},
        {"feed", [](auto& b) { b.feed(4); }, "1B 64 04"},
        {"feed clamped low", [](auto& b) { b.feed(-5); }, "1B 64 00"},
        {"feed clamped high", [](auto& b) { b.feed(300); }, "1B 64 FF"},
        {"cut", [](auto& b) { b.cut(); }, "1D 56 42 03"},
        {"drawer", [](auto& b) { b.openDrawer(); }, "1B 70 00 32 FA"},
        {"chained", [](auto& b) { b.bold(true).align(1).line("x"); }, "1B 45 01 1B 61 01 78 0A"},
        {"qr", [](auto& b) { b.qr("AB"); },
         "1D 28 6B 04 00 31 41 32 00  1D 28 6B 03 00 31 43 06  1D 28 6B 03 00 31 45 31"
         "  1D 28 6B 05 00 31 50 30 41 42  1D 28 6B 03 00 31 51 30"},
    };
    for (const Case& c : cases) {
        // A builder keeps adding to its bytes, so each case starts with a new one.
        EscPosBuilder b;
        c.call(b);
        EXPECT_EQ(hexOf(b.bytes()), hexOf(hex(c.bytes))) << c.what;
    }
}

TEST(EscPosBuilder, QrDataLengthIsItsUtf8BytesAndTooLongATextIsLeftOff) {
    EscPosBuilder b;
    b.qr(QString::fromUtf8("é€"));  // 5 UTF-8 bytes: n = 8
    EXPECT_TRUE(b.bytes().contains(hex("1D 28 6B 08 00 31 50 30 C3 A9 E2 82 AC")));

    // Each A is one byte in UTF-8, so this text is exactly as long as the limit allows.
    const QString longest(EscPosBuilder::kQrMaxBytes, 'A');
    EscPosBuilder fits;
    fits.qr(longest);
    // The length is sent low byte first: the remainder of n by 256, then n divided by 256.
    const qsizetype n = longest.size() + 3;
    EXPECT_TRUE(
        fits.bytes().contains(QByteArray("\x1D\x28\x6B") + char(n & 0xFF) + char(n >> 8) + "\x31\x50\x30"));
    EscPosBuilder tooLong;
    tooLong.qr(longest + "A");
    // One byte over the limit drops the whole code, including the setup commands that would come
    // before the data. fitsQr draws the line at the same place, so a caller can ask beforehand.
    EXPECT_TRUE(tooLong.bytes().isEmpty());
    EXPECT_TRUE(EscPosBuilder::fitsQr(longest));
    EXPECT_FALSE(EscPosBuilder::fitsQr(longest + "A"));
}

TEST(ReceiptCharMap, EveryCharacterOfTheTablePrintsAsItsByte) {
    const QString chars = QString::fromUtf8(
        "üéâäàåçêëèïîìÄÅ"
        "ÉæôöòûùÿÖÜø£Ø×"
        "áíóúñÑªº¿®¬½¼¡«»"
        "ÁÂÀ©¢¥ãÃ¤"
        "ÊËÈ€ÍÎÏÌ"
        "ÓßÔÒõÕµÚÛÙýÝ°·²"
        "\u00A0\u202F\u2019\u2013\u2014");
    const QByteArray bytes =
        hex("81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F"
            "90 91 93 94 95 96 97 98 99 9A 9B 9C 9D 9E"
            "A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF"
            "B5 B6 B7 B8 BD BE C6 C7 CF"
            "D2 D3 D4 D5 D6 D7 D8 DE"
            "E0 E1 E2 E3 E4 E5 E6 E9 EA EB EC ED F8 FA FD"
            "20 20 27 2D 2D");
    // Characters and bytes are matched by position, so both lists must have the same length.
    // Counting with size() works because every character here is a single UTF-16 unit.
    ASSERT_EQ(chars.size(), 82);
    ASSERT_EQ(bytes.size(), 82);
    EXPECT_EQ(mw::receiptCharMap().size(), 82u);
    EscPosBuilder b;
    b.text(chars);
    // The last five have no byte of their own and print as their nearest ASCII sign: both special
    // spaces as 20, the curly quote as 27 and both dashes as 2D.
    EXPECT_EQ(hexOf(b.bytes()), hexOf(bytes));
    for (char32_t c : chars.toUcs4())
        EXPECT_TRUE(mw::printsAsText(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(ReceiptCharMap, CharactersOutsideTheTablePrintOneQuestionMarkEach) {
    struct Case {
        const char* utf8;
        const char* bytes;
    };
    // Among control characters the line feed goes through as 0A, while tab, carriage return and 7F
    // become question marks like any other unknown character.
    for (const Case& c : std::vector<Case>{
             {"Ç", "3F"},  // in code page 858, but not in our table
             {"Æƒ╬", "3F 3F 3F"},
             {"a\tb\rc", "61 3F 62 3F 63"},
             {"नमस्ते", "3F 3F 3F 3F 3F 3F"},  // one per character, not per UTF-8 byte
             {"😀x", "3F 78"},                // a surrogate pair is one character
             {"~\x7F", "7E 3F"},
             {"two\nlines", "74 77 6F 0A 6C 69 6E 65 73"},
         }) {
        EscPosBuilder b;
        b.text(QString::fromUtf8(c.utf8));
        EXPECT_EQ(hexOf(b.bytes()), hexOf(hex(c.bytes))) << c.utf8;
    }
    EXPECT_FALSE(mw::printsAsText(U'Ç'));
    EXPECT_FALSE(mw::printsAsText(U'\u0928'));
    EXPECT_TRUE(mw::printsAsText(U'\t'));  // below 128: the text job takes it (and prints "?")
}

TEST(RasterImage, FromRgbaThresholdsAndBitOrder) {
    // Ten pixels in one row: transparent black, then luminance 159 (black) and 160 (white),
    // pure colours, and black at the last dot.
    const std::vector<std::array<unsigned char, 4>> px = {
        {0, 0, 0, 0},     {159, 159, 159, 1},   {160, 160, 160, 255}, {255, 0, 0, 255},     {0, 255, 0, 255},
        {0, 0, 255, 255}, {255, 255, 255, 255}, {200, 200, 200, 255}, {100, 100, 100, 255}, {0, 0, 0, 255}};
    QByteArray rgba;
    for (const auto& p : px)
        rgba.append(reinterpret_cast<const char*>(p.data()), 4);
    // Any alpha above 0 counts as fully opaque: the second pixel has alpha 1 and still prints
    // black, while the first is black too but has alpha 0 and stays white.
    const RasterImage img = RasterImage::fromRgba(rgba, 10, 1);
    EXPECT_EQ(img.bytesPerRow(), 2);
    // Dots: 0 white, 1 black, 2 white, 3 red (76) black, 4 green (149) black, 5 blue (29) black,
    // 6 white, 7 white, 8 black, 9 black; the six bits past the width stay 0.
    EXPECT_EQ(hexOf(img.data()), "5C C0");
    EXPECT_FALSE(img.isBlack(0, 0));
    EXPECT_TRUE(img.isBlack(1, 0));

    // 300 dots need 37.5 bytes, rounded up to 38 per row, hence 76 for two rows.
    const RasterImage wide = RasterImage::fromRgba(QByteArray(300 * 2 * 4, '\0'), 300, 2);
    EXPECT_EQ(wide.bytesPerRow(), 38);
    EXPECT_EQ(wide.data(), QByteArray(76, '\0'));  // transparent prints nothing

    // A 2 x 1 picture needs 8 bytes, four per pixel, so 7 are refused. A negative width is refused
    // as well, even with no data.
    EXPECT_THROW(RasterImage::fromRgba(QByteArray(7, '\0'), 2, 1), std::invalid_argument);
    EXPECT_THROW(RasterImage::fromRgba(QByteArray(), -1, 1), std::invalid_argument);
}

TEST(RasterImage, APictureGoesInBandsOf128RowsThatReadBackAsThePicture) {
    // 300 x 300 with a black diagonal and a black left column.
    QByteArray rgba(300 * 300 * 4, char(255));
    // Blackens column 0 and the diagonal in each row; in row 0 both are the same pixel. Alpha
    // stays 255 from the fill above, so these dots do print.
    for (int y = 0; y < 300; ++y)
        for (int x : {0, y}) {
            char* p = rgba.data() + (y * 300 + x) * 4;
            p[0] = p[1] = p[2] = 0;
        }
    const RasterImage img = RasterImage::fromRgba(rgba, 300, 300);
    EXPECT_EQ(static_cast<unsigned char>(img.data()[0]), 0x80);  // pixel 0 is bit 7

    EscPosBuilder b;
    b.raster(img);
    const QByteArray job = b.bytes();
    // 300 rows split into bands of 128, 128 and 44. Each band has a header of 8 bytes, and each
    // row takes 38 bytes, so the job is 24 + 11400 = 11424 bytes.
    EXPECT_EQ(job.size(), 3 * 8 + 300 * 38);
    // The header gives the bytes per row and then the rows, each low byte first: 26 00 is 38 and
    // 80 00 is 128. The last band has 2C 00, which is 44.
    EXPECT_TRUE(job.startsWith(hex("1D 76 30 00 26 00 80 00")));
    // The second band starts right after the first, at 8 + 128 * 38 = 4872, and the third at twice
    // that.
    EXPECT_EQ(job.mid(8 + 128 * 38, 8), hex("1D 76 30 00 26 00 80 00"));
    EXPECT_EQ(job.mid(2 * (8 + 128 * 38), 8), hex("1D 76 30 00 26 00 2C 00"));

    const mwtest::EscPosJob read = mwtest::decodeEscPos(job);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.commands, (std::vector<std::string>{"raster 38x128", "raster 38x128", "raster 38x44"}));
    // The decoder joins bands that follow each other, so three commands must come back as one
    // picture of full height, with no row lost or repeated where they meet.
    ASSERT_EQ(read.pictures.size(), 1u);
    EXPECT_EQ(read.savePictures(MIRROWEN_DECODED_DIR "/raster-300").size(), 1);  // for a person to look at
    const QImage& pic = read.pictures[0];
    ASSERT_EQ(pic.height(), 300);
    for (int y = 0; y < 300; y += 37)
        for (int x = 0; x < 300; x += 13)
            ASSERT_EQ(qGray(pic.pixel(x, y)) == 0, x == 0 || x == y) << x << "," << y;
}
