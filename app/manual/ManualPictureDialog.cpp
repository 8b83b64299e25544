/*
 * Shows one picture in a graphics view that zooms by the wheel, with the caption and a close
 * button below. The dialog owns the scene, the view and the other widgets, so they go when it
 * does.
 */
#include "app/manual/ManualPictureDialog.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "i18n/Translation.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace mw {

namespace {

// Zooms around the pointer; the view's own scroll bars pan, and dragging pans too.
class ZoomView : public QGraphicsView {
  public:
    using QGraphicsView::QGraphicsView;

  protected:
    // m11 is the zoom so far, as the view is scaled but not rotated. The limit is tested before
    // the step, so the last step may pass it: from 1, fifteen steps up give about 8.14 and the
    // sixteenth is refused.
    void wheelEvent(QWheelEvent* event) override {
        const qreal factor = event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15;
        const qreal current = transform().m11();
        if ((factor > 1 && current > 8) || (factor < 1 && current < 0.1))
            return;
        scale(factor, factor);
        event->accept();
    }
};

}  // namespace

ManualPictureDialog::ManualPictureDialog(const QPixmap& picture, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("manualPictureDialog"));
    setWindowTitle(caption);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto* scene = new QGraphicsScene(this);
    // The scene takes ownership of the item.
    scene->addItem(new QGraphicsPixmapItem(picture));
    auto* view = new ZoomView(scene, this);
    view->setObjectName(QStringLiteral("manualPictureView"));
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    // This anchor makes scale keep the point under the pointer in place.
    view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    view->setRenderHint(QPainter::SmoothPixmapTransform);
    view->setMinimumSize(480, 320);
    column->addWidget(view, 1);
    auto* text = new QLabel(caption, this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    setThemedStyleSheet(
        text, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    column->addWidget(text);
    auto* close = new QPushButton(mw::tr("Close"), this);
    close->setObjectName(QStringLiteral("manualPictureClose"));
    // Closing this way lets a caller's WA_DeleteOnClose free the dialog.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);
    resize(900, 680);
}

}  // namespace mw
