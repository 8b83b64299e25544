/*
 * Builds the form for one option group and turns it back into the JSON that is saved. The
 * constructor registers parts with FormDialog, each with a callback that writes its own keys into
 * the body, and sets the call that sends that body. The option rows live twice, as widgets in
 * rows_ and as drafts in options_; addOption() and removeOption() change both together and then
 * refresh the remove buttons. optionsBody() reads the drafts, so their order is the order sent.
 */
#include "screens/settings/pages/menuoptions/OptionGroupEditor.h"

#include "app/kit/NumberField.h"
#include "app/state/AppState.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/forms/FormField.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/settings/pages/shared/SettingsPageParts.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

// A missing key, null, 1 or "true" all count as off. The object test comes first because value()
// throws on other kinds of JSON.
bool flagOf(const Json& row, const char* key) {
    return row.is_object() && row.value(key, Json()) == Json(true);
}

}  // namespace

OptionGroupEditor::OptionGroupEditor(const std::optional<Json>& group, QWidget* parent)
    : FormDialog(QStringLiteral("optionGroup"),
                 group ? mw::tr("Edit option group") : mw::tr("New option group"), mw::tr("Save"), parent) {
    // A new group starts from an empty object, so the reads below fall back to their defaults and
    // need no case of their own.
    const Json start = group.value_or(Json::object());

    name_ = new FormField(QStringLiteral("optionGroupName"), mw::tr("Group name"));
    const QString nameHint = QStringLiteral("Size");
    name_->edit()->setPlaceholderText(nameHint);
    name_->edit()->setText(settingsText(start, "name"));
    addPart(name_, {}, [this](Json& body) { body["name"] = name_->text().trimmed().toStdString(); });

    auto* flags = new QWidget;
    auto* flagColumn = new QVBoxLayout(flags);
    flagColumn->setContentsMargins(0, 0, 0, 0);
    required_ = new QCheckBox(mw::tr("Customer must choose one"), flags);
    required_->setObjectName(QStringLiteral("optionGroupRequired"));
    required_->setChecked(flagOf(start, "required"));
    multi_ = new QCheckBox(mw::tr("Allow more than one choice"), flags);
    multi_->setObjectName(QStringLiteral("optionGroupMulti"));
    multi_->setChecked(flagOf(start, "multi"));
    flagColumn->addWidget(required_);
    flagColumn->addWidget(multi_);
    // Both flags are written on each save, also when off, so clearing a box reaches the server as
    // false.
    addPart(flags, {}, [this](Json& body) {
        body["required"] = required_->isChecked();
        body["multi"] = multi_->isChecked();
    });

    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("optionGroupOptions"));
    auto* column = new QVBoxLayout(options);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* divider = new QFrame(options);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    // The option rows get a layout of their own between the divider and the add button, so a row
    // appended later still lands above the button.
    rows_ = new QVBoxLayout;
    rows_->setSpacing(8);
    column->addLayout(rows_);
    auto* add = new QPushButton(mw::tr("Add option"), options);
    add->setObjectName(QStringLiteral("optionAdd"));
    add->setProperty("variant", QStringLiteral("text"));
    add->setAutoDefault(false);
    onThemeChange(add, [add](const Theme& t) { add->setIcon(ViewIcons::plus(18, t.colors.primary)); });
    connect(add, &QPushButton::clicked, this, [this] { addOption(); });
    column->addWidget(add, 0, Qt::AlignLeading);
    column->addWidget(mutedLine(mw::tr("Leave the price empty for free options. A discount can be negative."),
                                options, "optionGroupNote"));
    const Json list = start.value("options", Json::array());
    // A stored null or another kind of value is passed over, and the group then opens like one
    // without options.
    if (list.is_array())
        for (const Json& option : list) {
            // get<double>() throws on a value that is not a number, so the kind is checked before
            // it is read.
            const double delta = option.is_object() && option.value("price_delta", Json()).is_number()
                                     ? option["price_delta"].get<double>()
                                     : 0.0;
            // A delta of 0 opens as an empty price, and optionsBody() turns an empty price back
            // into 0, so opening and saving a free option leaves it free.
            addOption(settingsText(option, "name"), delta == 0 ? QString() : moneyInputText(delta));
        }
    // Keeps the rule that at least one row is on show, which removeOption() also guards.
    if (options_.empty())
        addOption();
    // The editor does not show "max_choices": it sends back the one it was given, so a save
    // keeps the group's limit.
    const Json maxChoices = start.value("max_choices", Json());
    // maxChoices is captured by copy because the constructor's locals are gone when the form is
    // saved. For a new group it is null, and null is what gets sent.
    addPart(options, {}, [this, maxChoices](Json& body) {
        body["options"] = optionsBody();
        body["max_choices"] = maxChoices;
    });

    setFormWidth(460);
    // A group with id 7 gives "/modifier-groups/7" and is sent with PUT; no group gives no path
    // and means POST to the collection. The id must be a number, as get() throws on null or text.
    const std::optional<std::string> path =
        group ? std::optional<std::string>("/modifier-groups/" +
                                           std::to_string(group->value("id", Json(0)).get<std::int64_t>()))
              : std::nullopt;
    // Captures the path alone, so the call works from the finished body and reads no widget.
    setSave([path](const Json& body) {
        ApiClient& api = AppState::instance().api();
        return path ? api.put(*path, body) : api.post("/modifier-groups", body);
    });
    name_->edit()->setFocus();
}

// Appends one row at the end of both rows_ and options_, which keeps the two in the same order.
// The price is text as typed, not a number; it is parsed only in optionsBody().
void OptionGroupEditor::addOption(const QString& name, const QString& price) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("optionRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    OptionDraft draft;
    draft.row = row;
    draft.name = new FormField(QStringLiteral("optionName"), mw::tr("Option"), row);
    draft.name->edit()->setText(name);
    draft.price = new FormField(QStringLiteral("optionPrice"), mw::tr("Extra price"), row);
    draft.price->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Watching starts before the first text is set, so the starting price arrives in a field that
    // is already watched.
    NumberField::watch(draft.price->edit(), saveButton());
    draft.price->edit()->setText(price);
    line->addWidget(draft.name, 3);
    line->addWidget(draft.price, 2);
    auto* remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("optionRemove"));
    remove->setToolTip(mw::tr("Remove"));
    remove->setAutoRaise(true);
    remove->setIconSize(QSize(18, 18));
    onThemeChange(
        remove, [remove](const Theme& t) { remove->setIcon(SettingsPageParts::cross(18, t.colors.muted)); });
    // The row's pointer identifies it, as a position would shift once an earlier row is removed.
    connect(remove, &QToolButton::clicked, this, [this, row] { removeOption(row); });
    line->addWidget(remove, 0, Qt::AlignBottom);
    rows_->addWidget(row);
    options_.push_back(draft);
    // Comes after the push_back because the buttons depend on the new count: adding a second row
    // also enables the first row's button.
    updateRemoveButtons();
}

// Does nothing for the last remaining row or for a widget that is not one of the rows, so a second
// call for the same row is harmless to the list.
void OptionGroupEditor::removeOption(QWidget* row) {
    if (options_.size() <= 1)
        return;
    const auto found =
        std::find_if(options_.begin(), options_.end(), [row](const OptionDraft& d) { return d.row == row; });
    if (found == options_.end())
        return;
    // The draft goes first, so that neither updateRemoveButtons() nor optionsBody() can reach the
    // widgets of a row about to be deleted.
    options_.erase(found);
    rows_->removeWidget(row);
    // Taking a widget out of a layout neither hides nor deletes it, so the row is hidden at once.
    row->hide();
    // The call usually comes from the clicked signal of a button inside this row; deleting the row
    // directly would destroy the sender while its signal is still being handled.
    row->deleteLater();
    updateRemoveButtons();
}

// With one row its button is disabled; with two or more all are enabled. The button is found by
// its object name, so that name must match the one set in addOption().
void OptionGroupEditor::updateRemoveButtons() {
    for (const OptionDraft& draft : options_)
        if (auto* remove = draft.row->findChild<QToolButton*>(QStringLiteral("optionRemove")))
            remove->setEnabled(options_.size() > 1);
}

// Rows Small with no price, Large with 2 and a nameless one with 5 give two options: Small at 0
// and Large at 2.
Json OptionGroupEditor::optionsBody() const {
    // Starts as an explicit array so that a form without a named option sends [] and not null.
    Json list = Json::array();
    for (const OptionDraft& draft : options_) {
        const QString name = draft.name->text().trimmed();
        // The name is trimmed first, so a row holding only spaces is left out as well, together
        // with its price.
        if (name.isEmpty())
            continue;
        list.push_back(Json{{"name", name.toStdString()},
                            {"price_delta", parseMoney(draft.price->text()).value_or(0.0)}});
    }
    return list;
}

}  // namespace mw
