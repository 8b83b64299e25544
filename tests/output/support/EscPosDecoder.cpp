/*
 * Turns the bytes of an ESC/POS print job back into readable commands, text lines and pictures
 * that a test can compare. The decoder walks the bytes with one index, and a command moves it on
 * only once its bytes are known to be there. Text gathers until a line feed, and raster bands
 * gather until something else follows, when they are joined into one picture. The first byte it
 * cannot place ends the walk with an error that gives its position, so a job is accepted only when
 * it is understood to the end.
 */
#include "output/support/EscPosDecoder.h"

#include "output/escpos/ReceiptCharMap.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <map>

namespace mwtest {

namespace {

// ASCII stands for itself; other bytes go through the printer's character map read backwards. A
// byte the map lacks becomes U+FFFD, so it shows in the text instead of vanishing.
QChar decodeByte(unsigned char b) {
    if (b >= 0x20 && b <= 0x7E)
        return QChar(b);
    static const std::map<unsigned char, char32_t> reverse = [] {
        std::map<unsigned char, char32_t> m;
        for (const auto& [c, byte] : mw::receiptCharMap())
            m.emplace(byte, c);  // the first character of a byte wins
        return m;
    }();
    const auto it = reverse.find(b);
    return it == reverse.end() ? QChar(0xFFFD) : QChar(static_cast<char16_t>(it->second));
}

std::string hex(unsigned char b) {
    static const char* digits = "0123456789ABCDEF";
    return std::string{digits[b >> 4], digits[b & 15]};
}

// One raster command's dots, eight to a byte, row after row without padding.
struct Band {
    int rowBytes = 0;
    int rows = 0;
    QByteArray data;
};

// Stacks the bands from top to bottom. There must be at least one, and they must share one width,
// since the first sets it for the picture; flushBands and the width check in decodeEscPos see to
// both.
QImage pictureOf(const std::vector<Band>& bands) {
    int height = 0;
    for (const Band& b : bands)
        height += b.rows;
    const int width = bands.front().rowBytes * 8;
    QImage img(width, height, QImage::Format_Grayscale8);
    img.fill(Qt::white);
    int y = 0;
    for (const Band& b : bands) {
        for (int r = 0; r < b.rows; ++r, ++y) {
            // QImage pads its rows to four bytes, so the start of a row is asked for and not
            // computed.
            uchar* line = img.scanLine(y);
            for (int x = 0; x < width; ++x) {
                const auto byte = static_cast<unsigned char>(b.data[r * b.rowBytes + x / 8]);
                // The leftmost dot is the highest bit, and a set bit is black: x = 10 reads byte 1
                // with the mask 0x20.
                if (byte & (0x80 >> (x % 8)))
                    line[x] = 0;
            }
        }
    }
    return img;
}

}  // namespace

// Matches the bare command or the command followed by a blank, so "line" finds both "line" and
// "line Milk", and "qr" finds the whole group.
std::vector<std::string> EscPosJob::only(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& c : commands)
        if (c == kind || c.rfind(kind + " ", 0) == 0)
            out.push_back(c);
    return out;
}

// Numbers the files from 1 and creates the folder first. A picture that could not be written is
// missing from the result, so compare its length with the number of pictures.
QStringList EscPosJob::savePictures(const QString& stem) const {
    QStringList paths;
    QDir().mkpath(QFileInfo(stem).absolutePath());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QString path = stem + QStringLiteral("-%1.png").arg(i + 1);
        if (pictures[i].save(path))
            paths << path;
    }
    return paths;
}

EscPosJob decodeEscPos(const QByteArray& bytes) {
    EscPosJob job;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    QString text;
    std::vector<Band> bands;
    auto flushBands = [&] {
        if (!bands.empty())
            job.pictures.push_back(pictureOf(bands));
        bands.clear();
    };
    auto fail = [&](const std::string& why) {
        // The index is not moved on a failure, so it still points at the start of the command at
        // fault.
        job.error = QString::fromStdString(why + " at byte " + std::to_string(i));
    };
    // Counts from the current byte inclusive: need(2) makes p[i + 1] readable.
    auto need = [&](qsizetype k) { return i + k <= n; };
    while (i < n && job.ok()) {
        const unsigned char b = p[i];
        // Anything other than a further raster command ends the picture. need(2) comes first so
        // that a lone last byte is not read past.
        if (b != 0x1D || !need(2) || p[i + 1] != 0x76)
            flushBands();
        if (b == 0x0A) {
            job.commands.push_back(text.isEmpty() ? "line" : "line " + text.toStdString());
            job.lines << text;
            text.clear();
            ++i;
        } else if (b >= 0x20 && b != 0x7F) {
            text += decodeByte(b);
            ++i;
        } else if (!text.isEmpty()) {
            // A control byte other than a line feed may not interrupt text, so commands stand
            // between whole lines.
            fail("text not ended by a line feed");
        } else if (b == 0x1B && need(2)) {
            const unsigned char c = p[i + 1];
            if (c == 0x40) {
                job.commands.push_back("init");
                i += 2;
            } else if (c == 0x74 && need(3)) {
                job.commands.push_back("codepage " + std::to_string(p[i + 2]));
                i += 3;
            } else if (c == 0x61 && need(3)) {
                job.commands.push_back("align " + std::to_string(p[i + 2]));
                i += 3;
            } else if (c == 0x45 && need(3) && p[i + 2] <= 1) {
                job.commands.push_back(p[i + 2] ? "bold on" : "bold off");
                i += 3;
            } else if (c == 0x64 && need(3)) {
                job.commands.push_back("feed " + std::to_string(p[i + 2]));
                i += 3;
            } else if (c == 0x70 && need(5) && p[i + 2] == 0 && p[i + 3] == 0x32 && p[i + 4] == 0xFA) {
                // The drawer is recognised with exactly these three arguments; others are reported
                // as unknown.
                job.commands.push_back("drawer");
                i += 5;
            } else {
                fail("unknown ESC command " + hex(c));
            }
        } else if (b == 0x1D && need(2)) {
            const unsigned char c = p[i + 1];
            if (c == 0x21 && need(3)) {
                // The high four bits hold the width and the low four the height, both less one:
                // 0x11 is "2x2".
                job.commands.push_back("size " + std::to_string((p[i + 2] >> 4) + 1) + "x" +
                                       std::to_string((p[i + 2] & 15) + 1));
                i += 3;
            } else if (c == 0x56 && need(4) && p[i + 2] == 0x42 && p[i + 3] == 0x03) {
                job.commands.push_back("cut");
                i += 4;
            } else if (c == 0x76 && need(8) && p[i + 2] == 0x30 && p[i + 3] == 0) {
                Band band;
                // Both sizes have their low byte first: 0x48 0x00 is 72 bytes, or 576 dots,
                // across.
                band.rowBytes = p[i + 4] | (p[i + 5] << 8);
                band.rows = p[i + 6] | (p[i + 7] << 8);
                // Multiplied as qsizetype, because two 16-bit sizes can exceed an int.
                const qsizetype size = qsizetype(band.rowBytes) * band.rows;
                if (!need(8 + size) || band.rowBytes == 0) {
                    fail("raster band shorter than its header says");
                    break;
                }
                // A band of another width starts a new picture.
                if (!bands.empty() && bands.back().rowBytes != band.rowBytes)
                    flushBands();
                band.data = bytes.mid(i + 8, size);
                job.commands.push_back("raster " + std::to_string(band.rowBytes) + "x" +
                                       std::to_string(band.rows));
                bands.push_back(std::move(band));
                i += 8 + size;
            } else if (c == 0x28 && need(8) && p[i + 2] == 0x6B) {
                // The length counts what follows it, so the whole command takes 5 + len bytes. At
                // least 3 are required, which guarantees that args[0] below exists.
                const qsizetype len = p[i + 3] | (p[i + 4] << 8);
                if (!need(5 + len) || len < 3 || p[i + 5] != 0x31) {
                    fail("broken QR command");
                    break;
                }
                const unsigned char fn = p[i + 6];
                const QByteArray args = bytes.mid(i + 7, len - 2);
                // The size is given because the second byte is zero and would end a plain literal.
                // Further down, an ecc argument of 0x31 picks "M" from "LMQH", and store drops its
                // leading 0x30 to leave the code's text.
                if (fn == 0x41 && len == 4 && args == QByteArray("\x32\x00", 2))
                    job.commands.push_back("qr model 2");
                else if (fn == 0x43 && len == 3)
                    job.commands.push_back("qr size " + std::to_string(static_cast<unsigned char>(args[0])));
                else if (fn == 0x45 && len == 3 && args[0] >= 0x30 && args[0] <= 0x33)
                    job.commands.push_back(std::string("qr ecc ") + "LMQH"[args[0] - 0x30]);
                else if (fn == 0x50 && args.startsWith('\x30'))
                    job.commands.push_back("qr store " + args.mid(1).toStdString());
                else if (fn == 0x51 && len == 3 && args[0] == 0x30)
                    job.commands.push_back("qr print");
                else
                    fail("unknown QR function " + hex(fn));
                if (job.ok())
                    i += 5 + len;
            } else {
                fail("unknown GS command " + hex(c));
            }
        } else {
            // An ESC or GS as the very last byte ends up here too, since need(2) fails for it.
            fail("unknown byte " + hex(b));
        }
    }
    // A picture at the very end has no following byte to close it.
    flushBands();
    // An earlier error is kept, as it tells where decoding really stopped.
    if (job.ok() && !text.isEmpty())
        job.error = QStringLiteral("text not ended by a line feed at the end of the job");
    return job;
}

}  // namespace mwtest
