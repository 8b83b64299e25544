/*
 * Loads the dashboard's figures and lays them out as a scrolling page of header, tiles, notices,
 * week chart and top sellers. The constructor gives the ListPage a loader, a function that stores
 * the reply in state_ and content(), which builds the widgets from state_. The first load may have
 * to wait for the report sums; later ones come through reload(), also when the page is pulled down
 * at its top. Buttons and notices leave the page through open().
 */
#include "screens/reports/dashboard/DashboardScreen.h"

#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/state/ReportSums.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/SectionCard.h"
#include "core/values/Clock.h"
#include "i18n/MoneyFormat.h"
#include "i18n/TextRuns.h"
#include "i18n/Translation.h"
#include "screens/reports/dashboard/AttentionCard.h"
#include "screens/reports/dashboard/KpiTile.h"
#include "screens/reports/dashboard/TopSellersList.h"
#include "screens/reports/dashboard/WeekSalesChart.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <numeric>
#include <string>
#include <utility>

namespace mw {

namespace {

constexpr int kSideMargin = 28;

// Its children side by side from `breadth` px of width on (with the given stretch), one under
// the other below it.
class ResponsiveRow : public QWidget {
  public:
    // rowGap is the space between children side by side, columnGap the space between them when
    // stacked.
    ResponsiveRow(int breadth, int rowGap, int columnGap, QWidget* parent)
        : QWidget(parent), breadth_(breadth), rowGap_(rowGap), columnGap_(columnGap) {
        box_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
        box_->setContentsMargins(0, 0, 0, 0);
        box_->setSpacing(columnGap_);
    }
    void add(QWidget* w, int stretch) {
        // The stretch is stored before the widget is added, so that every item of the box has an
        // entry at its own index when arrange() reads it.
        stretches_.push_back(stretch);
        box_->addWidget(w, 0);
        arrange(width());
    }
    bool inRow() const { return box_->direction() == QBoxLayout::LeftToRight; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        arrange(event->size().width());
    }

  private:
    // Chooses the direction for a width of w. Four children that need 170 px each, with gaps of
    // 16, need 680 + 48 = 728 px, so with a breadth of 700 they stay stacked at 710 and stand side
    // by side from 728 on.
    void arrange(int w) {
        // Side by side only where each child also gets the room it needs: a figure is never cut.
        int needed = rowGap_ * std::max(0, box_->count() - 1);
        for (int i = 0; i < box_->count(); ++i)
            if (QWidget* child = box_->itemAt(i)->widget())
                needed += child->minimumSizeHint().width();
        const bool row = w >= breadth_ && w >= needed;
        // Most resizes keep the direction and end here. arranged_ lets the first pass through even
        // when the children stay stacked, so that the spacing and the property are set once.
        if (row == inRow() && box_->count() == static_cast<int>(stretches_.size()) && arranged_)
            return;
        arranged_ = true;
        box_->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        box_->setSpacing(row ? rowGap_ : columnGap_);
        // The stretches share out width; in a stack they would share out height, so they are set
        // to 0 there.
        for (int i = 0; i < box_->count(); ++i)
            box_->setStretch(i, row ? stretches_[static_cast<std::size_t>(i)] : 0);
        setProperty("inRow", row);
    }

    QBoxLayout* box_;
    std::vector<int> stretches_;
    int breadth_, rowGap_, columnGap_;
    bool arranged_ = false;
};

// Pulling the page down beyond its top: with the page at its top, two more notches of the
// wheel (or as much of a touchpad's swipe) upwards within a moment ask for a reload.
class PullToReload : public QObject {
  public:
    PullToReload(QScrollArea* area, std::function<void()> reload)
        : QObject(area), area_(area), reload_(std::move(reload)) {
        // Wheel events over the page go to the viewport, not to the scroll area. As a child of the
        // area, the filter lives as long as what it watches.
        area->viewport()->installEventFilter(this);
    }

  protected:
    // Returns false on every path, so the page still scrolls as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || watched != area_->viewport())
            return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int up = wheel->angleDelta().y();
        QScrollBar* bar = area_->verticalScrollBar();
        // A downward or purely sideways turn cancels the pull, and so does a page that is not at
        // its top. The filter sees the event before the area scrolls, so the notch that brings the
        // page to its top does not count yet.
        if (up <= 0 || bar->value() > bar->minimum()) {
            pulled_ = 0;
            return false;
        }
        // More than 800 ms since the last upward turn starts a new count, so slow single notches
        // never add up to a reload.
        if (!since_.isValid() || since_.elapsed() > 800)
            pulled_ = 0;
        since_.restart();
        pulled_ += up;
        // A notch is 120, so the pull is complete at 240: two notches, or eight touchpad steps of
        // 30.
        if (pulled_ >= 2 * QWheelEvent::DefaultDeltasPerStep) {
            // Cleared so that further turns begin a new pull. The area's parent is the timer's
            // context, so the reload is dropped if that parent is destroyed first.
            pulled_ = 0;
            // From the event loop: the reload replaces the page this filter watches.
            QTimer::singleShot(0, area_->parentWidget(), reload_);
        }
        return false;
    }

  private:
    QScrollArea* area_;
    std::function<void()> reload_;
    QElapsedTimer since_;
    int pulled_ = 0;
};

// Plain text keeps a name that contains markup characters from being read as rich text.
QLabel* dashboardLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

DashboardScreen::DashboardScreen(ScreenRegistry::OpenSection onOpenSection, QWidget* parent)
    : QWidget(parent), onOpenSection_(std::move(onOpenSection)) {
    setObjectName(QStringLiteral("DashboardScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    page_ = new ListPage(QStringLiteral("dashboardBody"), this);
    page_->setSource(
        [this] {
            // The loader returns only the reply, so the notices found on the way wait in
            // pendingAttention_ until the reply is stored. They are collected in a local first: if
            // load() throws, neither pendingAttention_ nor state_ has changed.
            std::vector<AttentionItem> items;
            Json reply = DashboardScreenState::load(AppState::instance().api(), items);
            pendingAttention_ = std::move(items);
            return reply;
        },
        [this](const Json& reply) {
            state_.reply = reply;
            // Reply and notices are replaced together, so content() shows both from the same load.
            // The clear() after the move leaves the vector in a known, empty state.
            state_.attention = std::move(pendingAttention_);
            pendingAttention_.clear();
            return true;
        });
    page_->setViews(mw::tr("Could not load the dashboard."), {}, [this] { return content(); });
    // Created before prepare() is called, since both of its callbacks use this label.
    preparing_ = dashboardLabel(QString(), "dashboardPreparing", this);
    preparing_->setAlignment(Qt::AlignCenter);
    preparing_->hide();
    column->addWidget(preparing_);
    column->addWidget(page_);
    // A shop whose report figures must be built first (years of trade from before they were
    // kept) waits for them under the spinner, told how far the work is, and loads once they
    // are there: the window answers meanwhile.
    const bool waits = ReportSums::prepare(
        this, AppState::instance().api(), [this](double done) { showPreparing(done); },
        [this] {
            preparing_->hide();
            reload();
        });
    // With nothing to wait for the first load starts here; otherwise the callback above starts it.
    if (!waits)
        reload();
}

void DashboardScreen::showPreparing(double done) {
    // done is a fraction: 0.375 gives 37, cut off and not rounded, so 100 appears only once done
    // reaches 1. The clamp keeps values outside 0 to 1 from showing as odd percentages.
    const int percent = std::clamp(static_cast<int>(done * 100), 0, 100);
    preparing_->setText(
        mw::tr("Preparing the report figures ({percent}%)…", {{"percent", std::to_string(percent)}}));
    preparing_->show();
}

void DashboardScreen::reload() {
    page_->reload();
}

// Runs inside click handlers, and Qt does not support exceptions that leave a slot, so they end
// here. Without a function given the call does nothing.
void DashboardScreen::open(const QString& section) {
    try {
        if (onOpenSection_)
            onOpenSection_(section);
    } catch (const std::exception&) {
        // The frame leaves the section as it was; nothing to tell the user.
    }
}

QWidget* DashboardScreen::header(QWidget* parent) {
    auto* head = new QWidget(parent);
    head->setObjectName(QStringLiteral("dashboardHeader"));
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    // The greeting and the date follow the shop's clock, the one the figures are counted by.
    const QDateTime here = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count());
    // The words are worked out while the header is built, so the greeting and date stay as they
    // are until content() builds the page again.
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    auto* greeting = dashboardLabel(
        DashboardScreenState::greeting(here.time().hour(), AppState::instance().user().userName()),
        "dashboardGreeting", head);
    greeting->setFont(ActiveTheme::get().textFont(TextRole::TitleLarge));
    words->addWidget(greeting);
    auto* date = dashboardLabel(DashboardScreenState::dateLine(here.date()), "dashboardDate", head);
    setThemedStyleSheet(
        date, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    words->addWidget(date);
    row->addLayout(words, 1);

    const struct {
        const char* label;
        const char* section;
        const char* name;
        bool primary;
    } actions[] = {{"Receive stock", "Purchasing", "dashboardReceiveStock", false},
                   {"Add product", "Inventory", "dashboardAddProduct", false},
                   {"New sale", "Checkout", "dashboardNewSale", true}};
    for (const auto& action : actions) {
        auto* button = new QPushButton(mw::tr(action.label), head);
        button->setObjectName(QString::fromLatin1(action.name));
        if (!action.primary)
            button->setProperty("variant", QStringLiteral("outlined"));
        // The section is copied as a QString because the actions array is gone once this function
        // returns.
        connect(button, &QPushButton::clicked, this,
                [this, section = QString::fromLatin1(action.section)] { open(section); });
        row->addWidget(button, 0, Qt::AlignBottom);
    }
    return head;
}

// Builds a complete new page from state_ on each call, so state_ must hold the reply before it
// runs.
QWidget* DashboardScreen::content() {
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, which is what sends the responsive rows their resize
    // events.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("dashboardContent"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kSideMargin, 24, kSideMargin, 28);
    column->setSpacing(20);
    column->addWidget(header(body));

    const Json& reply = state_.reply;
    auto* tiles = new ResponsiveRow(700, 16, 14, body);
    tiles->setObjectName(QStringLiteral("dashboardTiles"));
    int index = 0;
    for (KpiTile::Figure& figure : DashboardScreenState::tiles(reply)) {
        auto* tile = new KpiTile(std::move(figure), tiles);
        tile->setObjectName(QStringLiteral("kpiTile_%1").arg(index++));
        tiles->add(tile, 1);
    }
    column->addWidget(tiles);

    column->addWidget(new AttentionCard(
        state_.attention, [this](const QString& target) { open(target); }, body));

    auto* lower = new ResponsiveRow(860, 16, 16, body);
    lower->setObjectName(QStringLiteral("dashboardLower"));
    const QList<double> series = DashboardScreenState::series(reply);
    QLabel* total = nullptr;
    // Without a series there is no total, and the card is given a null pointer in its place.
    if (!series.isEmpty()) {
        total = dashboardLabel(
            mw::tr("Total") + QStringLiteral("  ") +
                leftToRightRun(formatMoney(std::accumulate(series.begin(), series.end(), 0.0))),
            "weekTotal", body);
        setThemedStyleSheet(
            total, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    }
    // value() throws on JSON that is no object, so such a reply is treated as one without days.
    const Json days = reply.is_object() ? reply.value("last_7_days", Json::array()) : Json::array();
    auto* chartCard = new SectionCard(mw::tr("Sales, last 7 days"), new WeekSalesChart(days), total);
    // Side by side the chart and the sellers share the width 3 to 2: of 1016 px, less the gap of
    // 16, about 600 and 400 if their minimum widths allow it.
    lower->add(chartCard, 3);
    const Json sellers = reply.is_object() ? reply.value("top_sellers", Json::array()) : Json::array();
    auto* sellersCard = new SectionCard(mw::tr("Top sellers"), new TopSellersList(sellers));
    lower->add(sellersCard, 2);
    column->addWidget(lower);
    column->addStretch(1);

    scroll->setWidget(body);
    // Not kept in a variable: the filter belongs to the scroll area and is deleted with it, so
    // each new page gets its own.
    new PullToReload(scroll, [this] { reload(); });
    return scroll;
}

}  // namespace mw
