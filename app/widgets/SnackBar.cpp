/*
 * Shows queued messages one at a time on a label laid over a window. show() finds or makes the
 * window's bar through of(), and enqueue() adds to its queue. showNext() puts up the oldest
 * message and starts the timer, whose timeout hides the label and calls showNext() again, so a
 * running timer means that a message has its turn.
 */
#include "app/widgets/SnackBar.h"

#include "app/theme/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace mw {

SnackBar::SnackBar(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("snackBar"));
    label_ = new QLabel(window);
    label_->setObjectName(QStringLiteral("snackBarMessage"));
    label_->setProperty("snackbar", true);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->hide();
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        label_->hide();
        showNext();
    });
    window->installEventFilter(this);
}

SnackBar& SnackBar::of(QWidget* anyWidgetInWindow) {
    QWidget* window = anyWidgetInWindow->window();
    // The search stays with direct children because a dialog below this window is a window of its
    // own, and its bar must not be taken for this one.
    if (auto* existing = window->findChild<SnackBar*>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new SnackBar(window);
}

void SnackBar::show(QWidget* anyWidgetInWindow, const QString& message) {
    if (anyWidgetInWindow)
        of(anyWidgetInWindow).enqueue(message);
}

void SnackBar::enqueue(const QString& message) {
    queue_ << message;
    if (!timer_->isActive())
        showNext();
}

QString SnackBar::current() const {
    // isVisible() is false while the window itself is hidden, so a running timer counts as well.
    return label_->isVisible() || timer_->isActive() ? label_->text() : QString();
}

void SnackBar::showNext() {
    if (queue_.isEmpty() || !window_)
        return;
    label_->setText(queue_.takeFirst());
    place();
    label_->show();
    label_->raise();
    timer_->start(showMs);
}

void SnackBar::place() {
    if (!window_)
        return;
    // This leaves 16 px on either side: a window 300 px wide allows at most 268. The height is
    // worked out after the width is fixed, since wrapping depends on it.
    const int width = qMin(Theme::snackbarWidth, window_->width() - 32);
    label_->setFixedWidth(qMax(120, width));
    label_->adjustSize();
    const int x = (window_->width() - label_->width()) / 2;
    label_->move(x, window_->height() - label_->height() - 24);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize && label_->isVisible())
        place();
    return QObject::eventFilter(watched, event);
}

}  // namespace mw
