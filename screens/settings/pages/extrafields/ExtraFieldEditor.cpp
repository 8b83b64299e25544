/*
 * Builds the dialog that adds or changes one extra field and turns its controls into a request
 * body. Each part is handed to addPart() with a function that writes that part's keys, and the
 * function given to setSave() sends the body, as a new field or as a change to an existing one.
 * The chosen type governs the choices: they are visible and sent only for a choice field.
 */
#include "screens/settings/pages/extrafields/ExtraFieldEditor.h"

#include "app/state/AppState.h"
#include "app/widgets/forms/FormField.h"
#include "i18n/Translation.h"
#include "screens/settings/pages/extrafields/ExtraFieldsScreen.h"
#include "screens/settings/pages/shared/SettingsPageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>

namespace mw {

namespace {

// A kind missing from the list comes back as its own key, untranslated.
QString entityLabel(const QString& entity) {
    for (const auto& [key, label] : extraFieldEntityLabels())
        if (key == entity)
            return mw::tr(label);
    return entity;
}

QString editorTitle(const QString& entity, bool existing) {
    if (existing)
        return mw::tr("Edit field");
    // One text per kind: each language places the kind in the title its own way.
    if (entity == QLatin1String("product"))
        return mw::tr("New product field");
    if (entity == QLatin1String("customer"))
        return mw::tr("New customer field");
    if (entity == QLatin1String("supplier"))
        return mw::tr("New supplier field");
    // Reached for a kind without a title of its own. For "warranty", which is not in the list,
    // entityLabel() returns the key and the English title reads "New warranty field".
    return mw::tr("New {kind} field", {{"kind", entityLabel(entity).toLower().toStdString()}});
}

}  // namespace

// "Small, , Large," gives ["Small","Large"]. Order and duplicates are kept, and an empty text
// gives an empty array.
Json ExtraFieldEditor::choicesOf(const QString& text) {
    Json out = Json::array();
    for (const QString& piece : text.split(QLatin1Char(','))) {
        const QString choice = piece.trimmed();
        if (!choice.isEmpty())
            out.push_back(choice.toStdString());
    }
    return out;
}

ExtraFieldEditor::ExtraFieldEditor(const QString& entity, const std::optional<Json>& field, QWidget* parent)
    : FormDialog(QStringLiteral("extraField"), editorTitle(entity, field.has_value()), mw::tr("Save"),
                 parent) {
    // A new field starts from an empty object, so each read below falls back to its default.
    const Json start = field.value_or(Json::object());

    label_ = new FormField(QStringLiteral("extraFieldLabel"), mw::tr("Field name"));
    label_->edit()->setText(settingsText(start, "label"));
    addPart(label_, {}, [this](Json& body) { body["label"] = label_->text().trimmed().toStdString(); });

    auto* typeBox = new QWidget;
    auto* typeColumn = new QVBoxLayout(typeBox);
    typeColumn->setContentsMargins(0, 0, 0, 0);
    typeColumn->setSpacing(4);
    type_ = new QComboBox;
    for (const auto& [key, label] : extraFieldTypeLabels())
        type_->addItem(mw::tr(label), key);
    // A new field, or one without a type, starts as "text", the same fallback fieldType() uses.
    // The type is read under "type" but sent under "field_type".
    const QString startType =
        settingsText(start, "type").isEmpty() ? QStringLiteral("text") : settingsText(start, "type");
    // findData() gives -1 when no item carries the key.
    const int at = type_->findData(startType);
    if (at >= 0) {
        type_->setCurrentIndex(at);
    } else {
        // A type this program does not know stays as it is unless another is chosen.
        type_->addItem(startType, startType);
        type_->setCurrentIndex(type_->count() - 1);
    }
    typeColumn->addWidget(
        SettingsPageParts::labelledDropDown(mw::tr("Type"), type_, QStringLiteral("extraFieldType")));
    choices_ =
        new FormField(QStringLiteral("extraFieldChoices"), mw::tr("Choices, separated by commas"), typeBox);
    const QString choicesHint = QStringLiteral("Small, Medium, Large");
    choices_->edit()->setPlaceholderText(choicesHint);
    QStringList startChoices;
    // The default covers only a missing key; an explicit null still arrives here, hence the array
    // test before the loop.
    const Json options = start.value("options", Json::array());
    if (options.is_array())
        for (const Json& option : options)
            if (option.is_string())
                startChoices << QString::fromStdString(option.get<std::string>());
    // Joined in the form choicesOf() reads: ["Small","Large"] shows as "Small, Large" and splits
    // back into the same two.
    choices_->edit()->setText(startChoices.join(QStringLiteral(", ")));
    typeColumn->addSpacing(8);
    typeColumn->addWidget(choices_);
    // Set once by hand, because the starting type was selected before the connection below exists.
    choices_->setVisible(fieldType() == QLatin1String("choice"));
    connect(type_, &QComboBox::currentIndexChanged, this,
            [this] { choices_->setVisible(fieldType() == QLatin1String("choice")); });
    addPart(typeBox, {}, [this](Json& body) {
        body["field_type"] = fieldType().toStdString();
        // The choices keep their text while another type is chosen, and are sent only for a choice.
        if (fieldType() == QLatin1String("choice"))
            body["options"] = choicesOf(choices_->text());
    });

    auto* flags = new QWidget;
    auto* flagColumn = new QVBoxLayout(flags);
    flagColumn->setContentsMargins(0, 0, 0, 0);
    required_ = new QCheckBox(mw::tr("Required"), flags);
    required_->setObjectName(QStringLiteral("extraFieldRequired"));
    // Comparing with a JSON true ticks the box for that value alone; a missing key, null or a
    // number leaves it clear and needs no conversion.
    required_->setChecked(start.value("required", Json()) == Json(true));
    onReceipt_ = new QCheckBox(mw::tr("Show on the receipt"), flags);
    onReceipt_->setObjectName(QStringLiteral("extraFieldOnReceipt"));
    onReceipt_->setChecked(start.value("on_receipt", Json()) == Json(true));
    flagColumn->addWidget(required_);
    flagColumn->addWidget(onReceipt_);
    addPart(flags, {}, [this](Json& body) {
        body["required"] = required_->isChecked();
        body["on_receipt"] = onReceipt_->isChecked();
    });

    setFormWidth(420);
    // An id of 7 gives "/custom-fields/7". No path means a new field, and the save below chooses
    // between PUT and POST by that.
    const std::optional<std::string> path =
        field ? std::optional<std::string>("/custom-fields/" +
                                           std::to_string(field->value("id", Json(0)).get<std::int64_t>()))
              : std::nullopt;
    const std::string kind = entity.toStdString();
    // Captures copies of the path and the kind, so sending the request needs nothing from the
    // dialog's widgets.
    setSave([path, kind](const Json& body) {
        ApiClient& api = AppState::instance().api();
        if (path)
            return api.put(*path, body);  // the kind of a field never changes
        // update() lets the body win over a key already present; no part above writes "entity", so
        // the kind passed to the constructor is what is sent.
        Json withKind = Json{{"entity", kind}};
        withKind.update(body);
        return api.post("/custom-fields", withKind);
    });
    label_->edit()->setFocus();
}

// Each item carries its key as data, so the result does not depend on the interface language.
// Without a current item the data is empty and "text" is returned.
QString ExtraFieldEditor::fieldType() const {
    const QString type = type_->currentData().toString();
    return type.isEmpty() ? QStringLiteral("text") : type;
}

}  // namespace mw
