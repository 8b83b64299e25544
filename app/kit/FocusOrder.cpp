#include "app/kit/FocusOrder.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace mw {

namespace {

constexpr const char* kFollowerName = "mwFocusOrderFollower";

// A control Tab stops at, or a scrolling body that stands for all of its own.
struct Item {
    QWidget* widget = nullptr;
    QRect rect;          // in the coordinates of the body being ordered
    bool block = false;  // a scroll area: its content is ordered on its own
};

// The widget its focus goes to when it has a proxy inside itself (a drop-down with its line,
// a calendar with its table), else none.
QWidget* innerProxy(const QWidget* widget) {
    QWidget* proxy = widget->focusProxy();
    while (proxy && proxy->focusProxy())
        proxy = proxy->focusProxy();
    return proxy && widget->isAncestorOf(proxy) ? proxy : nullptr;
}

// A control Tab stops at: one taking Tab focus itself, or one whose focus goes to a control
// inside it (the pair moves as one). A widget that hands its focus to one outside it is not.
bool isStop(const QWidget* widget) {
    if (QWidget* proxy = innerProxy(widget))
        return (proxy->focusPolicy() & Qt::TabFocus) != 0;
    return !widget->focusProxy() && (widget->focusPolicy() & Qt::TabFocus) != 0;
}

bool shownUnder(const QWidget* widget, const QWidget* root) {
    return root->isVisible() ? widget->isVisible() : widget->isVisibleTo(root);
}

bool isScrolledBody(const QObject* object) {
    const QObject* viewport = object->parent();
    const auto* scroll = qobject_cast<const QScrollArea*>(viewport ? viewport->parent() : nullptr);
    return scroll && scroll->widget() == object;
}

void collect(QWidget* container, QWidget* body, std::vector<Item>& items) {
    for (QObject* object : container->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || widget->isWindow() || !shownUnder(widget, body))
            continue;
        const QRect rect(widget->mapTo(body, QPoint(0, 0)), widget->size());
        auto* scroll = qobject_cast<QScrollArea*>(widget);
        if (scroll && scroll->widget()) {
            // Its frame is no stop of its own, its controls are; a click still gives it the
            // keys that scroll it.
            if (scroll->focusPolicy() & Qt::TabFocus)
                scroll->setFocusPolicy(Qt::ClickFocus);
            items.push_back(Item{widget, rect, true});
        } else if (isStop(widget)) {
            items.push_back(Item{widget, rect, false});
        } else {
            collect(widget, body, items);
        }
    }
}

// Top to bottom; controls whose heights overlap make one row, read from the leading side.
void sortAsShown(std::vector<Item>& items, bool rightToLeft) {
    const auto lead = [rightToLeft](const QRect& r) { return rightToLeft ? -r.right() : r.left(); };
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.rect.top() != b.rect.top())
            return a.rect.top() < b.rect.top();
        return lead(a.rect) < lead(b.rect);
    });
    auto rowStart = items.begin();
    while (rowStart != items.end()) {
        int bottom = rowStart->rect.bottom();
        auto rowEnd = rowStart + 1;
        while (rowEnd != items.end() && rowEnd->rect.top() <= bottom) {
            bottom = std::max(bottom, rowEnd->rect.bottom());
            ++rowEnd;
        }
        std::stable_sort(rowStart, rowEnd, [&](const Item& a, const Item& b) {
            if (lead(a.rect) != lead(b.rect))
                return lead(a.rect) < lead(b.rect);
            return a.rect.top() < b.rect.top();
        });
        rowStart = rowEnd;
    }
}

void appendInOrder(QWidget* body, QList<QWidget*>& out) {
    std::vector<Item> items;
    collect(body, body, items);
    sortAsShown(items, body->isRightToLeft());
    for (const Item& item : items) {
        if (item.block) {
            appendInOrder(static_cast<QScrollArea*>(item.widget)->widget(), out);
            continue;
        }
        out.append(item.widget);
        // A list that takes Tab itself comes before the buttons drawn on its rows.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(item.widget))
            appendInOrder(area->viewport(), out);
    }
}

// Puts the chain of root's shown controls in the order they are shown.
void applyOrder(QWidget* root) {
    if (!root || !root->isVisible())
        return;
    QList<QWidget*> stops;
    appendInOrder(root, stops);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

// Orders the chain when its widget is shown, and again, once the change has been laid out,
// after any widget inside it was shown, hidden, added, moved or resized: a drop-down shown
// beside another changes no size up the tree, and a part that loads late is placed by its
// layout only after it was shown.
class Follower : public QObject {
  public:
    explicit Follower(QWidget* root) : QObject(root), root_(root) { setObjectName(kFollowerName); }

    // Every widget of root's own window, not those of a dialog opened over it.
    void watch() {
        root_->installEventFilter(this);
        const QWidget* window = root_->window();
        for (QWidget* widget : root_->findChildren<QWidget*>())
            if (widget->window() == window)
                widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                if (watched == root_)
                    order();
                else
                    later();
                break;
            case QEvent::Move:
                // A scrolling body moves as it scrolls; nothing in it changes place.
                if (!isScrolledBody(watched))
                    later();
                break;
            case QEvent::Hide:
            case QEvent::Resize:
            case QEvent::ChildAdded:
            case QEvent::LayoutRequest:
                later();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void order() {
        if (!root_)
            return;
        applyOrder(root_);
        watch();
    }
    void later() {
        if (pending_ || !root_ || !root_->isVisible())
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            order();
        });
    }

    QPointer<QWidget> root_;
    bool pending_ = false;
};

}  // namespace

namespace {

// Focus that comes into a scrolling body from outside it (Tab from a dialog's last button round
// to its first field, a refused field focused by its form) brings its control into view, as Tab
// between the body's own controls does. A press is left alone: what it pressed must stay under
// the pointer. So is a window coming back to the front: its focus was put there earlier, and the
// window may since have scrolled to what it shows (a refusal's message).
void keepFocusInView() {
    static bool connected = false;
    if (connected || !qApp)
        return;
    connected = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        if (!now || !old || old->window() != now->window() || QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        for (QWidget* w = now->parentWidget(); w; w = w->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(w);
                scroll && scroll->widget() && scroll->widget()->isAncestorOf(now))
                scroll->ensureWidgetVisible(now);
    });
}

}  // namespace

void FocusOrder::follow(QWidget* root) {
    keepFocusInView();
    if (!root || root->findChild<QObject*>(QString::fromLatin1(kFollowerName), Qt::FindDirectChildrenOnly))
        return;
    auto* follower = new Follower(root);
    applyOrder(root);
    follower->watch();
}

}  // namespace mw
