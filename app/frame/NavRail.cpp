/*
 * Builds a column of header, fold button, scrolling list, pinned entry and version line, and turns
 * a vector of items into clickable tiles. setItems stores the items, the chosen index and the
 * callback, then rebuild discards the old tiles and makes new ones; a click goes back to the owner
 * as an index into that same vector. Folding takes another path: setFolded alters the existing
 * tiles, captions and rules in place. Both paths end in revealSelectedLater, which scrolls the
 * chosen tile into view for as long as revealPending_ holds.
 */
#include "app/frame/NavRail.h"

#include "app/frame/NavTile.h"
#include "app/theme/ActiveTheme.h"
#include "i18n/Translation.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace mw {

namespace {

const QColor railBackground("#0E1A1F");
// Room kept above and below the chosen entry when it is scrolled into view.
constexpr int kRevealMargin = 8;

// Empties a layout that holds its widgets directly. The widgets go through deleteLater because a
// rebuild can start inside a tile's own clicked signal, and that tile must outlive its handler;
// the layout items are deleted at once. A stretch has no widget, so only its item goes.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

}  // namespace

NavRail::NavRail(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navRail"));
    setFixedWidth(railWidth);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 18, 16, 14);
    column_->setSpacing(6);

    foldButton_ = new QToolButton(this);
    foldButton_->setObjectName(QStringLiteral("navRailFoldButton"));
    foldButton_->setIcon(NavIcons::icon(NavIcons::Menu, 22, QColor("#B6C4CA")));
    foldButton_->setIconSize(QSize(22, 22));
    foldButton_->setFixedSize(NavTile::foldedHeight, NavTile::foldedHeight);
    foldButton_->setAutoRaise(true);
    foldButton_->setCursor(Qt::PointingHandCursor);
    foldButton_->setStyleSheet(
        QStringLiteral("QToolButton { background: transparent; border: none; border-radius: 10px; }"
                       "QToolButton:hover { background: rgba(255, 255, 255, 0.08); }"));
    // Stays hidden until setFoldable offers folding.
    foldButton_->hide();
    connect(foldButton_, &QToolButton::clicked, this, [this] {
        if (onToggle_)
            onToggle_();
    });
    column_->addWidget(foldButton_, 0, Qt::AlignHCenter);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only the area and its viewport go transparent: a rule that also reached the scroll bar (a
    // grandchild too) would turn it into bare outlined boxes. The bar itself is a thin handle that
    // reads on the rail's dark ground.
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > #qt_scrollarea_viewport, #navRailList { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 0.22); border-radius: 3px; "
        "min-height: 28px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(255, 255, 255, 0.36); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    list_ = new QWidget(scroll);
    list_->setObjectName(QStringLiteral("navRailList"));
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 8, 0, 8);
    listLayout_->setSpacing(2);
    scroll->setWidget(list_);
    column_->addWidget(scroll, 1);
    // Set before the filters below go in, because eventFilter reads it.
    scroll_ = scroll;
    // The chosen entry is brought into view as the rail is laid out and resized (a short
    // screen, a window built again for another language), until the user scrolls it by hand.
    list_->installEventFilter(this);
    scroll->viewport()->installEventFilter(this);
    // actionTriggered comes from the user's handling of the bar, not from setValue, which
    // ensureWidgetVisible uses. The rail's own scrolling therefore leaves revealPending_ standing.
    connect(scroll->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { revealPending_ = false; });

    // Sits outside the scroll area, so the pinned entry stays put while the list scrolls.
    pinnedHost_ = new QWidget(this);
    pinnedLayout_ = new QVBoxLayout(pinnedHost_);
    pinnedLayout_->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(pinnedHost_);

    auto* foot = new QWidget(this);
    foot_ = foot;
    auto* footRow = new QHBoxLayout(foot);
    footRow->setContentsMargins(6, 8, 0, 0);
    footRow->setSpacing(8);
    auto* dot = new QLabel(foot);
    dot->setFixedSize(7, 7);
    dot->setStyleSheet(QStringLiteral("background: #2DD4BF; border-radius: 3px;"));
    auto* version = new QLabel(mw::tr("Version 8.0"), foot);
    version->setObjectName(QStringLiteral("navRailVersion"));
    QFont small = ActiveTheme::get().textFont(TextRole::BodySmall);
    version->setFont(small);
    version->setStyleSheet(QStringLiteral("color: #6C8088;"));
    footRow->addWidget(dot, 0, Qt::AlignVCenter);
    footRow->addWidget(version, 1);
    column_->addWidget(foot);
}

// folded_ is stored before applyFold, which reads it. The reveal is asked for again even if the
// user had scrolled, since tile heights change and captions come or go, so the old offset no
// longer shows the same entries.
void NavRail::setFolded(bool folded) {
    if (folded == folded_)
        return;
    folded_ = folded;
    revealPending_ = true;
    applyFold();
    // In place: a rebuild would leave a second set of entries until the old one is deleted.
    for (const QPointer<NavTile>& tile : tiles_)
        if (tile)
            tile->setFolded(folded);
    for (const QPointer<QWidget>& caption : captions_)
        if (caption)
            caption->setVisible(!folded);
    for (const QPointer<QWidget>& rule : rules_)
        if (rule)
            rule->setVisible(folded);
    revealSelectedLater();
}

void NavRail::setFoldable(bool foldable, std::function<void()> onToggle) {
    foldable_ = foldable;
    onToggle_ = std::move(onToggle);
    applyFold();
}

// Sets whatever depends on folded_ and foldable_ outside the list's entries. The width less the
// side margins is the room for a tile: 246 - 16 - 16 = 214 unfolded and 72 - 12 - 12 = 48 folded,
// the same widths that NavTile::sizeHint gives, so the two belong together.
void NavRail::applyFold() {
    setFixedWidth(folded_ ? foldedWidth : railWidth);
    column_->setContentsMargins(folded_ ? QMargins(12, 12, 12, 10) : QMargins(16, 18, 16, 14));
    listLayout_->setContentsMargins(0, folded_ ? 2 : 8, 0, folded_ ? 2 : 8);
    if (header_)
        header_->setVisible(!folded_);
    foot_->setVisible(!folded_);
    foldButton_->setVisible(foldable_);
    // AlignLeading is the left edge, or the right one in a right-to-left layout.
    column_->setAlignment(foldButton_, folded_ ? Qt::AlignHCenter : Qt::AlignLeading);
    const QString action = folded_ ? mw::tr("Show the menu's names") : mw::tr("Fold the menu");
    foldButton_->setToolTip(action);
    foldButton_->setAccessibleName(action);
}

void NavRail::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), railBackground);
}

// Null is accepted and leaves the rail without a header. A new one goes in at index 0, above the
// fold button, and is hidden straight away if the rail is folded.
void NavRail::setHeader(QWidget* header) {
    if (header_)
        header_->deleteLater();
    header_ = header;
    if (header_) {
        header_->setParent(this);
        column_->insertWidget(0, header_);
        header_->setVisible(!folded_);
    }
}

void NavRail::setItems(const std::vector<NavRailItem>& items, int selected, int pinned,
                       std::function<void(int)> onSelect) {
    // A refresh with the same choice does not raise the flag, so a list scrolled by hand is not
    // pulled back. The test must come before items_ and selected_ are overwritten.
    if (items_.empty() || selected != selected_)
        revealPending_ = true;
    items_ = items;
    selected_ = selected;
    pinned_ = pinned;
    onSelect_ = std::move(onSelect);
    rebuild();
}

void NavRail::rebuild() {
    clearLayout(listLayout_);
    clearLayout(pinnedLayout_);
    // The old tiles still exist until the event loop deletes them; emptying the vectors keeps
    // setFolded from reaching them.
    tiles_.clear();
    captions_.clear();
    rules_.clear();
    // The index is the position in items_, captured by value, so the pinned tile and the listed
    // ones report the same numbering to onSelect_.
    const auto tileFor = [this](int index, QWidget* parent) {
        auto* tile = new NavTile(items_[index], index == selected_, folded_, parent);
        if (index == selected_)
            selectedTile_ = tile;
        tiles_.emplace_back(tile);
        connect(tile, &NavTile::clicked, this, [this, index] {
            try {
                if (onSelect_)
                    onSelect_(index);
            } catch (...) {
                // Choosing a section must never take the window down.
            }
        });
        return tile;
    };
    std::optional<QString> lastCaption;
    bool first = true;
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        if (i == pinned_)
            continue;
        const auto& caption = items_[i].groupCaption;
        // An entry without a caption joins the group above it. For the captions Overview, Sell,
        // Manage, none, the first three entries get a caption and the second and third also a
        // rule. This test must stay ahead of the caption block, which updates lastCaption and
        // would make it fail.
        if (caption && caption != lastCaption && !first) {
            // Folded, a group is set off from the one above by a short rule instead of its caption.
            auto* rule = new QWidget(list_);
            rule->setObjectName(QStringLiteral("navRule_") + *caption);
            auto* ruleColumn = new QVBoxLayout(rule);
            ruleColumn->setContentsMargins(0, 4, 0, 4);
            auto* line = new QWidget(rule);
            line->setFixedHeight(1);
            line->setAttribute(Qt::WA_StyledBackground);
            line->setStyleSheet(QStringLiteral("background: #22343B;"));
            ruleColumn->addWidget(line);
            rule->setVisible(folded_);
            rules_.emplace_back(rule);
            listLayout_->addWidget(rule);
        }
        if (caption && caption != lastCaption) {
            auto* label = new QLabel(mw::tr(*caption).toUpper(), list_);
            label->setObjectName(QStringLiteral("navCaption_") + *caption);
            QFont f = ActiveTheme::get().textFont(TextRole::BodySmall);
            f.setPixelSize(11);
            f.setWeight(QFont::ExtraBold);
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
            label->setFont(f);
            label->setStyleSheet(QStringLiteral("color: #6C8088; padding-left: 14px; padding-right: 14px;"));
            // Tight enough that every entry stands in view on a 768 px screen in every script.
            label->setContentsMargins(0, first ? 2 : 8, 0, 2);
            // Where a group has both a rule and a caption, folded_ decides which one shows, so
            // folding only swaps their visibility.
            label->setVisible(!folded_);
            captions_.emplace_back(label);
            listLayout_->addWidget(label);
            lastCaption = caption;
        }
        listLayout_->addWidget(tileFor(i, list_));
        first = false;
    }
    // Takes the spare height, so a short list keeps to the top.
    listLayout_->addStretch(1);
    // A pinned index outside the list, such as -1, leaves the foot empty, and the loop above then
    // skips nothing.
    if (pinned_ >= 0 && pinned_ < static_cast<int>(items_.size()))
        pinnedLayout_->addWidget(tileFor(pinned_, pinnedHost_));
    revealSelectedLater();
}

// Only watches: the base result lets the resize go on to its widget.
bool NavRail::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && (watched == list_ || watched == scroll_->viewport()))
        revealSelectedLater();
    return QWidget::eventFilter(watched, event);
}

void NavRail::revealSelectedLater() {
    if (!revealPending_)
        return;
    // Once the scroll area has taken the new sizes in.
    QTimer::singleShot(0, this, [this] {
        // Tested again when the timer fires, because the user may have scrolled or the tile may be
        // gone by then. The flag stays set, so later resizes reveal the tile again. A pinned tile
        // has pinnedHost_ as its parent and needs no scrolling.
        if (revealPending_ && selectedTile_ && selectedTile_->parentWidget() == list_)
            scroll_->ensureWidgetVisible(selectedTile_, 0, kRevealMargin);
    });
}

}  // namespace mw
