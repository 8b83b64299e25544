/*
 * Loads log entries and shows them as a list of painted cards, without a widget for each card. In
 * loadingPage the page fetches the path, the source's read function turns the reply into cards in
 * the caller's vector, and a list is built from a copy of that vector if it holds any. The list
 * gives the cards to a LogCardModel, and the delegate paints them from there.
 */
#include "screens/reports/reports/LogCardList.h"

#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/SurfaceColors.h"
#include "app/theme/Tone.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "app/widgets/feedback/Pill.h"
#include "screens/reports/dashboard/DashboardFont.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace mw {

namespace {

constexpr int kCardPad = 16, kCardBadge = 40, kCardIcon = 20;

// Paints one card; every colour is read at paint time, so a switch of light and dark repaints.
class LogCardDelegate : public QStyledItemDelegate {
  public:
    LogCardDelegate(const LogCardModel* model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    // The gap below a card is part of the row's height, and paint takes it off again. The size
    // must stay the same for all rows, because the list turns on uniform item sizes and measures
    // one row for all.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(200, LogCardList::cardHeight + LogCardList::gap);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!index.isValid() || index.row() >= model_->rowCount())
            return;
        const LogCard& card = model_->cards()[static_cast<std::size_t>(index.row())];
        const Qt::LayoutDirection dir = option.direction;
        const QRect cardRect = option.rect.adjusted(0, 0, 0, -LogCardList::gap);
        // Rectangles are worked out left to right and mirrored for a right-to-left page.
        const auto place = [&](const QRect& r) { return QStyle::visualRect(dir, cardRect, r); };
        // The texts are English: they read left to right on a right-to-left page too, lined up
        // with its leading edge (or, for the time, its trailing one).
        const auto english = [&](bool leading) {
            // AlignAbsolute stops Qt from swapping left and right by itself, so the side is worked
            // out here. Leading text goes left on a left-to-right page and right on a
            // right-to-left one; the time, which passes false, goes to the opposite side.
            const bool left = leading == (dir == Qt::LeftToRight);
            QTextOption o(Qt::AlignVCenter | Qt::AlignAbsolute | (left ? Qt::AlignLeft : Qt::AlignRight));
            o.setTextDirection(Qt::LeftToRight);
            o.setWrapMode(QTextOption::NoWrap);
            return o;
        };
        const SurfaceColors surface = surfaceColorsOf(option.widget);
        const bool dark = ActiveTheme::get().brightness == ThemeBrightness::Dark;

        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(surface.border, 1));
        p->setBrush(surface.card);
        // The inset of half a pixel centres the border, 1 wide, on whole pixels and keeps it
        // within the card.
        p->drawRoundedRect(QRectF(cardRect).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

        const int midY = cardRect.center().y();
        const QRect badge(cardRect.left() + kCardPad, midY - kCardBadge / 2, kCardBadge, kCardBadge);
        QColor tint = toneColor(Tone::brand);
        tint.setAlphaF(0.12);
        p->setPen(Qt::NoPen);
        p->setBrush(tint);
        p->drawEllipse(place(badge));
        const QColor ink = dark ? toneTextColor(Tone::brand) : QColor(QStringLiteral("#0B5A54"));
        // QRect::center rounds down for an even size: in a badge 40 wide it lies 19 from the left.
        // Taking off 10 and adding 1 starts the icon at 10, which leaves 10 on both sides of its
        // 20.
        DashboardIcons::icon(card.icon, kCardIcon, ink)
            .paint(p, place(QRect(badge.center().x() - kCardIcon / 2 + 1,
                                  badge.center().y() - kCardIcon / 2 + 1, kCardIcon, kCardIcon)));

        // The trailing end: the time, and before it the pill.
        int trailing = cardRect.right() - kCardPad;
        const QFont small = dashboardFont(12.5, QFont::Normal);
        const QColor grey = toneTextColor(Tone::neutral);
        if (!card.time.isEmpty()) {
            // The variable trailing is the right edge of the space still free, and each item drawn
            // at this end moves it inwards. A time measuring 58 takes 60 with its slack, and the
            // gap of 12 moves the edge by 72 in all.
            const int w = QFontMetrics(small).horizontalAdvance(card.time) + 2;
            p->setFont(small);
            p->setPen(grey);
            p->drawText(place(QRect(trailing - w, cardRect.top(), w, cardRect.height())), card.time,
                        english(false));
            trailing -= w + 12;
        }
        if (!card.pill.isEmpty()) {
            const QFont pillFont = Pill::pillFont(option.font);
            const QSize size = Pill::pillSize(card.pill, pillFont);
            const QRect pill(trailing - size.width(), midY - size.height() / 2, size.width(), size.height());
            Pill::paintPill(*p, place(pill), card.pill,
                            dark ? toneTextColor(pillTone(card.pillColour)) : card.pillColour, pillFont);
            trailing -= size.width() + 12;
        }

        // The badge covers 16 to 55 from the card's left edge. As right() is the last pixel inside
        // it, 1 is added before the gap of 14, and the text starts at 70.
        const int textLeft = badge.right() + 1 + 14;
        // On a narrow card the time and the pill can use up the room; the width then stops at 0
        // and does not turn negative.
        const int textWidth = std::max(0, trailing - textLeft);
        const QFont titleFont = dashboardFont(14.5, QFont::DemiBold);
        const QFontMetrics titleMetrics(titleFont), smallMetrics(small);
        // The title and the detail are centred as one block. With line heights of 20 and 17 the
        // block is 40 and starts 20 above the middle; without a detail the title is centred alone.
        const int block = titleMetrics.height() + (card.detail.isEmpty() ? 0 : 3 + smallMetrics.height());
        const int top = midY - block / 2;
        p->setFont(titleFont);
        p->setPen(option.palette.color(QPalette::Text));
        p->drawText(place(QRect(textLeft, top, textWidth, titleMetrics.height())),
                    titleMetrics.elidedText(card.title, Qt::ElideRight, textWidth), english(true));
        if (!card.detail.isEmpty()) {
            p->setFont(small);
            p->setPen(grey);
            p->drawText(
                place(QRect(textLeft, top + titleMetrics.height() + 3, textWidth, smallMetrics.height())),

                smallMetrics.elidedText(card.detail, Qt::ElideRight, textWidth), english(true));
        }
        p->restore();
    }

  private:
    // The pills carry the tone's colour; on a dark page they take its lighter shade.
    static Tone pillTone(const QColor& colour) {
        // A card stores a colour and not a tone, so the tone is found by comparison. A colour that
        // matches none of the four reads as neutral.
        for (Tone t : {Tone::success, Tone::danger, Tone::warning, Tone::brand})
            if (toneColor(t) == colour)
                return t;
        return Tone::neutral;
    }

    const LogCardModel* model_;
};

}  // namespace

LogCardList::LogCardList(std::vector<LogCard> cards, QWidget* parent) : QListView(parent) {
    model_ = new LogCardModel(std::move(cards), this);
    setModel(model_);
    // The view does not take ownership of a delegate, so the list is made its parent. The delegate
    // keeps a plain pointer to the model, which is a child of the same list.
    setItemDelegate(new LogCardDelegate(model_, this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport stays unpainted so that the page's background shows in the gaps between cards.
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
}

// The rows vector is captured by reference and filled when a reply arrives, so it has to outlive
// the page. The source and the views are set before reload, which needs both.
ListPage* LogCardList::loadingPage(QWidget* owner, Source source, std::vector<LogCard>& rows) {
    auto* page = new ListPage(source.bodyName, owner);
    page->setSource([path = source.path] { return AppState::instance().api().get(path); },
                    [&rows, read = source.read](const Json& reply) {
                        // If read throws, the assignment does not happen and the vector keeps the
                        // cards of the last good reply.
                        rows = read(reply);
                        return !rows.empty();
                    });
    page->setViews(
        source.failedText,
        [source] {
            return new EmptyStateView(
                DashboardIcons::icon(source.emptyIcon, 44, ActiveTheme::get().colors.muted),
                source.emptyTitle, source.emptyMessage);
        },
        [&rows] { return new LogCardList(rows); });
    page->reload();
    return page;
}

void LogCardList::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    // The delegate reads its colours while painting, so a repaint is enough; neither the cards nor
    // the row sizes change with the palette.
    if (event->type() == QEvent::PaletteChange)
        viewport()->update();
}

}  // namespace mw
