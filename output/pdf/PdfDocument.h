#pragma once
// A PDF document laid out from a flow of blocks. The flow breaks onto new pages between
// slices; every page gets the page header blocks at its top and the footer blocks at its
// bottom. Rendering runs in two passes: the first lays everything out and counts the
// pages, the second draws, so a footer can say "2 / 5". Sizes are PDF points.
#include "output/fonts/PdfFontSet.h"
#include "output/pdf/PdfBlock.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <functional>

namespace mw {

struct PdfPageSetup {
    QSizeF size;
    qreal margin = 36;
    // A roll: each page exactly as long as its content, up to maxPageHeight, past which
    // the content goes on on another page.
    bool roll = false;

    static PdfPageSetup a4(qreal margin);
    static PdfPageSetup a4Landscape(qreal margin);
    // A strip of the width, as long as its content.
    static PdfPageSetup strip(qreal width, qreal margin);
};

class PdfDocument {
  public:
    // The longest page PDF readers are required to take (200 inches).
    static constexpr qreal maxPageHeight = 14400;

    using Footer = std::function<PdfBlocks(int page, int pageCount)>;

    PdfDocument(PdfPageSetup setup, PdfFontSet fonts, bool rightToLeft);

    void setTitle(const QString& title) { title_ = title; }
    void add(PdfBlockPtr block) { body_.push_back(std::move(block)); }
    void setPageHeader(PdfBlocks blocks) { header_ = std::move(blocks); }
    void setPageFooter(Footer footer) { footer_ = std::move(footer); }

    // The encoded file. Throws std::runtime_error when the document cannot be written.
    QByteArray render();
    // Pages of the last render.
    int pageCount() const { return pageCount_; }

    qreal contentWidth() const { return setup_.size.width() - 2 * setup_.margin; }
    const PdfFontSet& fonts() const { return fonts_; }

  private:
    PdfPageSetup setup_;
    PdfFontSet fonts_;
    bool rightToLeft_;
    QString title_;
    PdfBlocks body_;
    PdfBlocks header_;
    Footer footer_;
    int pageCount_ = 0;
};

}  // namespace mw
