// Chosen pictures re-encoded for upload: sizes, formats by transparency, formats recognised
// by content, and the files refused before they are decoded.
#include "output/pictures/PictureReencoding.h"

#include "support/GuiTestApp.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <optional>
#include <variant>

namespace {

// Draws pictures in memory, encodes them and passes the bytes to mw::readPicture, which returns a
// variant holding either a PickedPicture or a PictureRefusal. Accepted pictures are decoded again,
// so size and format are judged from the bytes produced and not only from the reported mime. A PNG
// that claims an enormous size is assembled by hand, with a checksum computed here, because
// encoding a real one would need the memory that the refusal is meant to spare. The fixture asks
// for the GUI application before each test, and the tests share no pictures.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The default RGB32 format has no alpha channel, so a caller that needs transparency must pass
// ARGB32.
QImage filled(int w, int h, QColor color, QImage::Format format = QImage::Format_RGB32) {
    QImage image(w, h, format);
    image.fill(color);
    return image;
}

QImage decoded(const QByteArray& bytes) {
    return QImage::fromData(bytes);
}

// One big-endian CRC-32 as PNG chunks carry it.
quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        // The cast keeps a byte such as 0x89 from being sign-extended where char is signed, which
        // would flip the upper 24 bits as well.
        crc ^= static_cast<quint8>(ch);
        // The bits are taken lowest first. 0u - (crc & 1u) is all ones when the low bit is set and
        // zero otherwise, so the polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims a picture of the size, with no pixels behind it.
QByteArray pngHeaderOnly(quint32 width, quint32 height) {
    // Gives the highest byte first, as PNG wants: 13 becomes 00 00 00 0D. The length of 4 is
    // passed explicitly because the bytes may be zeros, which would otherwise end the array early.
    auto be = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    // Width and height take 4 bytes each and the rest takes 5, which makes the 13 given as the
    // chunk length below. The checksum covers the chunk type and its data, but not that length.
    const QByteArray ihdr =
        QByteArray("IHDR") + be(width) + be(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be(13) + ihdr + be(crc32(ihdr));
}

class PictureReencodingTest : public ::testing::Test {
  protected:
    void SetUp() override { mwtest::guiApp(); }
};

TEST_F(PictureReencodingTest, SizesAndFormats) {
    // At 300 x 200 the picture is already within 320 on both sides, so its size must stay. Its
    // single pixel with alpha 128 has to be enough to choose PNG.
    QImage halfClear = filled(300, 200, QColor(10, 120, 200), QImage::Format_ARGB32);
    halfClear.setPixelColor(5, 5, QColor(10, 120, 200, 128));
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize size;
        const char* mime;
    };
    // The longer side comes down to 320 and the other follows, rounded: 1000 x 3000 gives 1000 *
    // 320 / 3000 = 106.67, so 107. The 200 x 100 case shows that small pictures are not enlarged,
    // and that an alpha channel with only opaque pixels still gives JPEG.
    const Case cases[] = {
        {"4000 x 3000 photo", encoded(filled(4000, 3000, Qt::darkGreen), "JPG"), {320, 240}, "image/jpeg"},
        {"1000 x 2000 scan", encoded(filled(1000, 2000, Qt::white), "PNG"), {160, 320}, "image/jpeg"},
        {"1000 x 3000 rounds", encoded(filled(1000, 3000, Qt::gray), "PNG"), {107, 320}, "image/jpeg"},
        {"opaque 200 x 100 PNG",
         encoded(filled(200, 100, Qt::red, QImage::Format_ARGB32), "PNG"),
         {200, 100},
         "image/jpeg"},
        {"one half-transparent pixel", encoded(halfClear, "PNG"), {300, 200}, "image/png"},
        {"square", encoded(filled(900, 900, Qt::blue), "BMP"), {320, 320}, "image/jpeg"},
        {"wide", encoded(filled(640, 100, Qt::yellow), "PPM"), {320, 50}, "image/jpeg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A format Qt cannot write leaves the array empty. Stopping here keeps that from looking
        // like a refusal by readPicture.
        ASSERT_FALSE(c.bytes.isEmpty());
        const auto read = mw::readPicture(c.bytes);
        const auto* picked = std::get_if<mw::PickedPicture>(&read);
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->mime, c.mime);
        const QImage back = decoded(picked->bytes);
        EXPECT_EQ(back.size(), c.size);
        QBuffer buffer;
        buffer.setData(picked->bytes);
        buffer.open(QIODevice::ReadOnly);
        // The buffer has no file name, so Qt names the format from the content alone. The QString
        // makes this a comparison of text and not of pointers.
        EXPECT_EQ(QImageReader::imageFormat(&buffer), c.mime == QString("image/png") ? "png" : "jpeg");
    }
}

TEST_F(PictureReencodingTest, WebpIsReadByItsContent) {
    if (!QImageReader::supportedImageFormats().contains("webp"))
        GTEST_SKIP() << "no WebP plugin (qt6-image-formats-plugins)";
    const QByteArray webp = encoded(filled(640, 480, Qt::magenta), "WEBP");
    const auto read = mw::readPicture(webp);
    const auto* picked = std::get_if<mw::PickedPicture>(&read);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(decoded(picked->bytes).size(), QSize(320, 240));
}

TEST_F(PictureReencodingTest, RefusesTextHugeFilesAndPicturesTooLargeToDecode) {
    // A picture that is accepted gives nullopt, so the comparison fails as an ordinary expectation
    // instead of std::get throwing.
    const auto refusal = [](const QByteArray& bytes) {
        const auto read = mw::readPicture(bytes);
        return std::holds_alternative<mw::PictureRefusal>(read)
                   ? std::optional(std::get<mw::PictureRefusal>(read))
                   : std::nullopt;
    };
    EXPECT_EQ(refusal("just some text, saved as picture.png"), mw::PictureRefusal::NotAPicture);
    EXPECT_EQ(refusal(QByteArray()), mw::PictureRefusal::NotAPicture);
    QByteArray big = encoded(filled(10, 10, Qt::red), "PNG");
    // The padding alone equals the limit, so the PNG's own bytes push the file over it. The start
    // is still a valid picture, which leaves size as the reason for refusal.
    big.append(QByteArray(mw::maxPictureFileBytes, '\0'));
    EXPECT_EQ(refusal(big), mw::PictureRefusal::TooLarge);
    // 60000 x 60000 is 3.6 thousand million pixels, about 14.4 GB at 4 bytes each. The file itself
    // is tiny, so the answer is NotAPicture, while TooLarge speaks of file size.
    EXPECT_EQ(refusal(pngHeaderOnly(60000, 60000)), mw::PictureRefusal::NotAPicture);
}

TEST_F(PictureReencodingTest, RefusalsSayWhatIsWrong) {
    QImage photo(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    const QByteArray jpeg = encoded(photo, "JPG");
    QByteArray big = encoded(filled(10, 10, Qt::red), "PNG");
    big.append(QByteArray(mw::maxPictureFileBytes, '\0'));
    struct Case {
        const char* name;
        QByteArray bytes;
        mw::PictureRefusal refusal;
        const char* text;
    };
    // The last two bytes of a JPEG are its end marker, so chopping them loses no pixel data and
    // must still count as damage.
    const Case cases[] = {
        {"over 32 MB", big, mw::PictureRefusal::TooLarge, "That picture is larger than 32 MB."},
        {"JPEG cut in half", jpeg.left(jpeg.size() / 2), mw::PictureRefusal::Damaged,
         "That picture is damaged: part of it is missing."},
        {"JPEG without its last two bytes", jpeg.chopped(2), mw::PictureRefusal::Damaged,
         "That picture is damaged: part of it is missing."},
        {"JPEG headers only", jpeg.left(40), mw::PictureRefusal::Damaged,
         "That picture is damaged: part of it is missing."},
        {"text", "just some text", mw::PictureRefusal::NotAPicture,
         "That file is not a picture the app can read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = mw::readPicture(c.bytes);
        ASSERT_TRUE(std::holds_alternative<mw::PictureRefusal>(read));
        EXPECT_EQ(std::get<mw::PictureRefusal>(read), c.refusal);
        EXPECT_EQ(mw::pictureRefusalText(c.refusal), QString(c.text));
    }
    // The whole JPEG, and one with bytes after its end (as some cameras write), are read.
    EXPECT_FALSE(mw::isCutShortJpeg(jpeg));
    EXPECT_TRUE(std::holds_alternative<mw::PickedPicture>(mw::readPicture(jpeg)));
    EXPECT_TRUE(std::holds_alternative<mw::PickedPicture>(mw::readPicture(jpeg + QByteArray(100, 'x'))));
    // The cut half decodes as a picture with grey rows: the check is what refuses it.
    EXPECT_FALSE(QImage::fromData(jpeg.left(jpeg.size() / 2)).isNull());
}

TEST_F(PictureReencodingTest, TransparencyLooksAtEveryPixel) {
    QImage opaque = filled(4, 4, Qt::black, QImage::Format_ARGB32);
    EXPECT_FALSE(mw::hasTransparency(opaque));
    // The pixel is the last one of the 4 x 4 picture and 254 is one step below opaque, so neither
    // an early stop nor a looser threshold would pass.
    opaque.setPixelColor(3, 3, QColor(0, 0, 0, 254));
    EXPECT_TRUE(mw::hasTransparency(opaque));
    EXPECT_FALSE(mw::hasTransparency(filled(4, 4, Qt::black)));
}

}  // namespace
