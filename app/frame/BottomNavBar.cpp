/*
 * Shows a row of equally wide icon buttons and reports a click by the entry's index. The bar does
 * not change the selection itself: a click calls the callback, and the highlight moves only when
 * setItems is called again with another index. setItems keeps its arguments so that a theme change
 * can rebuild the buttons with new colours. Labels are cut to the available width after each build
 * and each resize.
 */
#include "app/frame/BottomNavBar.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "i18n/Translation.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace mw {

BottomNavBar::BottomNavBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("bottomNavBar"));
    setFixedHeight(66);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(4, 5, 4, 5);
    row_->setSpacing(0);
    connect(&ThemeChanges::instance(), &ThemeChanges::changed, this, [this] {
        // Colours and fonts are fixed into the buttons when they are built, so a new theme needs
        // new buttons. The kept entries, selection and callback are passed in again unchanged.
        if (!items_.empty())
            setItems(items_, selected_, onSelect_);
    });
}

void BottomNavBar::setItems(const std::vector<NavRailItem>& items, int selected,
                            std::function<void(int)> onSelect) {
    onSelect_ = std::move(onSelect);
    selected_ = selected;
    items_ = items;
    // Old buttons leave the layout at once but are deleted later, since the callback of one of
    // them may be what called setItems.
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->setProperty("navIndex", QVariant());  // no longer counted while it waits to go
            w->deleteLater();
        }
        delete item;
    }
    const Theme& theme = ActiveTheme::get();
    const auto& c = theme.colors;
    QFont f = theme.textFont(TextRole::BodySmall);
    f.setPixelSize(11);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const bool on = i == selected;
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("bottomNav_") + items[i].label);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setText(mw::tr(items[i].label));
        b->setToolTip(b->text());
        b->setAccessibleName(b->text());
        b->setIcon(NavIcons::icon(items[i].icon, 22, on ? c.primary : c.muted));
        b->setIconSize(QSize(22, 22));
        b->setCheckable(true);
        b->setChecked(on);
        QFont bf = f;
        bf.setWeight(on ? QFont::ExtraBold : QFont::DemiBold);
        b->setFont(bf);
        // Ignoring the width hint, together with the stretch of 1 below, gives each entry the same
        // share however long its label is.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        b->setCursor(Qt::PointingHandCursor);
        QColor pill = c.primary;
        pill.setAlphaF(0.12);
        b->setStyleSheet(
            QStringLiteral(
                "QToolButton { border: none; border-radius: 12px; color: %1; background: transparent; }"
                "QToolButton:checked { color: %2; background: rgba(%3, %4, %5, 0.12); }")
                .arg(c.muted.name(), c.primary.name())
                .arg(c.primary.red())
                .arg(c.primary.green())
                .arg(c.primary.blue()));
        connect(b, &QToolButton::clicked, this, [this, i, b, on] {
            // A click on a checkable button has already flipped its state, so it is put back to
            // the state it was built with.
            b->setChecked(on);  // the frame decides what is selected
            try {
                if (onSelect_)
                    onSelect_(i);
            } catch (...) {
                // Choosing a section must never take the window down.
            }
        });
        b->setProperty("navIndex", i);
        row_->addWidget(b, 1);
    }
    fitLabels();
}

void BottomNavBar::fitLabels() {
    // Every entry keeps its icon and its label; a label that does not fit its share of the
    // width is cut with an ellipsis (the tooltip holds it whole).
    QList<QToolButton*> buttons;
    // Buttons waiting for deletion are still children of the bar; counting them would make the
    // shares too small.
    for (auto* b : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (b->property("navIndex").isValid())
            buttons << b;
    if (buttons.isEmpty())
        return;
    // The 8 is the left and right margin of 4 each. With a width of 400 and 5 entries the share is
    // 392 / 5 = 78 and the room for text 72.
    const int share = (width() - 8) / static_cast<int>(buttons.size());
    for (auto* b : buttons) {
        // The whole label is read from the tooltip because the button text may already be cut;
        // otherwise a label could not grow back when the bar gets wider.
        const QString full = b->toolTip();
        const int room = std::max(24, share - 6);
        b->setText(QFontMetrics(b->font()).elidedText(full, Qt::ElideRight, room));
    }
}

void BottomNavBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitLabels();
}

void BottomNavBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const auto& c = ActiveTheme::get().colors;
    // The surface is filled first, then a line one pixel high on top of it marks the upper edge.
    p.fillRect(rect(), c.surface);
    p.fillRect(QRect(0, 0, width(), 1), c.border);
}

}  // namespace mw
