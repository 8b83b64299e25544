#pragma once
// Acting on a screen the way a person would: inside modal dialogs (whose exec() blocks the
// test until they close), on the snack bar, and across the screens' one-shot timers.
#include "screens/checkout/openbill/OpenBillController.h"
#include "screens/checkout/preview/LivePreview.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace mwtest {

// The sell screen's one-shot timers: the preview after a cart change, the open-bill save.
inline constexpr int kPreviewDelayMs = mw::LivePreview::delayMs;
inline constexpr int kTabSaveDelayMs = mw::OpenBillController::saveDelayMs;

// Watches for the next modal widget (one that is not already open) and runs the action on it
// from the event loop, then stops. Make it before the click that opens the dialog; after the
// dialog has closed, check ran() (and failure() for what went wrong inside the action).
// Giving up after `ms` without a dialog leaves ran() false.
class ModalAction {
  public:
    bool ran() const { return state_->ran; }
    QString failure() const { return state_->failure; }
    QWidget* dialog() const { return state_->dialog; }

    struct State {
        bool ran = false;
        QString failure;
        QPointer<QWidget> dialog;
    };
    explicit ModalAction(std::shared_ptr<State> s) : state_(std::move(s)) {}

  private:
    std::shared_ptr<State> state_;
};

ModalAction whenModal(std::function<void(QWidget* dialog)> action, int ms = 5000);

// The same for a dialog of type T (a QDialog subclass, QMessageBox, QInputDialog ...): the action
// gets the dialog cast; a modal widget of another type is recorded as a failure.
template <class T>
ModalAction whenModal(std::function<void(T* dialog)> action, int ms = 5000) {
    return whenModal(
        [action](QWidget* w) {
            T* d = qobject_cast<T*>(w);
            if (!d)
                throw std::runtime_error(std::string("the modal widget is a ") +
                                         w->metaObject()->className());
            action(d);
        },
        ms);
}

// Types into the product picker named name (app/kit/ProductPicker) and takes the listed match
// whose name is product, as a person clicks it; throws when none is listed within ms.
void pickProduct(QWidget* root, const char* name, const QString& typed, const QString& product,
                 int ms = 3000);

// Closes the next modal dialog with reject() (or close() for a plain widget).
ModalAction rejectNextModal(int ms = 5000);

// The child of the widget with the object name, or nullptr.
template <class T>
T* child(QWidget* root, const char* objectName) {
    return root ? root->findChild<T*>(QString::fromUtf8(objectName)) : nullptr;
}

// Clicks the button of that object name below root; throws when there is none, so a renamed
// button fails the test instead of clicking nothing.
void click(QWidget* root, const char* name);

// The message the snack bar of the widget's window shows now, or an empty text.
QString snackText(QWidget* anyWidgetInWindow);
// Waits until the snack bar of the window shows exactly the text; answers whether it did.
bool waitSnack(QWidget* anyWidgetInWindow, const QString& text, int ms = 3000);

// Waits until the guarded list the widget stands in takes a press (app/kit/RowActionGuard: its
// rows painted, no row's action running), as a person sees the rows before pressing; answers
// whether it does within ms (at once outside a guarded list). A press refused before then tests
// nothing: a check that the press did nothing would pass whatever the press does.
bool waitTakesPresses(const QWidget* inList, int ms = 5000);

// Empty when the widget is shown whole: visible, inside every parent's visible area up to its
// window, and that window inside its screen's available area; otherwise what cuts it off.
QString whyNotShownWhole(const QWidget* widget);
// The same once the layouts (settleLayouts) and the scrolling the widget waits on have run: empty
// as soon as it is shown whole, else what still cuts it off after `ms`.
QString whyNotShownWholeSoon(const QWidget* widget, int ms = 2000);
// Runs the layout requests waiting and what they start, so widgets stand where they will be painted.
void settleLayouts();
// The widgets of root's window that go on asking for a new layout once it has settled (a layout
// whose answer asks for the next one keeps the window busy for good): one line per widget,
// empty when the window comes to rest.
QStringList whyNeverAtRest(const QWidget* root);
// Empty when the text of every shown label, button and line edit under root fits its box: plain
// one-line text as wide and as tall as it is drawn, a word-wrapped label as tall as its lines
// need, a line edit's text as tall as its font; when every table shows its labels and figures
// whole (TableFigures), every painted text fits its box, nothing stands out of reach and, in a
// shop with a decimal comma, no figure is written with a point for it (ScreenChecks). Otherwise one line per
// finding. The findings KnownFindings lists for this test function, screen size and look are left out.
QString whyTextClipped(const QWidget* root);
// Every finding of whyTextClipped, none left out, and with `language` also the texts a
// translated look shows in English or joins word by word (whyNotInLanguage), and the dates and
// amounts a right-to-left look draws turned round (whyFiguresTurnedRound).
QStringList unreadableTexts(const QWidget* root, bool language);
// The findings without the known ones of that place; `whole`: this is a picture's check, every
// finding of the place was looked for (the language's too), so a known one that did not occur
// is reported as mended.
QString whyUnreadable(const QWidget* root, const QString& place, bool whole);

// Lets the 180 ms preview timer (or the 400 ms open-bill timer) run out and what it starts run.
void waitPastPreviewDelay();
void waitPastTabSaveDelay();

// Timings are measured only when asked for (MIRROWEN_TIMINGS=1), never as timed tests; a timing
// test starts with: if (!mwtest::timingsWanted()) QSKIP("set MIRROWEN_TIMINGS=1 ...");
bool timingsWanted();
// The fastest of `rounds` runs of fn, in milliseconds.
double fastestMs(int rounds, const std::function<void()>& fn);

}  // namespace mwtest
