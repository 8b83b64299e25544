#pragma once
// The fonts of one PDF document: a regular and a bold face and the fallbacks tried, in
// order, for characters the main face lacks. The faces are added to the application's font
// database while the set lives and removed with it, so every document reads its fonts anew.
#include "output/fonts/PdfFont.h"

#include <QFont>
#include <QStringList>

#include <vector>

namespace mw {

class PdfFontSet {
  public:
    // boldIsRegular: the bold face is the regular one (no bold file); bold text is then drawn
    // at regular weight instead of a synthesised bold.
    PdfFontSet(const PdfFont& regular, const PdfFont& bold, bool boldIsRegular,
               const std::vector<PdfFont>& fallbacks);
    ~PdfFontSet();
    PdfFontSet(PdfFontSet&& other) noexcept;
    PdfFontSet& operator=(PdfFontSet&& other) noexcept;
    PdfFontSet(const PdfFontSet&) = delete;
    PdfFontSet& operator=(const PdfFontSet&) = delete;

    // The font for text of that size in points, with the fallbacks behind it.
    QFont font(qreal pointSize, bool bold) const;
    const QStringList& fallbackFamilies() const { return fallbackFamilies_; }

  private:
    QString add(const PdfFont& font);

    std::vector<int> ids_;
    QString regularFamily_;
    QString boldFamily_;
    bool boldIsRegular_ = false;
    QStringList fallbackFamilies_;
};

}  // namespace mw
