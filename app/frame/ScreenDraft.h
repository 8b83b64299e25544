#pragma once
// What the user has in hand on a screen: the text typed into its fields, the choices made in
// its drop-downs, switches and tabs, how far its lists and pages are scrolled, and where the
// keyboard is. Taken from one build of a screen and put back on a new build of the same
// screen (the window is built anew when the language changes), so nothing typed is lost.
//
// Each control is found again by its class, the object names of its named ancestors below the
// screen and its place among the controls that share those; the new build of a screen has the
// same controls in the same order whatever the language. A control takes its value back as if
// the user had made the change (a field's edit, a drop-down's choice, a switch's click), so the
// screen's own handlers keep its state in step. The screen may still be loading when it is
// shown: controls take their values as they appear, until the user acts on the window.
#include <QString>
#include <QVariant>

#include <vector>

class QWidget;

namespace mw {

class ScreenDraft {
  public:
    enum class Kind { Text, PlainText, Choice, Check, Value, Scroll };

    struct Entry {
        Kind kind = Kind::Text;
        QString key;      // class and named path below the screen
        int ordinal = 0;  // among the controls of the same key, in tree order
        QVariant value;
        int cursor = -1;  // a field's cursor
    };

    // Nothing when there is no screen.
    static ScreenDraft capture(const QWidget* screen);

    bool isEmpty() const { return entries_.empty() && focusKey_.isEmpty(); }
    const std::vector<Entry>& entries() const { return entries_; }

    // Puts the draft back on the new build under screen, from the event loop and as its parts
    // appear; stops at the user's first key, click or wheel in the window, or after a while.
    void restoreInto(QWidget* screen) const;

  private:
    std::vector<Entry> entries_;
    QString focusKey_;
    int focusOrdinal_ = 0;
};

}  // namespace mw
