#include "app/frame/BottomNavBar.h"

#include "app/theme/ActiveTheme.h"
#include "app/i18n/Translation.h"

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
}

void BottomNavBar::setItems(const std::vector<NavRailItem>& items, int selected,
                            std::function<void(int)> onSelect) {
    onSelect_ = std::move(onSelect);
    selected_ = selected;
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
        b->setIcon(NavIcons::icon(items[i].icon, 22, on ? c.primary : c.muted));
        b->setIconSize(QSize(22, 22));
        b->setCheckable(true);
        b->setChecked(on);
        QFont bf = f;
        bf.setWeight(on ? QFont::ExtraBold : QFont::DemiBold);
        b->setFont(bf);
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
    const auto buttons = findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    int count = 0;
    for (auto* b : buttons)
        count += b->property("navIndex").isValid() ? 1 : 0;
    const bool roomy = count == 0 || width() / count >= 72;
    for (auto* b : buttons) {
        const bool on = b->property("navIndex").toInt() == selected_;
        b->setToolButtonStyle(roomy || on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    }
}

void BottomNavBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitLabels();
}

void BottomNavBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const auto& c = ActiveTheme::get().colors;
    p.fillRect(rect(), c.surface);
    p.fillRect(QRect(0, 0, width(), 1), c.border);
}

}  // namespace mw
