/*
 * Owns the font registrations of one document. The constructor registers each face through add(),
 * which notes the id in ids_, and font() builds its QFont from the family names gained that way.
 * The destructor and move assignment take the registrations out again, so a set has to outlive the
 * drawing done with its fonts.
 */
#include "output/fonts/PdfFontSet.h"

#include <QFontDatabase>

#include <utility>

namespace mw {

PdfFontSet::PdfFontSet(const PdfFont& regular, const PdfFont& bold, bool boldIsRegular,
                       const std::vector<PdfFont>& fallbacks)
    : boldIsRegular_(boldIsRegular) {
    regularFamily_ = add(regular);
    boldFamily_ = boldIsRegular ? regularFamily_ : add(bold);
    for (const PdfFont& fallback : fallbacks) {
        const QString family = add(fallback);
        // A fallback with neither usable data nor a hint has an empty family; a family named twice
        // keeps its first place.
        if (!family.isEmpty() && !fallbackFamilies_.contains(family))
            fallbackFamilies_ << family;
    }
}

PdfFontSet::~PdfFontSet() {
    for (const int id : ids_)
        QFontDatabase::removeApplicationFont(id);
}

// std::exchange empties the other set's ids, so its destructor removes nothing and each
// registration has one owner.
PdfFontSet::PdfFontSet(PdfFontSet&& other) noexcept
    : ids_(std::exchange(other.ids_, {})),
      regularFamily_(std::move(other.regularFamily_)),
      boldFamily_(std::move(other.boldFamily_)),
      boldIsRegular_(other.boldIsRegular_),
      fallbackFamilies_(std::move(other.fallbackFamilies_)) {}

PdfFontSet& PdfFontSet::operator=(PdfFontSet&& other) noexcept {
    if (this != &other) {
        // The old registrations go first, since their ids are lost once ids_ is overwritten.
        for (const int id : ids_)
            QFontDatabase::removeApplicationFont(id);
        ids_ = std::exchange(other.ids_, {});
        regularFamily_ = std::move(other.regularFamily_);
        boldFamily_ = std::move(other.boldFamily_);
        boldIsRegular_ = other.boldIsRegular_;
        fallbackFamilies_ = std::move(other.fallbackFamilies_);
    }
    return *this;
}

QString PdfFontSet::add(const PdfFont& font) {
    if (!font.data.isEmpty()) {
        const int id = QFontDatabase::addApplicationFontFromData(font.data);
        if (id >= 0) {
            // Noted before the families are asked for, so even a font that names no family is
            // removed later.
            ids_.push_back(id);
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                return families.first();
        }
    }
    return font.familyHint;
}

QFont PdfFontSet::font(qreal pointSize, bool bold) const {
    QFont font;
    QStringList families{bold ? boldFamily_ : regularFamily_};
    // A main family can be empty when its font had no usable data and no hint; the fallbacks then
    // lead the list.
    families.removeAll(QString());
    for (const QString& family : fallbackFamilies_)
        if (!families.contains(family))
            families << family;
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    // Regular and bold can share one family name, as the Liberation Sans faces do, so the weight
    // picks the face.
    font.setWeight(bold && !boldIsRegular_ ? QFont::Bold : QFont::Normal);
    // Unhinted, so measured widths are the widths the PDF shows at any zoom.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

}  // namespace mw
