/*
 * Draws a three-quarter arc that a timer turns by 8 degrees about every 16 ms, running only
 * between the show and hide events so that a hidden spinner asks for no repaints.
 */
#include "app/widgets/feedback/BusySpinner.h"

#include <QPainter>
#include <QTimer>

namespace mw {

BusySpinner::BusySpinner(const QColor& colour, int size, QWidget* parent) : QWidget(parent), colour_(colour) {
    setObjectName(QStringLiteral("busySpinner"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_ = new QTimer(this);
    timer_->setInterval(16);
    connect(timer_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 8) % 360;
        update();
    });
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = 2.2;
    p.setPen(QPen(colour_, w, Qt::SolidLine, Qt::RoundCap));
    const QRectF r = QRectF(rect()).adjusted(w, w, -w, -w);
    // drawArc() counts in sixteenths of a degree, counter-clockwise, so the negative start turns
    // the arc clockwise: 8 degrees become -128.
    p.drawArc(r, -angle_ * 16, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent*) {
    timer_->start();
}

void BusySpinner::hideEvent(QHideEvent*) {
    timer_->stop();
}

}  // namespace mw
