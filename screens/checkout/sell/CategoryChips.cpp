/*
 * Draws a scrolling row of pill-shaped buttons and reports which one was clicked. setCategories
 * stores the selection and the list, then either rebuilds the row through addChips or only
 * restyles the chips it has. addChips reads the stored labels and selection afresh on each run, so
 * a batch made in a later turn picks up whatever is selected by then. A click changes no chip's
 * look by itself: it emits chosen, and the look follows when setCategories is called with the new
 * value.
 */
#include "screens/checkout/sell/CategoryChips.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/SurfaceColors.h"
#include "i18n/Translation.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>

namespace mw {

namespace {

QFont chipFont(const QFont& base) {
    QFont f = base;
    f.setPixelSize(14);
    f.setWeight(QFont::Bold);
    return f;
}

// Blends each channel in a straight line, alpha included: t = 0 gives a, t = 1 gives b.
QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

}  // namespace

CategoryChip::CategoryChip(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(140);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        fill_ = v.toReal();
        update();
    });
}

void CategoryChip::setSelected(bool selected, bool animate) {
    // An unchanged state still goes on while an animation runs, so that a call with animate false
    // can cut it short and land on the final look.
    if (selected == selected_ && animation_->state() != QAbstractAnimation::Running)
        return;
    selected_ = selected;
    animation_->stop();
    if (!animate || !isVisible()) {
        fill_ = selected ? 1 : 0;
        update();
        return;
    }
    // Starts from the fill reached so far: a chip turned back at 0.4 fades from 0.4 instead of
    // jumping to full first.
    animation_->setStartValue(fill_);
    animation_->setEndValue(selected ? 1.0 : 0.0);
    animation_->start();
}

QSize CategoryChip::sizeHint() const {
    if (!sizeHint_.isValid()) {
        const QFontMetrics fm(chipFont(font()));
        // 16 px of room on each side of the text; the 36 px height is also what makes the rounded
        // ends half circles in paintEvent.
        sizeHint_ = {fm.horizontalAdvance(text()) + 32, 36};
    }
    return sizeHint_;
}

void CategoryChip::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        sizeHint_ = QSize();
    QAbstractButton::changeEvent(event);
}

void CategoryChip::paintEvent(QPaintEvent*) {
    const Theme& theme = ActiveTheme::get();
    const SurfaceColors surface = surfaceColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
    p.fillPath(shape, mix(surface.subtle, theme.colors.primary, fill_));
    if (hasFocus()) {
        p.setPen(QPen(theme.colors.primary, 1.5));
        p.drawPath(shape);
    }
    p.setPen(mix(theme.colors.text, theme.colors.onPrimary, fill_));
    p.setFont(chipFont(font()));
    p.drawText(rect(), Qt::AlignCenter, text());
}

CategoryChips::CategoryChips(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("categoryChips"));
    setFixedHeight(40);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_ = new QWidget;
    strip_->setObjectName(QStringLiteral("categoryChipStrip"));
    strip_->setAttribute(Qt::WA_TranslucentBackground);
    row_ = new QHBoxLayout(strip_);
    // 2 + 36 + 2 fills the fixed height of 40 exactly.
    row_->setContentsMargins(0, 2, 0, 2);
    row_->setSpacing(8);
    // The stretch stays last and takes the spare width, so a few chips keep their own size at the
    // leading edge.
    row_->addStretch(1);
    setWidget(strip_);
    viewport()->setAutoFillBackground(false);
    // This has to follow setWidget, which turns background filling on for the widget it takes
    // over.
    strip_->setAutoFillBackground(false);
}

void CategoryChips::setCategories(const QStringList& categories, const std::optional<QString>& selected) {
    selected_ = selected;
    // made_ covers a first call with an empty list: it equals the initial categories_, yet the
    // "All" chip must still be made.
    if (!made_ || categories != categories_) {
        made_ = true;
        categories_ = categories;
        for (CategoryChip* c : chips_)
            delete c;
        chips_.clear();
        labels_ = QStringList{mw::tr("All")} + categories;
        addChips();
        return;
    }
    // Chips are matched by position, not by text: chip 0 stands for no category and chip 3 for
    // categories_[2]. Chips still to come are marked in addChips.
    for (int i = 0; i < chips_.size(); ++i) {
        const std::optional<QString> value =
            i == 0 ? std::nullopt : std::optional<QString>(categories_[i - 1]);
        chips_[i]->setSelected(value == selected);
    }
}

void CategoryChips::addChips() {
    // With 60 categories there are 61 labels, made as 24, 24 and 13 over three turns.
    const int end = std::min(static_cast<int>(labels_.size()), static_cast<int>(chips_.size()) + batch);
    for (int i = static_cast<int>(chips_.size()); i < end; ++i) {
        auto* chip = new CategoryChip(labels_[i], strip_);
        chip->setObjectName(i == 0 ? QStringLiteral("categoryChipAll") : QStringLiteral("categoryChip"));
        const std::optional<QString> value = i == 0 ? std::nullopt : std::optional<QString>(labels_[i]);
        connect(chip, &QAbstractButton::clicked, this, [this, value] { emit chosen(value); });
        row_->insertWidget(i, chip);
        chips_.append(chip);
        chip->setSelected(value == selected_, false);
    }
    // When the list is replaced while a timer is waiting, that timer carries on with the new
    // labels; a second one would double the work in each turn.
    if (chips_.size() >= labels_.size() || morePending_)
        return;
    morePending_ = true;
    QTimer::singleShot(0, this, [this] {
        morePending_ = false;
        addChips();
    });
}

// Finds only chips made so far, and the first of any that share a label; null when there is none.
CategoryChip* CategoryChips::chip(const QString& label) const {
    for (CategoryChip* c : chips_) {
        if (c->text() == label)
            return c;
    }
    return nullptr;
}

}  // namespace mw
