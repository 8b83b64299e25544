#include "app/widgets/forms/DialogFit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace mw {

namespace {

// The title bar and borders a window manager adds around a dialog.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;

// Layouts pass a change up one level per LayoutRequest; a dialog's body is a few levels deep.
constexpr int kLayoutPasses = 8;
// Room kept above and below a widget scrolled into view, so it does not touch the edge.
constexpr int kInViewMargin = 4;

// Runs the layout requests still waiting, so sizes and positions are the ones about to be shown.
void settleLayouts() {
    for (int pass = 0; pass < kLayoutPasses; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void keepOnScreen(QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QPoint shift;
    if (frame.right() > area.right())
        shift.setX(area.right() - frame.right());
    if (frame.left() + shift.x() < area.left())
        shift.setX(area.left() - frame.left());
    if (frame.bottom() > area.bottom())
        shift.setY(area.bottom() - frame.bottom());
    if (frame.top() + shift.y() < area.top())
        shift.setY(area.top() - frame.top());
    if (!shift.isNull())
        window->move(window->pos() + shift);
}

void growToContent(QWidget* window);

// The size the window's layout asks for at the window's width, never under its minimum.
QSize wantedSize(const QWidget* window) {
    QSize wanted = window->sizeHint();
    if (const int height = window->heightForWidth(window->width()); height > 0)
        wanted.setHeight(height);
    return wanted.expandedTo(window->minimumSizeHint());
}

// Asks for its whole content (and its scroll bar) where there is room, but can shrink to a
// few lines: the dialog around it is what is capped. When its content asks for more room while
// the dialog is open, the dialog grows to give it.
class FittingScrollArea : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
        const int frame = 2 * frameWidth();
        QSize wanted = content->sizeHint();
        // Wrapped lines need the height they take at the width they are shown at.
        if (content->hasHeightForWidth()) {
            const int height =
                content->heightForWidth(content->isVisible() ? content->width() : wanted.width());
            if (height > 0)
                wanted.setHeight(height);
        }
        return wanted + QSize(frame + bar, frame);
    }
    QSize minimumSizeHint() const override {
        const QWidget* content = widget();
        const int width = content ? content->minimumSizeHint().width() : 0;
        return QSize(width, std::min(120, content ? content->sizeHint().height() : 120));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest && !growPending_) {
            growPending_ = true;
            // After the content's layout has taken the change in.
            QTimer::singleShot(0, this, [this] {
                growPending_ = false;
                if (qobject_cast<QDialog*>(window()))
                    growToContent(window());
            });
        }
        return QScrollArea::eventFilter(watched, event);
    }

  private:
    bool growPending_ = false;
};

// The window takes the size its layout now asks for, growing only and never past room(); then
// it is moved back inside its screen if it reaches past it.
void growToContent(QWidget* window) {
    if (!window || !window->isWindow() || !window->isVisible())
        return;
    settleLayouts();
    // The dialog's layout asks a scroll area again only when told its content changed.
    for (QScrollArea* scroll : window->findChildren<QScrollArea*>())
        if (dynamic_cast<FittingScrollArea*>(scroll))
            scroll->updateGeometry();
    settleLayouts();
    const QSize wanted = wantedSize(window);
    const QSize room = DialogFit::room(window);
    const QSize now = window->size();
    QSize size = now;
    if (wanted.width() > now.width())
        size.setWidth(std::max(now.width(), std::min(wanted.width(), room.width())));
    if (wanted.height() > now.height())
        size.setHeight(std::max(now.height(), std::min(wanted.height(), room.height())));
    size = size.boundedTo(window->maximumSize());
    if (size != now)
        window->resize(size);
    keepOnScreen(window);
}

// A window's layout with word-wrapped labels leaves the window's own height alone: when a line
// appears, the fields below it are squeezed under their height instead, and a squeezed line
// edit cuts off the tails of what it shows (a typed comma reads as a point). This one makes the
// window take the height its layout needs, as lines come and go.
class LayoutHeightFollower : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The layout has taken the request by the time the filter sees it.
        if (event->type() == QEvent::LayoutRequest)
            fit(static_cast<QWidget*>(watched));
        return false;
    }

  private:
    static void fit(QWidget* window) {
        if (!window->layout() || !window->isVisible())
            return;
        const int need = std::min(wantedSize(window).height(), DialogFit::room(window).height());
        if (need == window->height())
            return;
        window->resize(window->width(), need);
        keepOnScreen(window);
    }
};

class ScreenCap : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = static_cast<QDialog*>(watched);
            const QSize room = DialogFit::room(dialog);
            dialog->setMaximumSize(dialog->maximumSize().boundedTo(room));
            const QSize wanted = dialog->size().expandedTo(dialog->sizeHint()).boundedTo(room);
            dialog->resize(wanted.expandedTo(dialog->minimumSizeHint()).boundedTo(room));
        }
        return false;
    }
};

// Centres each dialog that has a window under it on that window, when it is shown and each
// time its size changes (a result or a refusal shown), then keeps it inside its screen.
class DialogCentring : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Resize)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->isVisible() || !dialog->parentWidget())
            return false;
        const QWidget* under = dialog->parentWidget()->window();
        if (!under || !under->isVisible())
            return false;
        const QRect frame = dialog->frameGeometry();
        const QPoint corner = under->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2);
        if (corner != frame.topLeft())
            dialog->move(dialog->pos() + (corner - frame.topLeft()));
        keepOnScreen(dialog);
        return false;
    }
};

}  // namespace

void DialogFit::centreDialogs() {
    static QPointer<DialogCentring> filter;
    if (filter || !qApp)
        return;
    filter = new DialogCentring(qApp);
    qApp->installEventFilter(filter);
}

QScrollArea* DialogFit::wrapInScrollArea(QWidget* body, QWidget* parent) {
    auto* scroll = new FittingScrollArea(parent);
    scroll->setObjectName(QStringLiteral("dialogBodyScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The dialog's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    scroll->setWidget(body);
    return scroll;
}

QVBoxLayout* DialogFit::addScrollingBody(QDialog* dialog, QVBoxLayout* layout) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("dialogBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(layout->spacing());
    layout->addWidget(wrapInScrollArea(body, dialog), 1);
    return column;
}

void DialogFit::capToScreen(QDialog* dialog) {
    // Found by name: the filter has no meta-object of its own to look it up by type.
    const QString name = QStringLiteral("dialogScreenCap");
    if (dialog->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* cap = new ScreenCap(dialog);
    cap->setObjectName(name);
    dialog->installEventFilter(cap);
}

void DialogFit::followLayoutHeight(QDialog* dialog) {
    dialog->installEventFilter(new LayoutHeightFollower(dialog));
}

QSize DialogFit::room(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    const QWidget* parent = window && window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1024, 600);
    return QSize(std::max(320, area.width() - kFrameWidth), std::max(240, area.height() - kFrameHeight));
}

void DialogFit::showWhole(QWidget* widget) {
    if (!widget)
        return;
    // From the event loop, once the layouts have been asked to take the widget in; never after
    // the widget is gone.
    QTimer::singleShot(0, widget, [widget] {
        if (!widget->isVisible())
            return;
        growToContent(widget->window());
        // Innermost first: an outer area then scrolls to where the inner one shows the widget.
        for (QWidget* p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p))
                scroll->ensureWidgetVisible(widget, 0, kInViewMargin);
    });
}

void DialogFit::showMessage(QLabel* line, const QString& text) {
    line->setText(text);
    line->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        showWhole(line);
}

}  // namespace mw
