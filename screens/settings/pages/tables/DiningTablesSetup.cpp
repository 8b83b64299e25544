/*
 * Lists the shop's dining tables in a dialog and opens a small form to add or change one. The
 * constructor gives the ListPage its source before the first reload; the page fills state_.tables
 * from the reply and takes its view from rows(). A row's buttons lead to editTable or to a DELETE
 * through SettingsPageParts. After a save or a successful removal the list is read again, so the
 * rows follow the server's reply and are not patched here.
 */
#include "screens/settings/pages/tables/DiningTablesSetup.h"

#include "app/kit/FormDialog.h"
#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/widgets/forms/FormField.h"
#include "i18n/Translation.h"
#include "screens/settings/pages/shared/SettingsPageParts.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace mw {

namespace {

constexpr int kDefaultSeats = 4;

// Gives no value for a row that is not an object or whose seats are missing, null or not a whole
// number. Each caller picks its own fallback: the list shows 0, the editor starts from 4.
std::optional<int> seatsOf(const Json& table) {
    const Json value = table.is_object() ? table.value("seats", Json()) : Json();
    if (value.is_number_integer())
        return value.get<int>();
    return std::nullopt;
}

std::string tablePath(const Json& table) {
    return "/dining-tables/" + std::to_string(table.value("id", Json(0)).get<std::int64_t>());
}

}  // namespace

// Spaces around the number are ignored: " 6 " gives 6, while an empty text or "4.5" does not parse
// as a whole number and gives 4.
int DiningTablesSetup::seatsFromText(const QString& text) {
    bool ok = false;
    const int seats = text.trimmed().toInt(&ok);
    return ok ? seats : kDefaultSeats;
}

DiningTablesSetup::DiningTablesSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DiningTablesSetup"));
    const SettingsPageParts::Frame frame = SettingsPageParts::build(
        this, QStringLiteral("tables"), mw::tr("Tables"), mw::tr("Add table"), 480, 380);
    page_ = frame.page;
    SettingsPageParts::setListSource(
        page_, state_.tables,
        {"/dining-tables", mw::tr("Could not load tables."), mw::tr("No tables yet."),
         QStringLiteral("tablesEmpty"), [this] { return rows(); }});
    connect(frame.add, &QPushButton::clicked, this, [this] { editTable(std::nullopt); });
    page_->reload();
}

QWidget* DiningTablesSetup::rows() {
    std::vector<QWidget*> out;
    for (const Json& table : state_.tables) {
        if (!table.is_object())
            continue;
        SettingsPageParts::Row row;
        row.title = settingsText(table, "name");
        row.detail = QString::number(seatsOf(table).value_or(0)) + QLatin1Char(' ') + mw::tr("seats");
        const QString area = settingsText(table, "area");
        if (!area.isEmpty())
            row.detail += QStringLiteral(" \u00b7 ") + area;
        row.editTip = mw::tr("Edit");
        row.removeTip = mw::tr("Delete");
        // Both lambdas hold their own copy of the table; a reference into state_.tables would
        // dangle once a reload replaces the list.
        row.edit = [this, table] { editTable(table); };
        row.remove = [this, table](QToolButton* button) {
            SettingsPageParts::removeThen(this, button, tablePath(table), page_);
        };
        out.push_back(SettingsPageParts::row(QStringLiteral("table"), row));
    }
    return SettingsPageParts::rowList(out);
}

void DiningTablesSetup::editTable(const std::optional<Json>& table) {
    // exec() below runs its own event loop, in which this dialog may be destroyed. The pointer
    // then reads null and page_ is left alone.
    QPointer<DiningTablesSetup> self(this);
    bool saved = false;
    {
        FormDialog dialog(QStringLiteral("table"), table ? mw::tr("Edit table") : mw::tr("New table"),
                          mw::tr("Save"), this);
        auto* name = new FormField(QStringLiteral("tableName"), mw::tr("Table name"));
        const QString nameHint = QStringLiteral("T1");
        name->edit()->setPlaceholderText(nameHint);
        name->edit()->setText(table ? settingsText(*table, "name") : QString());
        dialog.addPart(name, {}, [name](Json& body) { body["name"] = name->text().trimmed().toStdString(); });

        auto* seats = new FormField(QStringLiteral("tableSeats"), mw::tr("Seats"));
        // Only a hint for on-screen keyboards; other text can still be typed, which is why
        // seatsFromText has a fallback.
        seats->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
        seats->edit()->setText(
            QString::number(table ? seatsOf(*table).value_or(kDefaultSeats) : kDefaultSeats));
        dialog.addPart(seats, {}, [seats](Json& body) { body["seats"] = seatsFromText(seats->text()); });

        auto* area = new FormField(QStringLiteral("tableArea"), mw::tr("Area (optional)"));
        const QString areaHint = QStringLiteral("Garden");
        area->edit()->setPlaceholderText(areaHint);
        area->edit()->setText(table ? settingsText(*table, "area") : QString());
        dialog.addPart(area, {}, [area](Json& body) {
            const QString text = area->text().trimmed();
            // A blank area goes out as null, not as an empty text, so that clearing the field
            // removes the area.
            body["area"] = text.isEmpty() ? Json(nullptr) : Json(text.toStdString());
        });

        dialog.setFormWidth(360);
        // Worked out before the form opens and copied into the save step: a path means PUT to that
        // table, none means POST of a new one.
        const std::optional<std::string> path =
            table ? std::optional<std::string>(tablePath(*table)) : std::nullopt;
        dialog.setSave([path](const Json& body) {
            ApiClient& api = AppState::instance().api();
            return path ? api.put(*path, body) : api.post("/dining-tables", body);
        });
        name->edit()->setFocus();
        saved = dialog.exec() == QDialog::Accepted;
    }
    if (self && saved)
        page_->reload();
}

}  // namespace mw
