#include "app/widgets/forms/DialogFit.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace mw {

namespace {

// The title bar and borders a window manager adds around a dialog.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;

// Asks for its whole content (and its scroll bar) where there is room, but can shrink to a
// few lines: the dialog around it is what is capped.
class FittingScrollArea : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
        const int frame = 2 * frameWidth();
        return content->sizeHint() + QSize(frame + bar, frame);
    }
    QSize minimumSizeHint() const override {
        const QWidget* content = widget();
        const int width = content ? content->minimumSizeHint().width() : 0;
        return QSize(width, std::min(120, content ? content->sizeHint().height() : 120));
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

}  // namespace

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

QSize DialogFit::room(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    const QWidget* parent = window && window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1024, 600);
    return QSize(std::max(320, area.width() - kFrameWidth), std::max(240, area.height() - kFrameHeight));
}

}  // namespace mw
