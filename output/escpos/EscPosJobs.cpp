/*
 * Builds the whole byte stream of one receipt job, either as text rows or as a raster picture.
 * Both job functions share one frame: start() resets the printer, opens the drawer and prints the
 * logo, the body follows, and qrBlock() and finish() close the job with the QR code, the feed and
 * the cut. canPrintAsText() tells whether the text form suits a document, but toEscPosText() does
 * not ask it, so that choice rests with the caller.
 */
#include "output/escpos/EscPosJobs.h"

#include "output/escpos/EscPosBuilder.h"
#include "output/escpos/ReceiptCharMap.h"
#include "output/receipt/ReceiptText.h"

#include <QList>

namespace mw {

namespace {

// Goes by whole code points, so a surrogate pair is looked up as one character. An empty text
// passes.
bool allPrintAsText(const QString& s) {
    for (char32_t c : s.toUcs4())
        if (!printsAsText(c))
            return false;
    return true;
}

// A letter of a script the code page has none of (Devanagari, Bengali, Cyrillic…) or a
// currency sign it lacks (₹, ৳): text would print it as "?". A Latin letter missing from the
// table, a mark or another symbol is not one.
bool lacksScript(const QString& s) {
    for (char32_t c : s.toUcs4()) {
        if (printsAsText(c))
            continue;
        // Tested before the script, because a sign such as ₹ belongs to the Common script and
        // would pass the test below.
        if (QChar::category(c) == QChar::Symbol_Currency)
            return true;
        const QChar::Script script = QChar::script(c);
        if (script != QChar::Script_Latin && script != QChar::Script_Common &&
            script != QChar::Script_Inherited)
            return true;
    }
    return false;
}

void start(EscPosBuilder& b, const PrinterSettings& settings, bool drawerWanted,
           const std::optional<RasterImage>& logo) {
    // Has to come first: it selects the code page that the text is encoded for.
    b.initialize();
    if (drawerWanted && settings.drawer)
        b.openDrawer();
    if (logo)
        b.align(1).raster(*logo).line();
}

// A QR text the printer's command cannot hold is left off rather than sent broken.
void qrBlock(EscPosBuilder& b, const std::optional<QString>& qr) {
    if (qr && EscPosBuilder::fitsQr(*qr))
        b.align(1).qr(*qr).line();
}

void finish(EscPosBuilder& b, const PrinterSettings& settings) {
    // The cutter of a receipt printer sits beyond the print head, so without the feed the cut
    // would fall above the last printed lines.
    b.feed(settings.cut ? 4 : 6);
    if (settings.cut)
        b.cut();
}

}  // namespace

int textColumns(const PrinterSettings& settings) {
    return settings.paper == 58 ? 32 : 48;
}

bool canPrintAsText(const ReceiptDocument& doc, const PrinterSettings& settings) {
    if (settings.mode == QLatin1String("graphic"))
        return false;
    const bool forced = settings.mode == QLatin1String("text");
    for (const ReceiptLine& line : doc.lines) {
        // An emoji shows the difference: forced text mode accepts it and prints a substitute,
        // while the automatic mode refuses the document.
        const bool fits = forced ? !lacksScript(line.text) && !lacksScript(line.right)
                                 : allPrintAsText(line.text) && allPrintAsText(line.right);
        if (!fits)
            return false;
    }
    return true;
}

QByteArray toEscPosText(const ReceiptDocument& doc, const PrinterSettings& settings, bool drawerWanted) {
    const int W = textColumns(settings);
    EscPosBuilder b;
    start(b, settings, drawerWanted, doc.logo);
    for (const ReceiptLine& line : doc.lines) {
        const int w = line.large ? W / 2 : W;
        // Bold and size stay on in the printer until changed, so each line sets both, even to
        // switch them off.
        b.bold(line.bold);
        if (line.large)
            b.size(2, 2);
        else
            b.size(1, 1);
        if (line.kind == RowKind::rule) {
            b.align(0).line(QString(W, QLatin1Char('-')));
            continue;
        }
        b.align(line.kind == RowKind::center ? 1 : 0);
        // One line may wrap into several rows. The wrapping and the padding use the same w, which
        // for large text is half the columns: 24 of 48, or 16 of 32.
        for (const TextRow& row : textRows(line, w))
            b.line(row.right.isEmpty() ? row.left : padPair(row.left, row.right, w));
    }
    // The same test as in qrBlock(), repeated so that the style reset is sent only when a code
    // follows.
    if (doc.qr && EscPosBuilder::fitsQr(*doc.qr)) {
        b.bold(false).size(1, 1);
        qrBlock(b, doc.qr);
    }
    b.bold(false).size(1, 1).align(0);
    finish(b, settings);
    return b.take();
}

QByteArray escPosGraphicJob(const RasterImage& receipt, const PrinterSettings& settings, bool drawerWanted,
                            const std::optional<RasterImage>& logo, const std::optional<QString>& qr) {
    EscPosBuilder b;
    start(b, settings, drawerWanted, logo);
    // start() leaves the alignment centred after a logo, so the receipt picture sets it back to
    // the left.
    b.align(0).raster(receipt);
    qrBlock(b, qr);
    b.align(0);
    finish(b, settings);
    return b.take();
}

}  // namespace mw
