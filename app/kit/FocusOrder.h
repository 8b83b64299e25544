#pragma once
// Tab follows the eye: the focus chain of a dialog or a page runs through its controls in the
// order they are shown, top to bottom and, along a row, from the leading side to the trailing
// one (right to left in Urdu), whatever order they were made in. A scrolling body counts as
// one place in its window: its controls come together, in their own order, where it stands;
// its frame is no stop of its own. A list that takes Tab comes before the buttons on its rows.
// No control is taken out of that order: a picture's "Choose" drawn above a name is reached
// where it is drawn, so every value typed after a Tab lands in the field the eye goes to next.
//
//     FocusOrder::follow(dialog);      // in the constructor: ordered when shown, kept after
//
// Focus that Tab (or a refused save) brings into a scrolling body from outside it scrolls its
// control into view, as Tab inside the body does.
//
// follow() orders the chain once the layout has placed the controls, each time the widget is
// shown, and again after a part is shown, hidden or added while it is open.
class QWidget;

namespace mw {

class FocusOrder {
  public:
    // Keeps the chain of root's controls in the order they are shown (see above).
    static void follow(QWidget* root);
};

}  // namespace mw
