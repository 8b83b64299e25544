/*
 * Shows the extra fields of one record kind at a time, with adding, editing and removal. One load
 * brings the fields of every kind into state_.fields; a tab only changes state_.entity and refills
 * the rows from shown(), without a request. After an accepted edit the page is loaded again
 * instead of the list being patched in memory.
 */
#include "screens/settings/pages/extrafields/ExtraFieldsScreen.h"

#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/lists/SectionTabs.h"
#include "i18n/Translation.h"
#include "screens/settings/pages/extrafields/ExtraFieldEditor.h"
#include "screens/settings/pages/shared/SettingsPageParts.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

namespace mw {

// The order is also the order of the tabs, whose index is looked up here, so a new entry adds a
// tab. The labels stay in English and are translated where used, because this list is built only
// once.
const std::vector<std::pair<QString, QString>>& extraFieldEntityLabels() {
    static const std::vector<std::pair<QString, QString>> labels{
        {QStringLiteral("product"), QStringLiteral("Products")},
        {QStringLiteral("customer"), QStringLiteral("Customers")},
        {QStringLiteral("supplier"), QStringLiteral("Suppliers")}};
    return labels;
}

// The first text is the stored key, the second its label; the editor's drop-down follows this
// order.
const std::vector<std::pair<QString, QString>>& extraFieldTypeLabels() {
    static const std::vector<std::pair<QString, QString>> labels{
        {QStringLiteral("text"), QStringLiteral("Text")},
        {QStringLiteral("number"), QStringLiteral("Number")},
        {QStringLiteral("date"), QStringLiteral("Date")},
        {QStringLiteral("yesno"), QStringLiteral("Yes / No")},
        {QStringLiteral("choice"), QStringLiteral("Choice from a list")}};
    return labels;
}

// Returns copies in their loaded order, so the result does not depend on fields staying unchanged.
// Before a list has arrived, or if it is not an array, the result is empty.
std::vector<Json> ExtraFieldsScreenState::shown() const {
    std::vector<Json> out;
    if (!fields.is_array())
        return out;
    for (const Json& field : fields)
        if (settingsText(field, "entity") == entity)
            out.push_back(field);
    return out;
}

// A required field of type "choice" that is not on the receipt reads "Choice from a list ·
// required" in English. A type missing from the labels shows its raw key.
QString ExtraFieldsScreen::detailText(const Json& field) {
    const QString type = settingsText(field, "type");
    QString typeLabel = type;
    for (const auto& [key, label] : extraFieldTypeLabels())
        if (key == type)
            typeLabel = mw::tr(label);
    QStringList pieces{typeLabel};
    if (field.value("required", Json()) == Json(true))
        pieces << mw::tr("required");
    if (field.value("on_receipt", Json()) == Json(true))
        pieces << mw::tr("on receipt");
    return pieces.join(QStringLiteral(" \u00b7 "));
}

ExtraFieldsScreen::ExtraFieldsScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExtraFieldsScreen"));
    const SettingsPageParts::Frame frame = SettingsPageParts::build(
        this, QStringLiteral("extraFields"), mw::tr("Extra fields"), mw::tr("Add field"), 560, 420);
    page_ = frame.page;
    QStringList labels;
    for (const auto& kind : extraFieldEntityLabels())
        labels << mw::tr(kind.second);
    kinds_ = new SectionTabs(nullptr, labels, QMargins(), this);
    kinds_->setObjectName(QStringLiteral("extraFieldsKinds"));
    frame.top->addWidget(kinds_);
    frame.top->addWidget(
        mutedLine(mw::tr("These appear when you add or edit a record, and can be printed on the receipt."),
                  this, "extraFieldsNote"));
    connect(kinds_, &SectionTabs::currentChanged, this, [this](int index) {
        // The test comes before the cast, which would turn -1 into a huge index.
        if (index < 0 || index >= static_cast<int>(extraFieldEntityLabels().size()))
            return;
        state_.entity = extraFieldEntityLabels()[static_cast<std::size_t>(index)].first;
        fillRows();  // every kind is loaded already
    });

    SettingsPageParts::setListSource(page_, state_.fields,
                                     {"/custom-fields", mw::tr("Could not load the extra fields."), QString(),
                                      QString(), [this] { return rowsView(); }});
    connect(frame.add, &QPushButton::clicked, this, [this] { editField(std::nullopt); });
    // Loading starts once the source, the tabs and the buttons are connected.
    page_->reload();
}

QWidget* ExtraFieldsScreen::rowsView() {
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    // Set before fillRows(), which puts the rows into whatever host this names.
    rowsHost_ = host;
    fillRows();
    return host;
}

void ExtraFieldsScreen::fillRows() {
    // A tab can be chosen before any list is shown. The new kind is already stored by then, and
    // rowsView() uses it when it builds the host.
    if (!rowsHost_)
        return;
    QLayout* column = rowsHost_->layout();
    // takeAt() hands over the layout item but not its widget, so the two are released separately.
    // The widget is hidden at once, so it does not show beside the new rows, and deleted later,
    // because one of its buttons may still be handling a click.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    const std::vector<Json> shown = state_.shown();
    if (shown.empty()) {
        column->addWidget(SettingsPageParts::centredText(mw::tr("No extra fields yet."),
                                                         QStringLiteral("extraFieldsEmpty")));
        return;
    }
    std::vector<QWidget*> rows;
    for (const Json& field : shown) {
        SettingsPageParts::Row row;
        row.title = settingsText(field, "label");
        row.detail = detailText(field);
        row.editTip = mw::tr("Edit");
        row.removeTip = mw::tr("Remove");
        // Both row actions hold their own copy of the field, as the list they came from ends with
        // this method.
        row.edit = [this, field] { editField(field); };
        row.remove = [this, field](QToolButton* button) { removeField(field, button); };
        rows.push_back(SettingsPageParts::row(QStringLiteral("extraField"), row));
    }
    column->addWidget(SettingsPageParts::rowList(rows));
}

// Without a field the editor makes a new one, of the kind whose tab is open.
void ExtraFieldsScreen::editField(const std::optional<Json>& field) {
    QPointer<ExtraFieldsScreen> self(this);
    bool saved = false;
    {
        // The inner block destroys the editor before the page is loaded again.
        ExtraFieldEditor editor(state_.entity, field, this);
        saved = editor.exec() == QDialog::Accepted;
    }
    // exec() lets other events run, so the screen is checked before page_ is used. A cancelled
    // edit causes no reload.
    if (self && saved)
        page_->reload();
}

void ExtraFieldsScreen::removeField(const Json& field, QWidget* button) {
    QPointer<ExtraFieldsScreen> self(this);
    // The button belongs to a row that a refill may delete while the question is open; the pointer
    // then becomes null instead of dangling.
    QPointer<QWidget> pressed(button);
    const QString title =
        mw::tr("Remove \"{name}\"?", {{"name", settingsText(field, "label").toStdString()}});
    // The question comes first and the check of self second, since the screen can go away while
    // the question waits for its answer.
    if (!SettingsPageParts::confirmRemoval(this, title,
                                           mw::tr("The values already entered for this field are hidden. You "
                                                  "can add the field again later.")) ||
        !self)
        return;
    // A field with id 7 is removed through "/custom-fields/7"; page_ is passed along with the
    // call.
    SettingsPageParts::removeThen(
        this, pressed, "/custom-fields/" + std::to_string(field.value("id", Json(0)).get<std::int64_t>()),
        page_);
}

}  // namespace mw
