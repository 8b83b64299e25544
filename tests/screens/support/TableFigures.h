#pragma once
// Whether the record tables under a widget show their figures whole: every made cell of a figure
// column and every figure column's label as wide as it is drawn, and no column past the view.
#include <QString>
#include <QStringList>

class QWidget;

namespace mwtest {

// Empty when they do; otherwise one line per cut cell or label.
QString whyFiguresCut(const QWidget* root);
// The same, and for every table view under the widget the labels of all its columns and the
// pills of the rows in view (a text column may end a long name in "…", never its label). Any
// other table view is measured by its header and delegate. One line per cut text.
QStringList whyTableTextsCut(const QWidget* root);

}  // namespace mwtest
