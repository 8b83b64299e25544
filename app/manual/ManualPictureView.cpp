/*
 * Loads a named picture once, then paints it at whatever width the layout gives, with the height
 * following from the picture's proportions. loaded() decides between picture and placeholder for
 * the height, the cursor, the painting and the click. A click hands the same pixmap to a
 * ManualPictureDialog.
 */
#include "app/manual/ManualPictureView.h"

#include "app/frame/NavIcons.h"
#include "app/manual/ManualPictureDialog.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/Assets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace mw {

namespace {
constexpr int placeholderHeight = 120;
constexpr int shadowMargin = 6;
}  // namespace

ManualPictureView::ManualPictureView(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
    setObjectName(QStringLiteral("help_img_") + name);
    picture_.load(Assets::path(QStringLiteral("manual/") + name + QStringLiteral(".png")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (loaded())
        setCursor(Qt::PointingHandCursor);
    setAccessibleName(caption);
}

// A 1200 by 800 picture at width 612 leaves 600 inside the margins, so the height is 400 + 12 =
// 412. The lower bounds of 1 keep a very narrow width from going negative and the divisor from
// being zero.
int ManualPictureView::heightForWidth(int width) const {
    if (!loaded())
        return placeholderHeight;
    const int inner = std::max(1, width - 2 * shadowMargin);
    return inner * picture_.height() / std::max(1, picture_.width()) + 2 * shadowMargin;
}

QSize ManualPictureView::sizeHint() const {
    return {600, heightForWidth(600)};
}

void ManualPictureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const Theme& theme = ActiveTheme::get();
    const auto& c = theme.colors;
    if (!loaded()) {
        // The half-pixel inset puts the one-pixel pen on whole pixels.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(c.border, 1));
        p.setBrush(theme.brightness == ThemeBrightness::Dark ? QColor("#18242A") : QColor("#F6F8FA"));
        p.drawRoundedRect(box, 11, 11);
        const QPixmap icon =
            NavIcons::pixmap(NavIcons::MissingPicture, 40, QColor("#94A3B8"), devicePixelRatioF());
        p.drawPixmap(QPointF((width() - 40) / 2.0, (height() - 40) / 2.0), icon);
        return;
    }
    // The margins are 6 left and right, 3 above and 9 below. Top and bottom still add up to the 12
    // that heightForWidth reserves, so the picture keeps its proportions while the shadow gets
    // more room below.
    const QRectF frame =
        QRectF(rect()).adjusted(shadowMargin, shadowMargin / 2.0, -shadowMargin, -shadowMargin * 1.5);
    // Soft shadow: a few widening translucent outlines under the picture.
    if (theme.brightness == ThemeBrightness::Light) {
        // The alpha falls from 9 to 4 as the shapes widen, and their overlap is darkest next to
        // the picture. A shadowMargin above 10 would make the alpha negative.
        for (int i = 1; i <= shadowMargin; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(16, 24, 40, 10 - i));
            p.drawRoundedRect(frame.adjusted(-i / 2.0, -i / 4.0, i / 2.0, i), 11 + i / 2.0, 11 + i / 2.0);
        }
    }
    QPainterPath clip;
    clip.addRoundedRect(frame, 11, 11);
    p.save();
    // The clip rounds the picture's corners; restore lifts it before the border is drawn, or half
    // of the pen would be cut off.
    p.setClipPath(clip);
    p.drawPixmap(frame, picture_, QRectF(picture_.rect()));
    p.restore();
    p.setPen(QPen(c.border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 11, 11);
}

void ManualPictureView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (!loaded() || event->button() != Qt::LeftButton)
        return;
    // open returns at once, so the dialog must free itself on closing.
    auto* dialog = new ManualPictureDialog(picture_, caption_, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

}  // namespace mw
