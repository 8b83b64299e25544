/*
 * Loads one kind of record, shows it in a searchable table and sends additions and changes back.
 * The page requests the kind's path and passes the reply to takeList, which fills state_; listView
 * then builds the search field and the table, and refreshRows fills the rows from state_. Typing
 * in the search only refills the rows, while a stored change ends in reload, so the list shown
 * comes from the server again. kind_ decides the wording, the pictures and the two extra vendor
 * columns.
 */
#include "screens/backoffice/lists/NamedListScreen.h"

#include "app/kit/FormDialog.h"
#include "app/kit/ListPage.h"
#include "app/kit/RowActionGuard.h"
#include "app/state/AppState.h"
#include "app/tables/RecordTable.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "app/widgets/lists/SearchField.h"
#include "app/widgets/pictures/EntityAvatar.h"
#include "app/widgets/pictures/PictureEdit.h"
#include "documents/PictureField.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/backoffice/BackofficeIcons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace mw {

namespace {

constexpr int kNamedRowHeight = 58;

// Gives empty text when the row is no object or the key is missing, null or not a string, so
// callers need no checks of their own.
QString namedText(const Json& row, const char* key) {
    const Json value = row.is_object() ? row.value(key, Json()) : Json();
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

}  // namespace

// The result keeps the order of items and points into it, so the pointers hold only until the next
// load replaces the list. An empty search keeps every item; "SAM" finds "Samsung".
std::vector<const IdName*> NamedListScreenState::shown() const {
    const QString q = searchText.toLower();
    std::vector<const IdName*> out;
    for (const IdName& item : items)
        if (q.isEmpty() || QString::fromStdString(item.name).toLower().contains(q))
            out.push_back(&item);
    return out;
}

// Sets up the page without loading anything; the first load comes with the first showEvent or a
// call of reload.
NamedListScreen::NamedListScreen(const QString& kind, const QString& label, QWidget* parent)
    : QWidget(parent), kind_(kind), label_(label) {
    setObjectName(kind + QStringLiteral("Screen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    page_ = new ListPage(kind + QStringLiteral("Body"), this);
    // The request captures a copy of the path and nothing of the screen; only the function that
    // takes the reply works on the screen's state.
    page_->setSource(
        [path = (QLatin1Char('/') + kind).toStdString()] { return AppState::instance().api().get(path); },
        [this](const Json& reply) { return takeList(reply); });
    page_->setViews(
        mw::tr("Could not load the list."),
        [this]() -> QWidget* {
            const QColor muted = ActiveTheme::get().colors.muted;
            const bool vendors = isVendors();
            const bool mayCreate =
                AppState::instance().user().can(QStringLiteral("catalog"), QStringLiteral("create"));
            // Without the right to create, the label stays unset and the function below empty, so
            // the empty view is given no action to offer.
            std::optional<QString> action;
            if (mayCreate)
                action = addLabel();
            auto* empty = new EmptyStateView(
                vendors ? BackofficeIcons::icon(BackofficeIcons::Factory, 44, muted)
                        : BackofficeIcons::icon(BackofficeIcons::Category, 44, muted),
                vendors ? mw::tr("No vendors yet") : mw::tr("Nothing here yet"),
                vendors ? std::optional<QString>(mw::tr("Vendors are the makers and brands your products "
                                                        "come from, like Samsung or Nestle."))
                        : std::nullopt,
                action,
                mayCreate ? std::function<void()>([this] { saveItem(std::nullopt); })
                          : std::function<void()>());
            return empty;
        },
        [this] { return listView(); });
    // listView sets table_ for a list with items. In every other state it is cleared, so that
    // refreshRows, which tests it, does not reach for the table of an earlier view.
    connect(page_, &ListPage::statusChanged, this, [this](ListPage::Status status) {
        if (status != ListPage::Status::Loaded || state_.items.empty())
            table_ = nullptr;
    });
    column->addWidget(page_);
}

// A spontaneous event comes from the window system. Even such a one loads the list if no load has
// started yet, so the screen cannot stay blank after its first showing.
void NamedListScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each showing reads afresh (a product given this vendor on another tab counts at once);
    // the window coming back from the task bar is no new showing.
    if (!loadStarted_ || !event->spontaneous())
        reload();
}

bool NamedListScreen::isVendors() const {
    return kind_ == QLatin1String("vendors");
}

bool NamedListScreen::showsPictures() const {
    return kind_ == QLatin1String("categories") || isVendors();
}

// Units get "category" here too, but they have no pictures: the row cell is told so by
// showsPictures(), and the dialog neither shows nor commits a picture for them.
QString NamedListScreen::ownerKey() const {
    return isVendors() ? QStringLiteral("vendor") : QStringLiteral("category");
}

QString NamedListScreen::addLabel() const {
    // One text per list: languages put the verb and the noun in their own order.
    if (isVendors())
        return mw::tr("Add vendor");
    if (kind_ == QLatin1String("uoms"))
        return mw::tr("Add unit");
    return mw::tr("Add category");
}

QString NamedListScreen::editLabel() const {
    if (isVendors())
        return mw::tr("Edit vendor");
    if (kind_ == QLatin1String("uoms"))
        return mw::tr("Edit unit");
    return mw::tr("Edit category");
}

void NamedListScreen::reload() {
    loadStarted_ = true;
    page_->reload();
}

// Throws when the reply has no "data" array, before state_ is touched. Rows without a whole-number
// id are left out of rowsById, so a lookup there must allow for a miss; of two rows with the same
// id the later one stays. The result tells the page whether there is anything to list.
bool NamedListScreen::takeList(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array())
        throw std::invalid_argument("The list has an unexpected form.");
    std::map<std::int64_t, Json> rows;
    for (const Json& row : reply["data"])
        if (row.is_object() && row.value("id", Json()).is_number_integer())
            rows[row["id"].get<std::int64_t>()] = row;
    // The list is read in full before either member changes, so a row that makes listFromJson
    // throw leaves the former items and rows together.
    state_.items = IdName::listFromJson(reply["data"]);
    state_.rowsById = std::move(rows);
    return !state_.items.empty();
}

QWidget* NamedListScreen::listView() {
    AppState& app = AppState::instance();
    const bool mayCreate = app.user().can(QStringLiteral("catalog"), QStringLiteral("create"));
    const bool mayEdit = app.user().can(QStringLiteral("catalog"), QStringLiteral("edit"));

    auto* view = new QWidget(this);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(14);
    auto* tools = new QHBoxLayout;
    auto* search = new SearchField(
        mw::tr("Search"),
        [this](const QString& text) {
            state_.searchText = text;
            refreshRows();
        },
        320, view);
    search->setObjectName(kind_ + QStringLiteral("Search"));
    // The view is built anew after a load; the search typed before it is put back so the same
    // filter still holds.
    search->setText(state_.searchText);
    tools->addWidget(search);
    tools->addStretch();
    if (mayCreate) {
        auto* add = new QPushButton(addLabel(), view);
        add->setObjectName(kind_ + QStringLiteral("Add"));
        onThemeChange(add, [add](const Theme& t) { add->setIcon(ViewIcons::plus(18, t.colors.onPrimary)); });
        connect(add, &QPushButton::clicked, this, [this] { saveItem(std::nullopt); });
        tools->addWidget(add);
    }
    layout->addLayout(tools);

    std::vector<RecordTableColumn> columns;
    columns.reserve(4);
    columns.emplace_back(label_, 4);
    if (isVendors()) {
        columns.emplace_back(mw::tr("Country"), 2);
        columns.emplace_back(mw::tr("Products"), 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The column without a heading takes the edit button. It is there without the edit right too,
    // so the column count depends on the kind alone: 4 for vendors, 2 for the others.
    columns.emplace_back(QString(), 1, Qt::AlignLeft | Qt::AlignVCenter, mayEdit ? 76 : 8);
    table_ = new RecordTable(
        std::move(columns), {},
        [this, mayEdit](int row) {
            // The row number counts the filtered rows, so it is looked up in shown() and not in
            // items: with A, B and C and a search that leaves B and C, row 0 is B.
            const auto shown = state_.shown();
            if (mayEdit && row >= 0 && row < static_cast<int>(shown.size()))
                saveItem(*shown[static_cast<std::size_t>(row)]);
        },
        kNamedRowHeight, view);
    table_->setObjectName(kind_ + QStringLiteral("Table"));
    layout->addWidget(table_, 1);
    // Called only now that table_ points to the new table; before that there is nothing to fill.
    refreshRows();
    return view;
}

// Rebuilds all rows for the present search: first the plain cells, then the widgets that lie over
// them.
void NamedListScreen::refreshRows() {
    if (!table_)
        return;
    const bool mayEdit = AppState::instance().user().can(QStringLiteral("catalog"), QStringLiteral("edit"));
    const auto shown = state_.shown();
    std::vector<RecordTableModel::Row> rows;
    rows.reserve(shown.size());
    for (const IdName* item : shown) {
        RecordTableModel::Row row;
        row.emplace_back(QString());  // the picture and name stand in a widget of their own
        if (isVendors()) {
            const auto found = state_.rowsById.find(item->id);
            // A vendor without a full row is treated as an empty object and so shows "-" as its
            // country and 0 products.
            const Json source = found == state_.rowsById.end() ? Json::object() : found->second;
            const QString country = namedText(source, "country");
            RecordTableCell countryCell(country.isEmpty() ? QStringLiteral("-") : country);
            countryCell.muted = true;
            row.push_back(countryCell);
            const Json count = source.value("product_count", Json());
            RecordTableCell products(count.is_number() ? formatDecimal(count.get<double>())
                                                       : QStringLiteral("0"));
            products.bold = true;
            row.push_back(products);
        }
        row.emplace_back(QString());
        rows.push_back(std::move(row));
    }
    // Must come before the loop below, since a widget can only be set on an index the model
    // already has.
    table_->setRows(std::move(rows));

    QTableView* view = table_->view();
    // Vendors have name, country and product count before the button, which puts it in column 3;
    // the other kinds have the name alone, which puts it in column 1.
    const int actionColumn = isVendors() ? 3 : 1;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // A copy, because the click handler keeps it longer than shown lives, and the next load
        // replaces the items it points to.
        const IdName item = *shown[i];
        const int r = static_cast<int>(i);
        QWidget* who = avatarNameCell(ownerKey(), item.id, QString::fromStdString(item.name), 10,
                                      QStringLiteral("namedItemName"), showsPictures());
        view->setIndexWidget(table_->model()->index(r, 0), who);
        if (!mayEdit)
            continue;
        auto* edit = new QToolButton;
        edit->setObjectName(kind_ + QStringLiteral("Edit"));
        edit->setToolTip(mw::tr("Edit"));
        edit->setAutoRaise(true);
        edit->setIconSize(QSize(20, 20));
        onThemeChange(edit, [edit](const Theme& t) { edit->setIcon(ViewIcons::pencil(20, t.colors.muted)); });
        RowActionGuard::onClick(edit, [this, item] { saveItem(item); });
        view->setIndexWidget(table_->model()->index(r, actionColumn), edit);
    }
    // Makes the layout ask for the table's size again, as the number of rows may have changed.
    table_->updateGeometry();
}

// Runs the dialog for a new or an existing record and reloads the list only if something was
// stored, even when the dialog was cancelled after a failed picture.
void NamedListScreen::saveItem(const std::optional<IdName>& item) {
    // exec runs an event loop in which this screen may be deleted; the pointer is then null and
    // the reload at the end is left out.
    QPointer<NamedListScreen> self(this);
    Json loaded = Json::object();
    if (item) {
        if (const auto found = state_.rowsById.find(item->id); found != state_.rowsById.end())
            loaded = found->second;
    }
    // Decides between changing and adding: with an id the save sends a PUT to that record, without
    // one a POST to the list.
    std::optional<std::int64_t> savedId = item ? std::optional<std::int64_t>(item->id) : std::nullopt;
    // The save function holds this and savedId by reference, so both stand outside the block and
    // outlive the dialog.
    bool stored = false;
    {
        const QString title = item ? editLabel() : addLabel();
        FormDialog dialog(QStringLiteral("namedItem"), title, mw::tr("Save"), this);
        auto* picture = new PictureEdit(&dialog);
        if (showsPictures())
            dialog.addPart(
                new PictureField(
                    *picture, ownerKey(), savedId, item ? QString::fromStdString(item->name) : QString(),
                    isVendors() ? QStringLiteral("Vendor logo") : QStringLiteral("Category picture"), 84),
                {}, {});
        auto* name = new FormField(QStringLiteral("namedItemName"), mw::tr("Name"));
        name->edit()->setText(item ? QString::fromStdString(item->name) : QString());
        dialog.addPart(name, {}, [name](Json& body) { body["name"] = name->text().trimmed().toStdString(); });
        if (isVendors()) {
            auto* country = new FormField(QStringLiteral("namedItemCountry"), mw::tr("Country (optional)"));
            country->edit()->setText(namedText(loaded, "country"));
            // loaded is captured as a copy. For a new vendor it is an empty object, so website and
            // notes are sent as null.
            dialog.addPart(country, {}, [country, loaded](Json& body) {
                body["country"] = country->text().trimmed().toStdString();
                // An update stores every key it is sent and empties the rest: what this form
                // does not edit goes back as it was loaded.
                for (const char* key : {"website", "notes"})
                    body[key] = loaded.value(key, Json());
            });
        }
        dialog.setFormWidth(360);
        const std::string path = (QLatin1Char('/') + kind_).toStdString();
        const bool pictures = showsPictures();
        const QString owner = ownerKey();
        // A blank name returns before stored is set, so closing the dialog after it causes no
        // reload.
        dialog.setSave([&savedId, &stored, path, pictures, owner, picture](const Json& body) {
            // A name of blanks saves nothing.
            if (body.value("name", std::string()).empty())
                return Json::object();
            ApiClient& api = AppState::instance().api();
            Json reply;
            if (savedId) {
                reply = api.put((QString::fromStdString(path) + QLatin1Char('/') + QString::number(*savedId))
                                    .toStdString(),
                                body);
            } else {
                // The new id is taken from the reply so that the picture can be attached and a
                // further save changes this record. Without a whole-number id in the reply the
                // picture step is skipped.
                reply = api.post(path, body);
                if (reply.is_object() && reply.value("data", Json()).is_object() &&
                    reply["data"].value("id", Json()).is_number_integer())
                    savedId = reply["data"]["id"].get<std::int64_t>();
            }
            // Stored before its picture failed: the next try renames it, it adds no second one.
            stored = true;
            if (pictures && savedId)
                picture->commit(AppState::instance(), owner, *savedId);
            return reply;
        });
        name->edit()->setFocus();
        dialog.exec();
    }
    if (self && stored)
        reload();
}

}  // namespace mw
