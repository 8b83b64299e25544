/*
 * Holds the custom fields of one entity for a form: the definitions from the backend, the stored
 * values, and the text being typed. Fields of type text and number are edited through inputs_, the
 * other types through values_. load fills all three, values() merges them into one map by
 * definition, and save writes that map for a record. Since both values() and save go by the
 * definitions, a failed load leaves nothing to write.
 */
#include "app/extrafields/CustomFieldsController.h"

#include "app/client/EncodePathSegment.h"
#include "app/records/RecordJson.h"
#include "i18n/Translation.h"

#include <stdexcept>

namespace mw {

namespace {

// The data list of a definitions reply; throws when it has another form.
Json definitionsOf(const Json& reply) {
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array())
        throw std::invalid_argument("the fields reply has no list");
    for (const Json& d : reply["data"]) {
        if (!d.is_object() || !d.contains("key") || !d["key"].is_string())
            throw std::invalid_argument("a field has no key");
    }
    return reply["data"];
}

}  // namespace

CustomFieldsController::CustomFieldsController(QString entity, QObject* parent)
    : QObject(parent), entity_(std::move(entity)) {}

bool CustomFieldsController::isTextType(const Json& definition) {
    const std::string type = RecordJson::looseText(definition, "type");
    return type == "text" || type == "number";
}

void CustomFieldsController::load(ApiClient& api, std::optional<std::int64_t> recordId) {
    try {
        Json definitions = definitionsOf(api.get("/custom-fields?entity=" + encodePathSegment(entity_)));
        std::map<std::string, QString> fetched;
        // A new record has no id and so no values to fetch; without definitions they would have no
        // field to go to.
        if (recordId && !definitions.empty()) {
            const Json reply =
                api.get("/custom-values/" + encodePathSegment(entity_) + "/" + std::to_string(*recordId));
            if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object())
                throw std::invalid_argument("the values reply has no map");
            // Values become text: null gives "", a string stays as it is without quotes, 12.5
            // gives "12.5" and true gives "true".
            for (auto it = reply["data"].begin(); it != reply["data"].end(); ++it)
                fetched[it.key()] =
                    QString::fromStdString(it.value().is_null()     ? std::string()
                                           : it.value().is_string() ? it.value().get<std::string>()
                                                                    : it.value().dump());
        }
        // Members change only after both replies have passed their checks, so a bad second reply
        // cannot leave new definitions beside old values.
        definitions_ = std::move(definitions);
        // Merged, not replaced: a value set earlier stays when the reply does not name its key.
        for (auto& [key, value] : fetched)
            values_[key] = value;
        loadFailed_ = false;
    } catch (...) {
        // Without definitions nothing is shown and nothing is written back.
        definitions_ = Json::array();
        loadFailed_ = true;
    }
    // Loading again overwrites what was typed in text and number fields with the stored value.
    for (const Json& d : definitions_) {
        if (isTextType(d))
            inputs_[RecordJson::looseText(d, "key")] = storedValue(RecordJson::looseText(d, "key"));
    }
    emit changed();
}

Json CustomFieldsController::values() const {
    Json out = Json::object();
    for (const Json& d : definitions_) {
        const std::string key = RecordJson::looseText(d, "key");
        if (isTextType(d)) {
            // Without an input, as after dispose, the stored value stands in. The text is trimmed,
            // so a field of blanks counts as empty in missingRequiredMessage.
            const auto input = inputs_.find(key);
            const QString text = input != inputs_.end() ? input->second : storedValue(key);
            out[key] = text.trimmed().toStdString();
        } else {
            out[key] = storedValue(key).toStdString();
        }
    }
    return out;
}

std::optional<QString> CustomFieldsController::missingRequiredMessage() const {
    const Json current = values();
    for (const Json& d : definitions_) {
        const auto required = d.find("required");
        if (required == d.end() || !required->is_boolean() || !required->get<bool>())
            continue;
        // Indexing a const Json needs the key to exist; values() has written one for each of these
        // definitions.
        if (!current[RecordJson::looseText(d, "key")].get<std::string>().empty())
            continue;
        // An untouched yes/no field has an empty value, which is accepted as an answer.
        if (RecordJson::looseText(d, "type") == "yesno")
            continue;
        return mw::tr("Please fill in {label}.", {{"label", RecordJson::looseText(d, "label")}});
    }
    return std::nullopt;
}

void CustomFieldsController::save(ApiClient& api, std::int64_t recordId) {
    if (definitions_.empty())
        return;
    api.put("/custom-values/" + encodePathSegment(entity_) + "/" + std::to_string(recordId),
            Json{{"values", values()}});
}

QString CustomFieldsController::storedValue(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? QString() : it->second;
}

// Announces the change, unlike setInputText, which stores typed text without a signal.
void CustomFieldsController::setValue(const std::string& key, const QString& text) {
    values_[key] = text;
    emit changed();
}

// Not const: the first request for a key creates its input from the stored value, and later
// changes to that value no longer show here until a load.
QString CustomFieldsController::inputText(const std::string& key) {
    auto it = inputs_.find(key);
    if (it == inputs_.end())
        it = inputs_.emplace(key, storedValue(key)).first;
    return it->second;
}

void CustomFieldsController::setInputText(const std::string& key, const QString& text) {
    inputs_[key] = text;
}

void CustomFieldsController::dispose() {
    inputs_.clear();
}

}  // namespace mw
