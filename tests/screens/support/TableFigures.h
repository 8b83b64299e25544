#pragma once
// Whether the record tables under a widget show their figures whole: every made cell of a figure
// column and every figure column's label as wide as it is drawn, and no column past the view.
#include <QString>

class QWidget;

namespace mwtest {

// Empty when they do; otherwise one line per cut cell or label.
QString whyFiguresCut(const QWidget* root);

}  // namespace mwtest
