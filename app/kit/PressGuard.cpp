#include "app/kit/PressGuard.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleHints>
#include <QVariant>

#include <cstdint>

namespace mw {

namespace {

// Set on a dialog as it is shown: the press that was the last one made by then.
constexpr const char* kOpenedAfterPress = "mwOpenedAfterPress";

// Presses of one kind make a double press; any other press in between breaks it.
enum class PressKind { Other, Enter, Space, Click };

PressKind kindOfKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return PressKind::Enter;
        case Qt::Key_Space:
            return PressKind::Space;
        default:
            return PressKind::Other;
    }
}

struct GuardedPress {
    PressKind kind = PressKind::Other;
    std::uint64_t serial = 0;
    std::uint64_t stamp = 0;  // milliseconds
};

GuardedPress g_lastPress;
std::uint64_t g_pressSerial = 0;
int g_swallowKeyRelease = 0;  // the key whose release follows a refused press, else 0
bool g_swallowMouseRelease = false;

// The window system's time of the event, so a press that waited in the queue while a sale was
// stored keeps the time it was made; events made by the program itself carry none and take
// the time they are seen.
std::uint64_t pressStampOf(const QInputEvent* event) {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return event->timestamp() != 0 ? event->timestamp() : static_cast<std::uint64_t>(clock.elapsed());
}

// Whether the press is the second half of a double press whose first half opened the window it
// would reach.
bool secondOfOpeningPress(const QWidget* target, PressKind kind, std::uint64_t stamp, bool repeat) {
    if (kind == PressKind::Other || kind != g_lastPress.kind || !target)
        return false;
    const QVariant opened = target->window()->property(kOpenedAfterPress);
    if (!opened.isValid() || opened.toULongLong() != g_lastPress.serial)
        return false;
    const auto interval =
        static_cast<std::uint64_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // A key held down since it opened the dialog repeats into it, however long it is held.
    return repeat || (stamp >= g_lastPress.stamp && stamp - g_lastPress.stamp < interval);
}

// Takes the press, or answers true when it must reach nothing.
bool refusePress(const QWidget* target, PressKind kind, std::uint64_t stamp, bool repeat) {
    if (secondOfOpeningPress(target, kind, stamp, repeat))
        return true;
    // A key's repeats are the one press it was; the same event reaching the parents of the
    // widget that ignored it counts again, which changes nothing.
    if (!repeat)
        g_lastPress = GuardedPress{kind, ++g_pressSerial, stamp};
    return false;
}

}  // namespace

PressGuard::PressGuard(QObject* parent) : QObject(parent) {}

void PressGuard::install() {
    static QPointer<PressGuard> guard;
    if (guard || !qApp)
        return;
    guard = new PressGuard(qApp);
    qApp->installEventFilter(guard);
}

bool PressGuard::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::Show:
            if (widget->isWindow() && qobject_cast<QDialog*>(widget))
                widget->setProperty(kOpenedAfterPress, QVariant::fromValue<qulonglong>(g_lastPress.serial));
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (refusePress(widget, kindOfKey(key->key()), pressStampOf(key), key->isAutoRepeat())) {
                g_swallowKeyRelease = key->key();
                return true;
            }
            break;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (g_swallowKeyRelease != 0 && key->key() == g_swallowKeyRelease) {
                if (!key->isAutoRepeat())
                    g_swallowKeyRelease = 0;
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (refusePress(widget, PressKind::Click, pressStampOf(static_cast<QInputEvent*>(event)),
                            false)) {
                g_swallowMouseRelease = true;
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (g_swallowMouseRelease) {
                g_swallowMouseRelease = false;
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace mw
