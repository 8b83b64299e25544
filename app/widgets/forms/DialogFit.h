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
//
// While the dialog is open it grows with what its body gains (a line added, a part shown), up to
// the room its screen has and kept inside that screen; past that the body scrolls. A refusal is
// shown with showMessage, which brings the whole message into view once the layouts have taken it.
#include <QSize>

class QDialog;
class QLabel;
class QScrollArea;
class QString;
class QVBoxLayout;
class QWidget;

namespace mw {

class DialogFit {
  public:
    // For the whole application (applyTheme installs it): every dialog opened over a window
    // opens centred on that window and stays centred on it, inside its screen, as it grows.
    static void centreDialogs();
    // A frameless scroll area taking the layout's spare height, asking for its whole content
    // where the screen has room; answers the column of the content inside it.
    static QVBoxLayout* addScrollingBody(QDialog* dialog, QVBoxLayout* layout);
    // The same for a body widget that is already built (taken over by the scroll area).
    static QScrollArea* wrapInScrollArea(QWidget* body, QWidget* parent);
    // Each time the dialog is shown it is kept inside the available area of its screen.
    static void capToScreen(QDialog* dialog);
    // For a dialog without a scrolling body: while it is open it takes the height its layout
    // needs at its width (shrinking too), up to room(), as lines under its fields come and go.
    static void followLayoutHeight(QDialog* dialog);
    // The room a dialog may take on the screen of the widget, less what a window frame needs.
    static QSize room(const QWidget* widget);

    // Once the layouts have taken the widget in: its window grows to what it now asks for (within
    // room(), kept inside its screen), then every scroll area it stands in scrolls to show it whole.
    static void showWhole(QWidget* widget);
    // A message line: the text shown and brought into view with showWhole, or the line hidden
    // when the text is empty.
    static void showMessage(QLabel* line, const QString& text);
};

}  // namespace mw
