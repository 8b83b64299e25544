#include "app/widgets/lists/SectionTabs.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/SurfaceColors.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/lists/FlowLayout.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

namespace mw {

SectionTabs::SectionTabs(QStackedWidget* controller, const QStringList& labels, const QMargins& outerPadding,
                         QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("sectionTabs"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(outerPadding);
    scroll_ = new QScrollArea(this);
    auto* scroll = scroll_;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    strip_ = new QWidget;
    strip_->setObjectName(QStringLiteral("sectionTabsStrip"));
    auto* row = new QHBoxLayout(strip_);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    for (int i = 0; i < labels.size(); ++i) {
        // An "&" in a label is shown as written, not taken for a shortcut mark.
        auto* button =
            new QPushButton(QString(labels[i]).replace(QLatin1Char('&'), QStringLiteral("&&")), strip_);
        button->setObjectName(QStringLiteral("sectionTab_%1").arg(i));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, i] { setCurrentIndex(i); });
        buttons_ << button;
        row->addWidget(button);
    }
    row->addStretch(1);
    scroll->setWidget(strip_);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outer->addWidget(scroll);
    if (controller_) {
        current_ = qBound(0, controller_->currentIndex(), qMax(0, static_cast<int>(labels.size()) - 1));
        connect(controller_, &QStackedWidget::currentChanged, this, [this](int index) {
            if (index != current_)
                setCurrentIndex(index);
        });
    }
    onThemeChange(this, [this](const Theme&) { restyle(); });
}

void SectionTabs::setCurrentIndex(int index) {
    if (index < 0 || index >= buttons_.size())
        return;
    const bool changed = index != current_;
    current_ = index;
    if (controller_ && controller_->currentIndex() != index && index < controller_->count())
        controller_->setCurrentIndex(index);
    restyle();
    showCurrent();
    if (changed)
        emit currentChanged(index);
}

void SectionTabs::setWrapping(bool wraps) {
    if (wraps == wraps_)
        return;
    wraps_ = wraps;
    const QMargins margins = strip_->layout()->contentsMargins();
    delete strip_->layout();  // the buttons stay the strip's children
    QLayout* row = nullptr;
    if (wraps) {
        row = new FlowLayout(strip_, 4);
    } else {
        auto* line = new QHBoxLayout(strip_);
        line->setSpacing(4);
        row = line;
    }
    row->setContentsMargins(margins);
    for (QPushButton* b : buttons_)
        row->addWidget(b);
    if (auto* line = qobject_cast<QHBoxLayout*>(row))
        line->addStretch(1);
    restyle();
}

void SectionTabs::showCurrent() {
    // Where the tabs scroll sideways, the chosen one is brought into view, once the strip has
    // taken its width.
    QTimer::singleShot(0, this, [this] {
        if (current_ >= 0 && current_ < buttons_.size())
            scroll_->ensureWidgetVisible(buttons_[current_], 8, 0);
    });
}

void SectionTabs::restyle() {
    const SurfaceColors c = surfaceColorsOf(this);
    const Theme& theme = ActiveTheme::get();
    strip_->setStyleSheet(QStringLiteral("QWidget#sectionTabsStrip { background: %1; border: 1px solid %2;"
                                         " border-radius: 12px; }")
                              .arg(c.subtle.name(), c.border.name()));
    for (int i = 0; i < buttons_.size(); ++i) {
        QPushButton* b = buttons_[i];
        const bool selected = i == current_;
        b->setChecked(selected);
        b->setStyleSheet(
            selected ? QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                      " border-radius: 9px; min-height: 34px; padding: 0 16px;"
                                      " font-weight: 800; }")
                           .arg(c.card.name(), theme.colors.text.name())
                     : QStringLiteral("QPushButton { background: transparent; color: %1; border: none;"
                                      " border-radius: 9px; min-height: 34px; padding: 0 16px;"
                                      " font-weight: 600; }")
                           .arg(theme.colors.muted.name()));
        // The label is drawn in bold: room for it, the same whether the tab is chosen or not.
        b->ensurePolished();  // the style sheet's font, not the one the button was made with
        QFont bold = b->font();
        bold.setWeight(QFont::ExtraBold);
        const QString shown = QString(b->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        b->setMinimumWidth(
            qMax(b->sizeHint().width(), QFontMetrics(bold).horizontalAdvance(shown) + 2 * 16 + 2));
        if (selected)
            applyCardShadow(b);
        else
            b->setGraphicsEffect(nullptr);
    }
    // The sideways bar shows its handle on the light and the dark page alike (the style's own
    // is drawn in the page's colour, white on white).
    scroll_->horizontalScrollBar()->setStyleSheet(
        QStringLiteral(
            "QScrollBar:horizontal { height: 10px; background: %1; border: none; }"
            " QScrollBar::handle:horizontal { background: %2; border-radius: 4px; min-width: 32px;"
            " margin: 2px 0; }"
            " QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0px; border: none; }"
            " QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }")
            .arg(c.subtle.name(), theme.colors.muted.name()));
    // The strip keeps the room its tabs need; the scroll area scrolls it when that is wider.
    strip_->setMinimumWidth(strip_->layout()->minimumSize().width());
    fitHeight();
}

void SectionTabs::fitHeight() {
    // Room for the sideways scroll bar under the strip only while the labels do not fit, so a
    // strip that fits takes no more height than its tabs.
    const QMargins padding = layout()->contentsMargins();
    const int room = width() - padding.left() - padding.right();
    const int stripHeight = wraps_ ? strip_->layout()->heightForWidth(room) : strip_->sizeHint().height();
    strip_->setMaximumHeight(stripHeight);
    const bool overflows = !wraps_ && strip_->minimumWidth() > room;
    const int height = stripHeight + (overflows ? scroll_->horizontalScrollBar()->sizeHint().height() : 0);
    if (scroll_->height() != height || scroll_->minimumHeight() != height)
        scroll_->setFixedHeight(height);
    // The scroll area would learn that the strip fits only from a layout request it posts, so a
    // page that sends its request on the window's thread right after its first frame kept a bar
    // under fitting tabs until the reply came. The bar is switched here, as the width is known.
    const Qt::ScrollBarPolicy bar = overflows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (scroll_->horizontalScrollBarPolicy() != bar)
        scroll_->setHorizontalScrollBarPolicy(bar);
}

void SectionTabs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitHeight();
    showCurrent();
}

void SectionTabs::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

}  // namespace mw
