#pragma once
// Where the PDF layout measures and draws. Blocks work in logical coordinates, x counted
// from the leading edge of the page; the canvas mirrors them on right-to-left pages and turns
// leading and trailing into absolute left and right, because Qt would otherwise swap a
// relative alignment a second time under a right-to-left text direction.
#include "output/fonts/PdfFontSet.h"
#include "output/pdf/PdfStyle.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPaintDevice;
class QPainter;

namespace mw {

// Text laid out for one box width: its lines stand at y = lineTop(i) inside the box.
struct PdfText {
    std::shared_ptr<QTextLayout> layout;
    QColor color;
    qreal width = 0;
    int lineCount() const { return layout ? layout->lineCount() : 0; }
    qreal lineTop(int i) const { return layout->lineAt(i).y(); }
    qreal lineHeight(int i) const { return layout->lineAt(i).height(); }
    qreal height() const;
};

class PdfCanvas {
  public:
    PdfCanvas(QPaintDevice* device, const PdfFontSet& fonts, bool rightToLeft, qreal pageWidth);

    bool rightToLeft() const { return rightToLeft_; }
    qreal pageWidth() const { return pageWidth_; }
    QPainter* painter() const { return painter_; }
    void setPainter(QPainter* painter) { painter_ = painter; }

    QFont font(const PdfTextStyle& style) const;
    // The page rectangle of a logical one.
    QRectF toPage(const QRectF& logical) const;
    Qt::Alignment absolute(PdfAlign align) const;
    // Whether the alignment puts a box at the trailing end of its line (Right on a
    // left-to-right page, Left on a right-to-left one).
    bool atEnd(PdfAlign align) const;

    // Lays the text out in lines of the width ("\n" breaks a line; long lines wrap at words,
    // or anywhere when a word is wider than the box). maxLines > 0 keeps only the first ones.
    PdfText layoutText(const QString& text, const PdfTextStyle& style, qreal width, PdfAlign align,
                       int maxLines = 0) const;

    // Drawing, all in logical coordinates; nothing happens while only measuring.
    void drawText(const PdfText& text, qreal x, qreal y) const;
    void drawTextLine(const PdfText& text, int line, qreal x, qreal lineY) const;
    void fill(const QRectF& logical, const QColor& color) const;
    void horizontalLine(qreal x, qreal y, qreal width, qreal lineWidth, const QColor& color) const;
    void drawImage(const QRectF& logical, const QImage& image) const;

  private:
    QPaintDevice* device_;
    const PdfFontSet& fonts_;
    bool rightToLeft_;
    qreal pageWidth_;
    QPainter* painter_ = nullptr;
};

}  // namespace mw
