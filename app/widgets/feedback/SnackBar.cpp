#include "app/widgets/feedback/SnackBar.h"

#include "app/theme/Theme.h"
#include "i18n/Translation.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace mw {

namespace {

// What a user presses or types into: a message over it would hide it for seconds.
bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// The parts of the window's controls that are on screen now, in the window's coordinates.
QList<QRect> controlsShown(QWidget* window, const QList<const QWidget*>& own) {
    QList<QRect> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (own.contains(w) || !isControl(w) || !w->isVisibleTo(window) || !w->isEnabled())
            continue;
        const QRect seen = w->visibleRegion().boundingRect();
        if (!seen.isEmpty())
            out << QRect(w->mapTo(window, seen.topLeft()), seen.size());
    }
    return out;
}

}  // namespace

SnackBar::SnackBar(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("snackBar"));
    label_ = new QLabel(window);
    label_->setObjectName(QStringLiteral("snackBarMessage"));
    label_->setProperty("snackbar", true);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->hide();
    button_ = new QPushButton(window);
    button_->setObjectName(QStringLiteral("snackBarAction"));
    button_->setFlat(true);
    button_->hide();
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        label_->hide();
        button_->hide();
        showNext();
    });
    connect(button_, &QPushButton::clicked, this, [this] {
        const auto action = action_;
        timer_->stop();
        label_->hide();
        button_->hide();
        if (action)
            action();
        showNext();
    });
    window->installEventFilter(this);
}

SnackBar& SnackBar::of(QWidget* anyWidgetInWindow) {
    QWidget* window = anyWidgetInWindow->window();
    if (auto* existing = window->findChild<SnackBar*>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new SnackBar(window);
}

void SnackBar::show(QWidget* anyWidgetInWindow, const QString& message) {
    if (anyWidgetInWindow)
        of(anyWidgetInWindow).enqueue(message);
}

void SnackBar::showFailure(QWidget* anyWidgetInWindow, const QString& message) {
    if (anyWidgetInWindow)
        of(anyWidgetInWindow).enqueue(Notice{message, failureShowMs, mw::trIn("button", "OK"), {}});
}

void SnackBar::enqueue(const QString& message) {
    enqueue(Notice{message, showMs, QString(), {}});
}

void SnackBar::enqueue(Notice notice) {
    queue_ << std::move(notice);
    if (!timer_->isActive())
        showNext();
}

QString SnackBar::current() const {
    return label_->isVisible() || timer_->isActive() ? label_->text() : QString();
}

void SnackBar::showNext() {
    if (queue_.isEmpty() || !window_)
        return;
    const Notice notice = queue_.takeFirst();
    label_->setText(notice.text);
    action_ = notice.action;
    button_->setText(notice.actionLabel);
    button_->setVisible(!notice.actionLabel.isEmpty());
    place();
    label_->show();
    label_->raise();
    button_->raise();
    timer_->start(notice.durationMs > 0 ? notice.durationMs : showMs);
}

void SnackBar::place() {
    if (!window_)
        return;
    const int width = qMax(120, qMin(Theme::snackbarWidth, window_->width() - 32));
    const int buttonWidth = !button_->isHidden() ? button_->sizeHint().width() + 8 : 0;
    // The theme's rule gives every message the full width; its own rule narrows it so that the
    // action beside it stays inside a narrow window (a dialog). 32 px is the rule's padding.
    const int box = qMax(80, width - buttonWidth);
    label_->setStyleSheet(QStringLiteral("QLabel { min-width: %1px; max-width: %1px; }").arg(box - 32));
    label_->setFixedWidth(box);
    label_->adjustSize();
    const int x = (window_->width() - width) / 2;
    // At the foot of the window, or as near it as it covers no control (a dialog's buttons
    // stay pressable while a message shows); where every place covers one, at the foot.
    const int foot = window_->height() - label_->height() - 24;
    int y = foot;
    const QList<QRect> controls = controlsShown(window_, {label_, button_});
    for (int top = foot; top >= 8; top -= 4) {
        const QRect area(x, top, width, label_->height());
        if (std::none_of(controls.begin(), controls.end(),
                         [&](const QRect& c) { return c.intersects(area); })) {
            y = top;
            break;
        }
    }
    label_->move(x, y);
    if (buttonWidth > 0) {
        button_->adjustSize();
        button_->move(x + label_->width() + 8, label_->y() + (label_->height() - button_->height()) / 2);
    }
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize && label_->isVisible())
        place();
    return QObject::eventFilter(watched, event);
}

}  // namespace mw
