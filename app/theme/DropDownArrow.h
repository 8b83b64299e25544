#pragma once
// The picture of a drop-down's arrow, a chevron in the given colour, as a file the style sheet
// can name (style sheets take pictures only from files). The files live in a private folder of
// this process, made once and removed when it ends; empty when that folder cannot be made.
#include <QColor>
#include <QString>

namespace mw {

QString dropDownArrowFile(const QColor& colour);

}  // namespace mw
