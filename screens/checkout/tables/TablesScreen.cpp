/*
 * Loads the dining tables and the open bills together through a list page, keeps both in state_,
 * and draws a tile for each table and a chip for each bill without one. Pressing one sends a
 * single API call through runAction(): a reply goes to finishWith(), which stores the bill and
 * accepts the dialog, and a failure goes to failWith(), which puts its text above the tiles.
 * pick() wraps all this in a modal run and hands the chosen bill to its caller. makeLists() sets
 * content_ and error_ anew for each set of lists, and the actions and their messages depend on
 * those two.
 */
#include "screens/checkout/tables/TablesScreen.h"

#include "app/client/ApiClient.h"
#include "app/client/EncodePathSegment.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/ListPage.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/lists/FlowLayout.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/dialogs/TillDialogParts.h"
#include "screens/checkout/tables/TableOrder.h"
#include "screens/checkout/tables/TableTile.h"
#include "screens/checkout/till/TillFormParts.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <string>

namespace mw {

namespace {

constexpr int kContentWidth = 640;
constexpr int kContentHeight = 440;

// The reply's "data" list; anything else reads as an empty list.
Json dataList(const Json& reply) {
    if (reply.is_object()) {
        auto it = reply.find("data");
        if (it != reply.end() && it->is_array())
            return *it;
    }
    return Json::array();
}

// Gives a reference into the map, or to one shared null when the map is no object or lacks the
// key, so callers need no checks of their own. The reference lives no longer than the map, so do
// not keep one taken from a temporary.
const Json& field(const Json& map, const char* key) {
    static const Json none;
    if (!map.is_object())
        return none;
    auto it = map.find(key);
    return it == map.end() ? none : *it;
}

// Ids, names and counts may come as strings or as numbers; both become text, and null, booleans,
// lists and objects become an empty string. Integers are tested first because is_number() holds
// for them too, and the double form keeps six digits: 12345678 would read 1.23457e+07.
QString tableTextOf(const Json& value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<std::int64_t>());
    if (value.is_number())
        return QString::number(value.get<double>());
    return {};
}

// An id as the segment of a path: integers as digits, anything else encoded.
std::string idSegment(const Json& id) {
    if (id.is_number_integer())
        return std::to_string(id.get<std::int64_t>());
    return encodePathSegment(tableTextOf(id));
}

// Compares ids by their text, so the number 7 matches the string "7". A null matches nothing, not
// even another null, or a free table without a tab_id would be paired with a bill that lacks an
// id.
bool sameId(const Json& a, const Json& b) {
    if (a.is_null() || b.is_null())
        return false;
    // Two values that have no text, such as two booleans, both read as empty and must not count as
    // equal.
    return tableTextOf(a) == tableTextOf(b) && !tableTextOf(a).isEmpty();
}

// What the bill comes to as the sale would price it (tax, service charge); the sum of its
// lines where the backend could not price it as it stands.
double billTotal(const Json& tab) {
    // A missing priced_total reads as null just like an explicit one, so both fall back to
    // "total". A priced_total of 0 is not null and is used as it is.
    const Json& priced = field(tab, "priced_total");
    return replyNumberAt(tab, priced.is_null() ? "total" : "priced_total");
}

// A missing table_id and a null one count alike. The chips in makeLists() and the number in
// newTabLabel() both rest on this test, so the bills shown and the bills counted stay the same
// set.
bool isTakeawayTab(const Json& tab) {
    return tab.is_object() && field(tab, "table_id").is_null();
}

}  // namespace

TablesScreen::TablesScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("tablesScreen"));
    FocusOrder::follow(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    addDialogHeading(this, column, mw::tr("Tables"), QStringLiteral("tablesTitle"));
    // Lifts any maximum width set so far: the page is fixed at 640 and the side margins add 48, so
    // the dialog needs 688.
    setMaximumWidth(QWIDGETSIZE_MAX);

    pages_ = new ListPage(QStringLiteral("tablesBody"), this);
    pages_->setObjectName(QStringLiteral("tablesPages"));
    // As wide as the tiles need; as tall as the screen lets it be, up to the whole list, so
    // Close stays in view on a small till.
    pages_->setFixedWidth(kContentWidth);
    pages_->setMinimumHeight(120);
    pages_->setMaximumHeight(kContentHeight);
    // Both lists or neither: tables shown without their bills would read as free.
    pages_->setSource(
        [] {
            ApiClient& api = AppState::instance().api();
            Json tables = dataList(api.get("/dining-tables"));
            return Json{{"tables", std::move(tables)}, {"tabs", dataList(api.get("/tabs?priced=1"))}};
        },
        [this](Json& reply) {
            // Sorted before the list moves into state_, because makeLists() places the tiles in
            // the order stored there.
            sortTablesNaturally(reply["tables"]);
            state_.diningTables = std::move(reply["tables"]);
            state_.openTabs = std::move(reply["tabs"]);
            return true;  // with no tables the new takeaway and delivery bills are still offered
        });
    pages_->setViews(mw::tr("Could not load the tables."), nullptr, [this] { return makeLists(); });
    connect(pages_, &ListPage::statusChanged, this, [this](ListPage::Status status) {
        if (status == ListPage::Status::Loaded)
            focusFirstChoice();
        state_.loading = status == ListPage::Status::Loading;
        // A load that starts clears the previous failure's text; otherwise makeLists() would write
        // it above the fresh tiles. A failed load keeps the page's own text, so state() reports
        // it.
        if (status == ListPage::Status::Failed)
            state_.error = pages_->error();
        else if (status == ListPage::Status::Loading)
            state_.error.reset();
    });
    column->addWidget(pages_);

    QPushButton* close = addDialogCloseButton(this, column, QStringLiteral("tablesClose"));
    // The text button's style lets it shrink to nothing; on a short screen the list gives up
    // the height, never Close.
    close->ensurePolished();
    // Measured after polishing, so the hint already counts the style's font and padding.
    close->setMinimumHeight(close->sizeHint().height());
    // The hint is taken while the page has no lists yet, so the full content height is added to
    // give them room. The cap comes after this, as it has to work on the size asked for here.
    resize(sizeHint().width(), sizeHint().height() + kContentHeight);
    DialogFit::capToScreen(this);

    // The lists are fetched from the event loop, so the dialog is up (with its spinner) first.
    pages_->reload();
}

// Blocks in exec() until the dialog closes. The parent may be destroyed during that nested event
// loop and take the dialog with it; the guarded pointer is then null and so is the result.
Json TablesScreen::pick(QWidget* parent) {
    QPointer<TablesScreen> dialog = new TablesScreen(parent);
    const int code = dialog->exec();
    if (!dialog)
        return nullptr;
    // Copied out before the delete, since chosenTab() refers to a member of the dialog.
    Json result = code == QDialog::Accepted ? dialog->chosenTab() : Json();
    delete dialog;
    return result;
}

// The first bill whose id matches the table's tab_id is priced: with tab_id 7 and bills 5 and "7",
// the second one. A table without a tab_id matches none and gives 0.
double TablesScreen::tableTotal(const Json& table, const Json& openTabs) {
    const Json& tabId = field(table, "tab_id");
    if (openTabs.is_array()) {
        for (const Json& tab : openTabs) {
            if (sameId(field(tab, "id"), tabId))
                return billTotal(tab);
        }
    }
    return 0;
}

// The seats pass through text, so 4 and "4" both count as 4, while a missing or unreadable value
// counts as 0.
QString TablesScreen::seatsLine(const Json& table) {
    QString line = mw::trCount(tableTextOf(field(table, "seats")).toLongLong(), "{n} seat", "{n} seats");
    const QString area = tableTextOf(field(table, "area"));
    if (!area.isEmpty())
        line += QStringLiteral(" · ") + area;
    return line;
}

// The number is the count of open bills without a table, plus one: with two of those and five
// bills on tables, the label ends in #3. Any order type other than "delivery" is named as
// takeaway.
QString TablesScreen::newTabLabel(const QString& orderType, const Json& openTabs) {
    std::size_t open = 0;
    if (openTabs.is_array()) {
        for (const Json& tab : openTabs)
            open += isTakeawayTab(tab) ? 1 : 0;
    }
    const QString kind = orderType == QLatin1String("delivery") ? mw::tr("Delivery") : mw::tr("Takeaway");
    return kind + QStringLiteral(" #") + QString::number(open + 1);
}

void TablesScreen::focusFirstChoice() {
    // Only the focus the dialog gave Close while the lists loaded; one the user moved stays.
    QWidget* focus = focusWidget();
    if (focus && focus->objectName() != QLatin1String("tablesClose"))
        return;
    for (QWidget* choice : pages_->body()->findChildren<QWidget*>()) {
        // isVisibleTo() asks whether the widget would show along with the dialog, so a choice
        // qualifies even before the dialog itself is on the screen.
        if ((choice->focusPolicy() & Qt::TabFocus) && choice->isVisibleTo(this) && choice->isEnabled()) {
            choice->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// Accepting or rejecting hides the dialog without destroying it, so a late reply can tell from the
// visibility that the dialog was closed.
bool TablesScreen::stillShown() const {
    return isVisible();
}

void TablesScreen::openTableTab(const Json& table) {
    runAction([table](ApiClient& api) {
        // An occupied table's bill is fetched, since a post would ask for a second one. The
        // comparison holds only for the boolean true: a missing value, null or the number 1 takes
        // the path of a free table, and makeLists() tests the same way, so tile and action agree.
        if (field(table, "occupied") == true)
            return api.get("/tabs/" + idSegment(field(table, "tab_id")));
        Json body = Json::object();
        body["table_id"] = field(table, "id");
        body["order_type"] = "dine_in";
        return api.post("/tabs", body);
    });
}

// Asks for the bill again by its id, so the dialog closes with the API's present answer and not
// with the copy from the list.
void TablesScreen::resumeTab(const Json& tab) {
    runAction([tab](ApiClient& api) { return api.get("/tabs/" + idSegment(field(tab, "id"))); });
}

void TablesScreen::openTakeawayTab(const QString& orderType) {
    Json body = Json::object();
    body["order_type"] = orderType.toStdString();
    // Worked out before the call starts, from the bills last loaded; the call carries its own copy
    // of the body and reads nothing from state_.
    body["label"] = newTabLabel(orderType, state_.openTabs).toStdString();
    runAction([body](ApiClient& api) { return api.post("/tabs", body); });
}

// content_ holds the tiles and chips but not Close, so the dialog can still be closed during a
// call; finishWith() and failWith() check for that.
void TablesScreen::runAction(std::function<Json(ApiClient&)> call) {
    // The whole chooser is busy: a second tile or chip pressed meanwhile opens nothing.
    ScreenCall::start(
        this, content_, [call = std::move(call)] { return call(AppState::instance().api()); },
        [this](const Json& reply) { finishWith(reply); },
        [this](const QString& message) { failWith(message); });
}

void TablesScreen::finishWith(const Json& reply) {
    if (!stillShown())
        return;
    // Set before accept(), because pick() reads it as soon as exec() returns.
    chosen_ = field(reply, "data");
    accept();
}

void TablesScreen::failWith(const QString& message) {
    if (!stillShown())
        return;
    // Stored first, as showError() takes its text from state_.
    state_.error = message;
    showError();
}

void TablesScreen::showError() {
    // There is no line to write to before makeLists() has run or after its widgets are destroyed;
    // the text then stays in state_ alone.
    if (!error_)
        return;
    DialogFit::showMessage(error_, state_.error.value_or(QString()));
}

// Builds every widget anew from state_ and returns the scroll area without a parent, so the caller
// has to take it over.
QWidget* TablesScreen::makeLists() {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("tablesScroll"));
    // The content follows the viewport's width, which makes the tiles wrap; there is no horizontal
    // scroll bar to reach what would stick out.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea { background: transparent; border: none; }"
                       "QWidget#tablesContent { background: transparent; }"));
    TillFormParts::thinScrollBars(scroll->verticalScrollBar());
    content_ = new QWidget(scroll);
    content_->setObjectName(QStringLiteral("tablesContent"));
    content_->setAutoFillBackground(false);
    scroll->setWidget(content_);

    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(10);

    error_ = TillFormParts::errorLine(content_, "tablesError");
    error_->setFont(ActiveTheme::get().textFont(TextRole::BodyMedium));
    column->addWidget(error_);

    if (state_.diningTables.empty()) {
        auto* none = new QLabel(mw::tr("No tables yet. Add them in Settings."), content_);
        none->setObjectName(QStringLiteral("tablesEmpty"));
        none->setTextFormat(Qt::PlainText);
        none->setWordWrap(true);
        setThemedStyleSheet(
            none, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
        column->addWidget(none);
    } else {
        auto* tilesBox = new QWidget(content_);
        tilesBox->setObjectName(QStringLiteral("tablesTiles"));
        auto* tiles = new FlowLayout(tilesBox, 10);
        tiles->setContentsMargins(0, 0, 0, 0);
        for (const Json& table : state_.diningTables) {
            if (!table.is_object())
                continue;
            const bool occupied = field(table, "occupied") == true;
            // The occupied flag decides, not the total: an occupied table whose bill is not in the
            // list shows a zero amount and never "Free".
            const QString status =
                occupied ? formatMoney(tableTotal(table, state_.openTabs)) : mw::tr("Free");
            auto* tile = new TableTile(tableTextOf(field(table, "name")), status, seatsLine(table), occupied,
                                       tilesBox);
            tile->setObjectName(QStringLiteral("table_") + tableTextOf(field(table, "id")));
            tiles->addWidget(tile);
            // The table is captured by copy, because the loop's reference points into
            // state_.diningTables, which a reload replaces.
            connect(tile, &TableTile::clicked, this, [this, table] { openTableTab(table); });
        }
        column->addWidget(tilesBox);
    }

    column->addSpacing(6);
    auto* heading = new QLabel(mw::tr("Takeaway and delivery"), content_);
    heading->setObjectName(QStringLiteral("takeawayHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(ActiveTheme::get().textFont(TextRole::TitleSmall));
    column->addWidget(heading);

    auto* chipsBox = new QWidget(content_);
    chipsBox->setObjectName(QStringLiteral("takeawayChips"));
    // The rule applies only to buttons with the tabChip property; the two "New" buttons share this
    // box and take their look from their variant.
    setThemedStyleSheet(chipsBox, [](const Theme& t) {
        return QStringLiteral(
                   "QPushButton[tabChip=\"true\"] { background: %1; color: %2; border: 1px solid %3;"
                   " border-radius: 10px; min-height: 44px; padding: 0 14px; font-weight: normal; }")
            .arg(t.colors.inputFill.name(), t.colors.text.name(), t.colors.border.name());
    });
    auto* chips = new FlowLayout(chipsBox, 8);
    chips->setContentsMargins(0, 0, 0, 0);
    for (const Json& tab : state_.openTabs) {
        if (!isTakeawayTab(tab))
            continue;
        QString label = tableTextOf(field(tab, "label"));
        if (label.isEmpty())
            label = mw::tr("Open bill");
        // An Urdu label would otherwise pull the amount's symbol behind its figures.
        const QString total = InterfaceDirection::leftToRightRun(formatMoney(billTotal(tab)));
        auto* chip = new QPushButton(label + QStringLiteral(" · ") + total, chipsBox);
        chip->setObjectName(QStringLiteral("tab_") + tableTextOf(field(tab, "id")));
        chip->setProperty("tabChip", true);
        chip->setAutoDefault(false);
        chips->addWidget(chip);
        connect(chip, &QPushButton::clicked, this, [this, tab] { resumeTab(tab); });
    }
    // Captures this function's locals by reference, so it may only be called in here. The click
    // handler runs later and therefore holds its own copy of orderType.
    const auto addNew = [&](const QString& text, const char* name, const QString& orderType) {
        auto* button = new QPushButton(text, chipsBox);
        button->setObjectName(QString::fromLatin1(name));
        button->setProperty("variant", QStringLiteral("outlined"));
        button->setAutoDefault(false);
        chips->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, orderType] { openTakeawayTab(orderType); });
    };
    addNew(mw::tr("New takeaway"), "newTakeaway", QStringLiteral("takeaway"));
    addNew(mw::tr("New delivery"), "newDelivery", QStringLiteral("delivery"));
    column->addWidget(chipsBox);
    // Takes up the spare height, so a short list stays at the top.
    column->addStretch(1);

    showError();
    return scroll;
}

}  // namespace mw
