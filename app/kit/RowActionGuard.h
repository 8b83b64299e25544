#pragma once
// A press on a list's row acts once, on the row pressed. While a row's action runs (with the
// calls it starts through ScreenCall and the reload of the list they ask for) and until the
// list's new rows have been painted, the list's row actions take no press; and the second press
// of a double click is never taken, whatever row the first one's reload put under the pointer.
// Without this the list is rebuilt within milliseconds of a delete, and the second click of a
// double click deletes the row that moved up under the pointer.
//
// ListPage guards the rows it shows; another kind of list makes a guard of its own and says when
// it has put up new rows:
//
//     new RowActionGuard(rows_);
//     ...
//     RowActionGuard::of(rows_)->showRows(rows_);              // after each redraw
//     RowActionGuard::onClick(bin, [this, id] { remove(id); });
//     connect(view, &QListView::clicked, this, [this, view](const QModelIndex& index) {
//         RowActionGuard::press(view, [this, index] { open(index); });
//     });
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QWidget;

namespace mw {

class RowActionGuard : public QObject {
    Q_OBJECT

  public:
    // Guards the row actions of everything shown inside list (it becomes the list's child).
    explicit RowActionGuard(QWidget* list);
    ~RowActionGuard() override;

    // The guard of the list widget stands in, looked up through its parents within its window;
    // null outside any guarded list.
    static RowActionGuard* of(const QWidget* widget);
    // A press on pressed, a row's control: runs action unless the row actions of its list take
    // no press now. Outside a guarded list the action just runs. Answers whether it ran; nothing
    // the action throws leaves it.
    static bool press(const QWidget* pressed, const std::function<void()>& action);
    // The button's clicks go through press.
    static void onClick(QAbstractButton* button, std::function<void()> action);

    // The guard's own press (see press).
    bool run(const std::function<void()>& action);
    // The list has put up new rows inside shown: presses wait until they are painted.
    void showRows(QWidget* shown);
    // True while every press is refused: an action or one of its calls is running, or the rows
    // last shown have not been painted yet. (The second press of a double click is refused
    // besides, by its time.)
    bool held() const;

    // What a call started by a row's action keeps: the guard held until the last copy goes.
    class Hold;
    // A hold on the guard whose action is running now; null when none is.
    static std::shared_ptr<Hold> holdRunning();
    // Runs fn as part of the action that took the hold, so the calls fn starts hold it too.
    static void runHeld(const std::shared_ptr<Hold>& hold, const std::function<void()>& fn);

  private:
    struct Press {
        std::uint64_t serial = 0;
        std::uint64_t stamp = 0;
    };
    // Sees every press (its time) and every paint of the application, for the guards.
    class Watch;

    bool awaitingPaint() const;

    int holds_ = 0;
    std::optional<Press> taken_;  // the press of the last action that ran
    QPointer<QWidget> shown_;
    bool painted_ = true;
};

}  // namespace mw
