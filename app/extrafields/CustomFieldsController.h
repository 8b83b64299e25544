#pragma once
// The extra fields of one record on its edit form: loads the shop's field definitions for
// the entity and the record's values, keeps the values while the user edits, checks the
// required ones and saves them after the record itself.
//
// A form that could not load the fields (definitions or values) has no definitions: it shows
// no section and saves nothing, so values it never read are never written back.
#include "app/client/ApiClient.h"
#include "core/values/Json.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace mw {

class CustomFieldsController : public QObject {
    Q_OBJECT

  public:
    // entity: "product", "customer" or "supplier".
    explicit CustomFieldsController(QString entity, QObject* parent = nullptr);

    const QString& entity() const { return entity_; }
    // The definitions as the server gives them, in its order (maps with "key", "label",
    // "type", "options", "required", ...).
    const Json& definitions() const { return definitions_; }
    bool hasFields() const { return !definitions_.empty(); }
    // Whether the last load failed, for forms that want to say so.
    bool loadFailed() const { return loadFailed_; }

    // Definitions, then the record's values when an id is given; never throws. Tells the
    // observers at the end.
    void load(ApiClient& api, std::optional<std::int64_t> recordId);
    // Field key to value text, one entry per definition in their order; text and number
    // fields trimmed.
    Json values() const;
    // "Please fill in <label>." for the first required field left empty (yes/no fields are
    // left to the server), or none.
    std::optional<QString> missingRequiredMessage() const;
    // PUT of every field's value; nothing is sent without definitions. Errors reach the caller.
    void save(ApiClient& api, std::int64_t recordId);

    // The stored value of a field (date, yes/no and choice inputs write through setValue).
    QString storedValue(const std::string& key) const;
    void setValue(const std::string& key, const QString& text);

    // The text of a text or number field's input, made from the stored value on first need.
    QString inputText(const std::string& key);
    void setInputText(const std::string& key, const QString& text);
    bool hasInput(const std::string& key) const { return inputs_.count(key) != 0; }

    // Releases every text input; the form calls it when it closes.
    void dispose();

    static bool isTextType(const Json& definition);

  signals:
    void changed();

  private:
    QString entity_;
    Json definitions_ = Json::array();
    std::map<std::string, QString> values_;
    std::map<std::string, QString> inputs_;
    bool loadFailed_ = false;
};

}  // namespace mw
