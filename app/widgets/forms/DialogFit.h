#pragma once
// Dialogs that fit a small till screen (1024 x 600): the body scrolls inside the dialog, the
// row of closing buttons stays below it in view, and the dialog never grows past the screen's
// available area, so Close, Done or the confirming button can always be tapped.
//
//   auto* outer = new QVBoxLayout(dialog);
//   ... heading ...
//   QVBoxLayout* body = DialogFit::addScrollingBody(dialog, outer);
//   ... body->addWidget(...) ...
//   ... the buttons row, added to outer ...
//   DialogFit::capToScreen(dialog);
#include <QSize>

class QDialog;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace mw {

class DialogFit {
  public:
    // A frameless scroll area taking the layout's spare height, asking for its whole content
    // where the screen has room; answers the column of the content inside it.
    static QVBoxLayout* addScrollingBody(QDialog* dialog, QVBoxLayout* layout);
    // The same for a body widget that is already built (taken over by the scroll area).
    static QScrollArea* wrapInScrollArea(QWidget* body, QWidget* parent);
    // Each time the dialog is shown it is kept inside the available area of its screen.
    static void capToScreen(QDialog* dialog);
    // The room a dialog may take on the screen of the widget, less what a window frame needs.
    static QSize room(const QWidget* widget);
};

}  // namespace mw
