/*
 * Paints the start-up page from two animated values: a looping clock that moves the decorations,
 * and a progress value that eases towards the latest reported fraction. Progress reports change
 * the caption and the easing target, both animations request repaints, and the paint handler draws
 * the background and then either the wide or the compact layout. The floating items are rendered
 * once into cached pixmaps per scale, so a frame mostly moves finished pictures. The progress
 * object is told when the page is shown or hidden, and after each frame which caption was painted.
 */
#include "app/start/SplashScreen.h"

#include "app/start/StartupProgressValue.h"
#include "app/theme/Assets.h"
#include "i18n/Translation.h"

#include <QEasingCurve>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace mw {

namespace {

// The wide layout is laid out in these units and then scaled as a whole, so coordinates inside
// paintWide are design units and not window pixels.
constexpr double kDesignWidth = 1100;
constexpr double kDesignHeight = 680;
constexpr double kTau = 2 * std::numbers::pi;
const QColor kTeal("#35E0D0");

// The cast is there because setAlphaF takes a float in Qt 6; opacity runs from 0 (clear) to 1
// (solid).
QColor white(double opacity) {
    QColor c(Qt::white);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

QColor withAlpha(const QColor& colour, double opacity) {
    QColor c = colour;
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// Both t and phase are fractions of one clock loop, so the result goes through one full period
// while t runs from 0 to 1. That makes t = 1 equal to t = 0 and hides the jump when the clock
// wraps. A multiplier on t would have to be a whole number to keep this.
double wave(double t, double phase) {
    return std::sin(kTau * (t + phase));
}

// One background light. x and y are distances from the chosen window edges to the near side of the
// disc, so negative values push it partly outside. amplitude is the drift in pixels along one
// axis, with a negative sign reversing the direction, and phase shifts the drift within the clock
// loop.
struct Glow {
    const char* colour;
    double size;
    double opacity;
    bool fromLeft;
    double x;  // from the left or the right edge
    bool fromTop;
    double y;  // from the top or the bottom edge
    bool sideways;
    double amplitude;
    double phase;
};

constexpr Glow kGlows[] = {
    {"#5B3DF5", 560, 0.75, true, -120, true, -160, true, 14, 0},
    {"#FF5D8F", 520, 0.55, false, -100, true, -80, true, -14, 0.3},
    {"#FFB020", 460, 0.45, false, 120, false, -230, false, 12, 0.6},
    {"#14C8C8", 420, 0.40, true, 120, false, -240, false, -12, 0.9},
};

constexpr double kBarcodeWidths[] = {2, 1, 3, 1, 2, 2, 1, 3, 2, 1, 1, 3, 2, 1, 2, 3, 1, 2, 1, 3, 2, 2, 1, 2};

// Entries are used in turn as bar and gap, starting with a bar, and each bar is followed by an
// extra 1.2. The first entries 2, 1, 3 give a bar from 0 to 3.2, then a gap up to 6.0, then a bar
// from 6.0 to 10.8. The whole pattern is 84.8 wide, which fits the 122 wide strip that
// paintBarcodeCard passes. The width test looks at where an element starts, not where it ends.
void paintBarcode(QPainter& p, const QRectF& strip) {
    double pen = 0;
    bool bar = true;
    for (double w : kBarcodeWidths) {
        if (pen > strip.width())
            break;
        const double width = w * 1.6;
        if (bar) {
            p.fillRect(QRectF(strip.left() + pen, strip.top(), width, strip.height()), QColor("#111111"));
            pen += width + 1.2;
        } else {
            pen += width;
        }
        bar = !bar;
    }
}

// Draws a picture made for rect (with margin around it for glows and shadows), turned by
// tilt about the rect's centre.
void drawTilted(QPainter& p, const QRectF& rect, double tilt, const QPixmap& picture, double margin) {
    p.save();
    p.translate(rect.center());
    // QPainter rotates in degrees while tilt is in radians; -0.105, for example, is about 6
    // degrees anticlockwise. The origin has to be at the rect's centre before this, or the picture
    // would swing around the window corner.
    p.rotate(tilt * 180.0 / std::numbers::pi);
    p.drawPixmap(QRectF(-rect.width() / 2 - margin, -rect.height() / 2 - margin, rect.width() + 2 * margin,
                        rect.height() + 2 * margin),
                 picture, QRectF(picture.rect()));
    p.restore();
}

// drawPath also fills with the current brush, so the painter must arrive without one, as a fresh
// painter from picture() does. The outline pen is left set, so callers choose their own pen before
// drawing text.
void glassCard(QPainter& p, const QRectF& r) {
    QPainterPath path;
    path.addRoundedRect(r, 18, 18);
    p.fillPath(path, white(0.14));
    p.setPen(QPen(white(0.28), 1));
    p.drawPath(path);
}

}  // namespace

SplashScreen::SplashScreen(StartupProgressValue* progress, QWidget* parent)
    : QWidget(parent), progress_(progress) {
    setObjectName(QStringLiteral("splashScreen"));
    // A brand page drawn the same way in every language.
    setLayoutDirection(Qt::LeftToRight);
    // This promises Qt that each paint covers the whole widget, so Qt does not clear it first.
    // paintBackground keeps that promise and must go on reaching the right and bottom edges.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 320);

    clockAnimation_ = new QVariantAnimation(this);
    clockAnimation_->setStartValue(0.0);
    clockAnimation_->setEndValue(1.0);
    clockAnimation_->setDuration(6000);
    // A loop count of -1 repeats until stopped. One loop takes six seconds, and t_ is the position
    // within it.
    clockAnimation_->setLoopCount(-1);
    connect(clockAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        t_ = v.toDouble();
        update();
    });
    clockAnimation_->start();

    valueAnimation_ = new QVariantAnimation(this);
    valueAnimation_->setDuration(500);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    // The curve starts fast and slows towards the end, so a progress step is visible at once and
    // then settles.
    easeOut.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    valueAnimation_->setEasingCurve(easeOut);
    connect(valueAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shownValue_ = v.toDouble();
        update();
    });

    if (progress_) {
        // The current value is taken before connecting, so the page opens at the real fraction
        // without animating up from zero. Later changes come through the signal and are animated.
        onProgress(progress_->value());
        connect(progress_, &StartupProgressValue::changed, this, &SplashScreen::onProgress);
    }
}

// Once this destructor has finished, the overridden hideEvent can no longer run, so the watch is
// ended here. progress_ is a QPointer and reads as null if the progress object was destroyed
// first.
SplashScreen::~SplashScreen() {
    if (progress_)
        progress_->setWatched(false);
    clockAnimation_->stop();
    valueAnimation_->stop();
}

// The height test comes before the division, so an empty size counts as compact. For example, 1100
// x 680 gives about 1.62 and is wide, while 800 x 700 gives about 1.14 and is compact although it
// is wider than 760.
bool SplashScreen::isCompactFor(const QSize& size) {
    if (size.width() < 760 || size.height() <= 0)
        return true;
    return static_cast<double>(size.width()) / size.height() < 1.2;
}

QString SplashScreen::percentText(double shownValue) {
    const double clamped = std::clamp(shownValue, 0.0, 1.0);
    return QString::number(static_cast<int>(std::floor(clamped * 100 + 0.5))) + QLatin1Char('%');
}

bool SplashScreen::clockRunning() const {
    return clockAnimation_->state() == QAbstractAnimation::Running;
}

// This holds the decorations still but leaves valueAnimation_ alone, so the bar can still move
// after it. Nothing in this class starts the clock again.
void SplashScreen::freezeClock(double t) {
    clockAnimation_->stop();
    t_ = t;
    update();
}

void SplashScreen::onProgress(const StartupProgress& progress) {
    caption_ = progress.caption;
    // NaN and infinity become 0 before they can reach the percentage or the bar geometry;
    // std::clamp alone would let NaN through.
    const double fraction = std::isfinite(progress.fraction) ? std::clamp(progress.fraction, 0.0, 1.0) : 0.0;
    if (!hasValue_) {
        hasValue_ = true;
        shownValue_ = fraction;
    } else {
        // The animation is stopped first because start() does nothing on a running one. Suppose
        // the bar shows 0.3 on its way to 0.5 when 0.7 arrives: it jumps to 0.5 and then eases to
        // 0.7. A repeated fraction therefore finishes the running step at once, and a lower one
        // eases backwards.
        valueAnimation_->stop();
        // A new step means the one before has finished: its share shows at once, and only the
        // way to the new one is animated (steps that take no time would leave the bar behind).
        shownValue_ = std::max(shownValue_, target_);
        valueAnimation_->setStartValue(shownValue_);
        valueAnimation_->setEndValue(fraction);
        valueAnimation_->start();
    }
    // This must come after the code above, which needs the previous target to complete the earlier
    // step.
    target_ = fraction;
    update();
}

// Returns the cached pixmap for this key and scale, or lets draw fill a new one. draw works in
// unscaled units with the item's corner at (0, 0), and may paint up to margin outside its box
// before the pixmap cuts it off.
QPixmap SplashScreen::picture(const QString& key, QSizeF size, double margin, double scale,
                              const std::function<void(QPainter&, const QRectF&)>& draw) const {
    // Size and margin are not part of the id, so a key must keep the same size and margin wherever
    // it is used. The two logo discs have different keys for this reason.
    const QString id = key + QLatin1Char('@') + QString::number(scale, 'f', 3);
    if (auto it = pictures_.constFind(id); it != pictures_.constEnd())
        return *it;
    if (pictures_.size() > 24)
        pictures_.clear();  // a window resized many times
    const QSizeF full(size.width() + 2 * margin, size.height() + 2 * margin);
    // Sizes are rounded up and kept at one pixel or more, since a painter cannot open an empty
    // pixmap. A card 170 wide with a margin of 2 at scale 1.25 needs 217.5 pixels and gets 218.
    QPixmap pm(std::max(1, static_cast<int>(std::ceil(full.width() * scale))),
               std::max(1, static_cast<int>(std::ceil(full.height() * scale))));
    pm.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the pixmap is stored
        // and returned.
        QPainter q(&pm);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::SmoothPixmapTransform);
        // The scale comes from the rounded pixmap size rather than the requested scale, so the
        // content fills the pixmap exactly and no partly empty column or row is left at the edge.
        q.scale(pm.width() / full.width(), pm.height() / full.height());
        q.translate(margin, margin);
        q.setFont(font());
        draw(q, QRectF(QPointF(0, 0), size));
    }
    pictures_.insert(id, pm);
    return pm;
}

QFont SplashScreen::pixelFont(double px, int weight) const {
    QFont f = font();
    // Qt needs a pixel size above zero, hence the lower limit of 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

void SplashScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (progress_)
        progress_->setWatched(true);
}

void SplashScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (progress_)
        progress_->setWatched(false);
}

void SplashScreen::paintEvent(QPaintEvent*) {
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setClipRect(rect());
        paintBackground(p);
        if (isCompact())
            paintCompact(p);
        else
            paintWide(p);
    }
    // The block above has ended the painter, so the frame's drawing is done before the progress
    // object hears about it. It receives the caption this frame used.
    if (progress_)
        progress_->notePainted(caption_);
}

void SplashScreen::paintBackground(QPainter& p) const {
    const double w = width();
    const double h = height();
    // The glows are soft, so they are drawn at a quarter of the size and scaled up: the same
    // picture at a fraction of the cost of a frame.
    constexpr int kShrink = 4;
    // Rounding up makes the enlarged image reach the far edges. A width of 1101 gives 276 columns,
    // which cover 1104 pixels; rounding down would give 275 and leave the last pixel column
    // unpainted.
    QImage glow(std::max(1, (width() + kShrink - 1) / kShrink),
                std::max(1, (height() + kShrink - 1) / kShrink), QImage::Format_RGB32);
    glow.fill(QColor("#070B1F"));
    {
        QPainter g(&glow);
        g.setRenderHint(QPainter::Antialiasing);
        // With this scale the glow positions and radii below can stay in full window pixels.
        g.scale(1.0 / kShrink, 1.0 / kShrink);
        g.setPen(Qt::NoPen);
        for (const Glow& disc : kGlows) {
            // The offsets refer to the disc's outer side, so half the size is added to reach its
            // centre. The first glow is centred at -120 + 280 = 160 from the left. In a window
            // 1100 wide, the second is centred at 1100 + 100 - 260 = 940.
            double cx = disc.fromLeft ? disc.x + disc.size / 2 : w - disc.x - disc.size / 2;
            double cy = disc.fromTop ? disc.y + disc.size / 2 : h - disc.y - disc.size / 2;
            const double drift = disc.amplitude * wave(t_, disc.phase);
            if (disc.sideways)
                cx += drift;
            else
                cy += drift;
            // The gradient fades to nothing at its rim, so the drawn radius is one and a half
            // times the nominal one: 420 instead of 280 for the first glow.
            const double radius = disc.size * 1.5 / 2;
            QRadialGradient gradient(QPointF(cx, cy), radius);
            const QColor colour(disc.colour);
            gradient.setColorAt(0, withAlpha(colour, disc.opacity));
            gradient.setColorAt(0.45, withAlpha(colour, disc.opacity * 0.55));
            gradient.setColorAt(1, withAlpha(colour, 0));
            g.setBrush(gradient);
            g.drawEllipse(QPointF(cx, cy), radius, radius);
        }
    }
    p.drawImage(QRectF(0, 0, glow.width() * kShrink, glow.height() * kShrink), glow);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(white(0.04), 1));
    // The half-pixel offset puts each one-pixel line on the centre of a pixel column. With
    // antialiasing on, a whole coordinate would spread the line over two columns.
    for (int x = 0; x < width(); x += 44)
        p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, h));
    for (int y = 0; y < height(); y += 44)
        p.drawLine(QPointF(0, y + 0.5), QPointF(w, y + 0.5));
}

// at is the top-left corner of the emblem. The text box has the emblem's height, so the name is
// centred vertically beside it whatever the font size.
void SplashScreen::paintMark(QPainter& p, QPointF at, double emblem, double fontPx) const {
    const QPixmap logo = Assets::logo();
    const QRectF emblemRect(at, QSizeF(emblem, emblem));
    // Without a logo image a plain rounded tile takes the same square, so the text beside it does
    // not move.
    if (!logo.isNull()) {
        p.drawPixmap(emblemRect, logo, QRectF(logo.rect()));
    } else {
        QPainterPath tile;
        tile.addRoundedRect(emblemRect, emblem * 0.24, emblem * 0.24);
        p.fillPath(tile, QColor("#0F766E"));
    }
    p.setFont(pixelFont(fontPx, QFont::Bold));
    p.setPen(Qt::white);
    const QRectF text(at.x() + emblem + emblem * 0.3, at.y(), 600, emblem);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Mirrowen Works"));
}

// at is the top-left of the first line. width matters only when centred is true, so the wide
// layout passes 0.
void SplashScreen::paintName(QPainter& p, QPointF at, double fontPx, bool centred, double width) const {
    const QStringList words =
        QStringLiteral("Mirrowen").split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 3);
    const QFont f = pixelFont(fontPx, QFont::ExtraBold);
    p.setFont(f);
    const QFontMetricsF fm(f);
    double y = at.y();
    for (int i = 0; i < words.size(); ++i) {
        const double wordWidth = fm.horizontalAdvance(words[i]);
        const double x = centred ? at.x() + (width - wordWidth) / 2 : at.x();
        const QRectF box(x, y, wordWidth, fm.height());
        QBrush brush(Qt::white);
        if (i > 0) {
            QLinearGradient g(box.topLeft(), box.topRight());
            g.setColorAt(0, QColor(i == 1 ? "#FF7AA8" : "#8FA2FF"));
            g.setColorAt(1, QColor(i == 1 ? "#FFB020" : "#35E0D0"));
            brush = QBrush(g);
        }
        QPainterPath path;
        // addText places text by its baseline, so the ascent is added to turn the line's top into
        // a baseline.
        path.addText(QPointF(x, y + fm.ascent()), f, words[i]);
        p.fillPath(path, brush);
        // paintCompact reserves room with this same line height and factor; change both together.
        y += fm.height() * 1.02;
    }
}

void SplashScreen::paintLogoDisc(QPainter& p, const QRectF& disc, double logoWidth, bool glow) const {
    p.save();
    p.setPen(Qt::NoPen);
    const double r = disc.width() / 2;
    if (glow) {
        // The glow is centred 30 below the disc and reaches 80 past its radius, so it extends 110
        // beyond the disc's lower edge. This is exactly the margin paintPicture gives the disc's
        // pixmap; a larger glow needs a larger margin.
        const QPointF c = disc.center() + QPointF(0, 30);
        const double reach = r + 80;
        QRadialGradient g(c, reach);
        const QColor violet("#5B3DF5");
        g.setColorAt(0, withAlpha(violet, 0.5));
        // This stop lies at the disc's own radius. For the 330 wide disc it is 165 / 245, about
        // 0.67, so the glow is still visible at the rim and fades outside it.
        g.setColorAt(r / reach, withAlpha(violet, 0.32));
        g.setColorAt(1, withAlpha(violet, 0));
        p.setBrush(g);
        p.drawEllipse(c, reach, reach);
    }
    QRadialGradient fill(disc.center(), r);
    fill.setColorAt(0, white(0.28));
    fill.setColorAt(1, white(0.04));
    p.setBrush(fill);
    p.setPen(QPen(white(0.25), 1.5));
    p.drawEllipse(disc);
    const QPixmap logo = Assets::logo();
    if (!logo.isNull()) {
        // The height follows the logo's own proportions; max keeps the divisor above zero.
        const double h = logoWidth * logo.height() / std::max(1, logo.width());
        p.drawPixmap(QRectF(disc.center().x() - logoWidth / 2, disc.center().y() - h / 2, logoWidth, h), logo,
                     QRectF(logo.rect()));
    }
    p.restore();
}

// Places the items in a 430 x 430 area starting at origin, with some cards jutting out at the
// sides. Later items cover earlier ones, so the disc has to come first. Each wave phase differs,
// which keeps the items from bobbing in step.
void SplashScreen::paintPicture(QPainter& p, QPointF origin) const {
    const double box = 430;
    // Each item is drawn once for the current scale and then only moved.
    const double scale = p.worldTransform().m11() * devicePixelRatioF();
    // The logo disc.
    {
        const QRectF disc(origin.x() + 55, origin.y() + 40 + 5 * wave(t_, 0), 330, 330);
        const double margin = 110;  // the glow
        drawTilted(p, disc, 0,
                   picture(QStringLiteral("disc"), disc.size(), margin, scale,
                           [this](QPainter& p, const QRectF& c) { paintLogoDisc(p, c, 230, true); }),
                   margin);
    }
    const QFont label = [this] {
        QFont f = pixelFont(11, QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        return f;
    }();

    // Today's takings.
    {
        // The margin of 2 leaves room for the outline, which is stroked half outside the card, and
        // for its smoothed edge.
        const double w = 170, h = 140;
        const QRectF r(origin.x() - 30, origin.y() + 60 + 8 * wave(t_, 0.15), w, h);
        drawTilted(p, r, -0.105,
                   picture(QStringLiteral("today"), r.size(), 2, scale,
                           [&](QPainter& p, const QRectF& c) { paintTodayCard(p, c, label); }),
                   2);
    }
    // A receipt.
    {
        const double w = 150, h = 150;
        const QRectF r(origin.x() + box + 20 - w, origin.y() + 20 - 8 * wave(t_, 0.5), w, h);
        drawTilted(p, r, 0.12,
                   picture(QStringLiteral("receipt"), r.size(), 2, scale,
                           [&](QPainter& p, const QRectF& c) { paintReceiptCard(p, c, label); }),
                   2);
    }
    // A barcode label.
    {
        const double w = 150, h = 92;
        // Measured up from the area's bottom to the card's lower edge, so a larger value lifts the
        // card. At rest its top is at 430 - 30 - 92 = 308.
        const double fromBottom = 30 + 7 * wave(t_, 0.8);
        const QRectF r(origin.x() + 10, origin.y() + box - fromBottom - h, w, h);
        // The shadow sits 8 below the card, so this pixmap needs a margin of 12 instead of 2.
        drawTilted(p, r, 0.09,
                   picture(QStringLiteral("barcode"), r.size(), 12, scale,
                           [&](QPainter& p, const QRectF& c) { paintBarcodeCard(p, c); }),
                   12);
    }
    // Paid.
    {
        const double w = 190, h = 70;
        const double fromBottom = 20 - 7 * wave(t_, 0.35);
        const QRectF r(origin.x() + box - 10 - w, origin.y() + box - fromBottom - h, w, h);
        drawTilted(p, r, -0.07,
                   picture(QStringLiteral("paid"), r.size(), 2, scale,
                           [&](QPainter& p, const QRectF& c) { paintPaidCard(p, c, label); }),
                   2);
    }
}

void SplashScreen::paintTodayCard(QPainter& p, const QRectF& c, const QFont& label) const {
    glassCard(p, c);
    p.setFont(label);
    p.setPen(white(0.75));
    p.drawText(QRectF(16, 14, c.width() - 32, 16), Qt::AlignLeft | Qt::AlignVCenter, mw::tr("TODAY"));
    p.setFont(pixelFont(26, QFont::Bold));
    p.setPen(Qt::white);
    p.drawText(QRectF(16, 32, c.width() - 32, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("$ 4,820"));
    const double heights[] = {0.35, 0.55, 0.42, 0.75, 0.6, 1.0};
    const double gap = 8;
    // Five gaps separate six bars inside 16 of padding on either side: (170 - 32 - 40) / 6 is
    // about 16.3 per bar.
    const double barWidth = (c.width() - 32 - 5 * gap) / 6;
    const double bottom = c.height() - 16;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        // The tallest bar is 44 high and starts at 124 - 44 = 80, clear of the amount above, whose
        // box ends at 66.
        const double bh = heights[i] * 44;
        const QRectF bar(16 + i * (barWidth + gap), bottom - bh, barWidth, bh);
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        g.setColorAt(0, QColor("#35E0D0"));
        g.setColorAt(1, QColor("#5B8CFF"));
        QPainterPath path;
        path.addRoundedRect(bar, 3, 3);
        p.fillPath(path, g);
    }
}

void SplashScreen::paintReceiptCard(QPainter& p, const QRectF& c, const QFont& label) const {
    glassCard(p, c);
    p.setFont(label);
    p.setPen(white(0.75));
    p.drawText(QRectF(14, 12, c.width() - 28, 16), Qt::AlignLeft | Qt::AlignVCenter, mw::tr("RECEIPT"));
    p.setFont(pixelFont(12, QFont::Normal));
    p.setPen(white(0.9));
    const char* lines[][2] = {{"Milk 1L", "2.40"}, {"Bread", "1.80"}, {"Coffee", "6.50"}};
    // The rows start at 36, 56 and 76, which leaves y at 96 for the rule and the total below. A
    // further row would push the total box from 126 to 146 in a card 150 high.
    double y = 36;
    for (const auto& line : lines) {
        const QRectF row(14, y, c.width() - 28, 18);
        p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(line[0]));
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8(line[1]));
        y += 20;
    }
    p.setPen(QPen(white(0.35), 1));
    p.drawLine(QPointF(14, y + 4), QPointF(c.width() - 14, y + 4));
    p.setFont(pixelFont(13, QFont::Bold));
    p.setPen(Qt::white);
    const QRectF total(14, y + 10, c.width() - 28, 20);
    p.drawText(total, Qt::AlignLeft | Qt::AlignVCenter, mw::tr("Total"));
    // The total is fixed text and matches the rows: 2.40 + 1.80 + 6.50. Change them together.
    p.drawText(total, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("10.70"));
}

void SplashScreen::paintBarcodeCard(QPainter& p, const QRectF& c) const {
    QPainterPath shadow;
    shadow.addRoundedRect(c.translated(0, 8), 14, 14);
    p.fillPath(shadow, QColor(0, 0, 0, 90));
    QPainterPath card;
    card.addRoundedRect(c, 14, 14);
    p.fillPath(card, Qt::white);
    paintBarcode(p, QRectF(14, 14, c.width() - 28, 44));
    QFont digits = pixelFont(11, QFont::DemiBold);
    digits.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(digits);
    p.setPen(QColor("#374151"));
    p.drawText(QRectF(14, 62, c.width() - 28, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("5 012345 678900"));
}

void SplashScreen::paintPaidCard(QPainter& p, const QRectF& c, const QFont& label) const {
    glassCard(p, c);
    const QRectF square(14, (c.height() - 42) / 2, 42, 42);
    QLinearGradient g(square.topLeft(), square.bottomRight());
    g.setColorAt(0, QColor("#FFB020"));
    g.setColorAt(1, QColor("#FF5D8F"));
    QPainterPath sq;
    sq.addRoundedRect(square, 10, 10);
    p.fillPath(sq, g);
    // A white payment card.
    const QRectF icon(square.left() + 10, square.top() + 13, 22, 16);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(icon, 3, 3);
    p.drawLine(QPointF(icon.left(), icon.top() + 5), QPointF(icon.right(), icon.top() + 5));
    p.setFont(label);
    p.setPen(white(0.75));
    // 68 is the square's 14 offset plus its width of 42 and a gap of 12. Taking 80 from the width
    // leaves 12 free on the right.
    p.drawText(QRectF(68, 16, c.width() - 80, 16), Qt::AlignLeft | Qt::AlignVCenter, mw::tr("PAID"));
    p.setFont(pixelFont(15, QFont::Bold));
    p.setPen(Qt::white);
    p.drawText(QRectF(68, 34, c.width() - 80, 20), Qt::AlignLeft | Qt::AlignVCenter, mw::tr("Card · Cash"));
}

// The panel uses 20 for the text row, 10 for a gap and 6 for the bar, which is the height of 36
// that both layouts pass in.
void SplashScreen::paintProgressPanel(QPainter& p, const QRectF& panel) const {
    p.save();
    const QRectF row(panel.left(), panel.top(), panel.width(), 20);
    p.setFont(pixelFont(14, QFont::DemiBold));
    p.setPen(white(0.85));
    const QString percent = percentText();
    // The percentage is measured in the bold font it is drawn with, plus a gap of 12. The caption
    // gets the remaining width and is shortened with an ellipsis, so the two cannot overlap.
    const double percentWidth = QFontMetricsF(pixelFont(14, QFont::Bold)).horizontalAdvance(percent) + 12;
    p.drawText(row.adjusted(0, 0, -percentWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(caption_, Qt::ElideRight, row.width() - percentWidth));
    p.setFont(pixelFont(14, QFont::Bold));
    p.setPen(Qt::white);
    p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, percent);

    const QRectF bar(panel.left(), row.bottom() + 10, panel.width(), 6);
    QPainterPath track;
    track.addRoundedRect(bar, 6, 6);
    p.fillPath(track, white(0.14));
    const double v = std::clamp(shownValue_, 0.0, 1.0);
    const double fillWidth = v * bar.width();
    if (fillWidth > 0) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(bar.left(), bar.top(), fillWidth, bar.height()), 6, 6);
        // The gradient spans the full track and not just the filled part, so a given place keeps
        // its colour as the bar grows.
        QLinearGradient g(bar.topLeft(), bar.topRight());
        g.setColorAt(0, QColor("#FF5D8F"));
        g.setColorAt(0.5, QColor("#FFB020"));
        g.setColorAt(1, kTeal);
        p.fillPath(fill, g);
        // The highlight starts 120 left of the bar, out of sight, and crosses during the first
        // half of the clock loop. With a fill of 400 its left edge is at 440 when t_ reaches 0.5,
        // past the fill's end; it stays hidden for the other half, which gives a pause between
        // sweeps.
        const double shineLeft = bar.left() + std::fmod(2 * t_, 2.0) * (fillWidth + 160) - 120;
        QLinearGradient shine(QPointF(shineLeft, 0), QPointF(shineLeft + 80, 0));
        shine.setColorAt(0, white(0));
        shine.setColorAt(0.5, white(0.55));
        shine.setColorAt(1, white(0));
        // The clip keeps the highlight inside the rounded fill and off the empty track. The
        // restore below removes it again.
        p.setClipPath(fill, Qt::IntersectClip);
        p.fillRect(QRectF(shineLeft, bar.top(), 80, bar.height()), shine);
    }
    p.restore();
}

void SplashScreen::paintWide(QPainter& p) const {
    // The smaller ratio is used so the whole design fits, and the spare space is split evenly. A
    // 1650 x 850 window gives min(1.5, 1.25) = 1.25, so the design is 1375 wide with 137.5 free at
    // each side, where the background shows.
    const double scale = std::min(width() / kDesignWidth, height() / kDesignHeight);
    p.save();
    p.translate((width() - kDesignWidth * scale) / 2, (height() - kDesignHeight * scale) / 2);
    p.scale(scale, scale);

    paintMark(p, QPointF(64, 30), 44, 24);

    // The version pill, top right.
    {
        const QFont f = pixelFont(13, QFont::DemiBold);
        const QString text = mw::tr("Version 8.0");
        const double w = QFontMetricsF(f).horizontalAdvance(text) + 28;
        const QRectF pill(kDesignWidth - 64 - w, 44, w, 30);
        p.setPen(QPen(white(0.30), 1));
        p.setBrush(white(0.08));
        p.drawRoundedRect(pill, 15, 15);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(pill, Qt::AlignCenter, text);
    }

    paintName(p, QPointF(64, 118), 80, false, 0);

    p.setFont(pixelFont(21, QFont::Normal));
    p.setPen(QColor("#E3E8FF"));
    p.drawText(QRectF(68, 420, 520, 30), Qt::AlignLeft | Qt::AlignVCenter,
               mw::tr("Sell faster. Stock smarter."));
    p.drawText(QRectF(68, 450, 520, 30), Qt::AlignLeft | Qt::AlignVCenter,
               mw::tr("Run your whole shop — even offline."));

    // The main areas as chips.
    {
        const QFont f = pixelFont(14, QFont::DemiBold);
        const QFontMetricsF fm(f);
        double x = 64;
        for (const char* chip : {"Checkout", "Inventory", "Customers", "Reports"}) {
            const QString text = mw::tr(chip);
            // Left padding, dot, gap, text and right padding. The dot centre at 18 and the text
            // start at 30 below follow from the first three numbers, so they change together.
            const double w = 14 + 8 + 8 + fm.horizontalAdvance(text) + 16;
            const QRectF pill(x, 494, w, 34);
            p.setPen(QPen(white(0.18), 1));
            p.setBrush(white(0.08));
            p.drawRoundedRect(pill, 17, 17);
            p.setPen(Qt::NoPen);
            p.setBrush(kTeal);
            p.drawEllipse(QPointF(pill.left() + 18, pill.center().y()), 4, 4);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(pill.adjusted(30, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
            x += w + 10;
        }
    }

    paintPicture(p, QPointF(kDesignWidth - 70 - 430, 90));
    paintProgressPanel(p, QRectF(64, kDesignHeight - 70 - 36, kDesignWidth - 128, 36));

    p.setFont(pixelFont(13, QFont::Normal));
    p.setPen(white(0.55));
    const QRectF footer(64, kDesignHeight - 24 - 18, kDesignWidth - 128, 18);
    p.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, mw::tr("Point of sale and back office"));
    p.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, mw::tr("Desktop · Works offline"));
    p.restore();
}

// The mark is fixed to the top and the footer and progress panel to the bottom, at full size. The
// middle block takes what is left and is the part that shrinks.
void SplashScreen::paintCompact(QPainter& p) const {
    const QRectF area = QRectF(rect()).adjusted(28, 20, -28, -20);
    const double markHeight = std::clamp(area.width() / 12, 22.0, 34.0);
    paintMark(p, area.topLeft(), markHeight, markHeight * 0.55);

    const double footerHeight = 18;
    const QRectF footer(area.left(), area.bottom() - footerHeight, area.width(), footerHeight);
    const QRectF panel(area.left(), footer.top() - 18 - 36, area.width(), 36);

    // The middle: logo disc, name and tagline, centred; shrunk when the window is low.
    const QRectF middle(area.left(), area.top() + markHeight + 12, area.width(),
                        panel.top() - 16 - (area.top() + markHeight + 12));
    const double nameLine = QFontMetricsF(pixelFont(46, QFont::ExtraBold)).height() * 1.02;
    // Disc, space for its bobbing and a gap, one name line, a gap and two tagline lines. The steps
    // of y below must add up to the same total, or the block is no longer centred.
    const double contentHeight = 170 + 6 + 16 + nameLine + 14 + 2 * 22;
    const double contentWidth = std::max(area.width(), 1.0);
    const double scale = std::min({1.0, middle.height() / contentHeight, middle.width() / 340.0});
    // In a very low window the middle height can be tiny or negative. The block is then left out,
    // which also keeps the division by scale below well away from zero.
    if (scale > 0.05) {
        p.save();
        p.translate(middle.center().x(), middle.top() + (middle.height() - contentHeight * scale) / 2);
        p.scale(scale, scale);
        // Dividing by the scale makes the text boxes span the full area width once the painter has
        // scaled them down.
        const double w = contentWidth / scale;
        // The origin is now the middle's horizontal centre, so -85 centres the 170 wide disc. Its
        // top moves between -3 and 9, so its lower edge stays at or above 179, clear of the name
        // at 192.
        const QRectF disc(-85, 3 + 6 * wave(t_, 0), 170, 170);
        drawTilted(p, disc, 0,
                   picture(QStringLiteral("small disc"), disc.size(), 0, scale * devicePixelRatioF(),
                           [this](QPainter& p, const QRectF& c) { paintLogoDisc(p, c, 116, false); }),
                   0);
        double y = 170 + 6 + 16;
        paintName(p, QPointF(-w / 2, y), 46, true, w);
        y += nameLine + 14;
        p.setFont(pixelFont(16, QFont::Normal));
        p.setPen(QColor("#E3E8FF"));
        p.drawText(QRectF(-w / 2, y, w, 22), Qt::AlignCenter, mw::tr("Sell faster. Stock smarter."));
        p.drawText(QRectF(-w / 2, y + 22, w, 22), Qt::AlignCenter,
                   mw::tr("Run your whole shop — even offline."));
        p.restore();
    }

    paintProgressPanel(p, panel);
    p.setFont(pixelFont(12, QFont::Normal));
    p.setPen(white(0.55));
    p.drawText(footer, Qt::AlignCenter,
               QFontMetricsF(p.font()).elidedText(
                   mw::tr("Desktop · Works offline") + QStringLiteral(" · ") + mw::tr("Version 8.0"),
                   Qt::ElideLeft, footer.width()));
}

}  // namespace mw
