#pragma once
// The extra fields the shop adds to its products, customers and suppliers: one kind of record
// at a time, an editor for a field's definition, removal after a question. The values are
// entered on each record's own form.
#include "core/values/Json.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace mw {

class ListPage;
class SectionTabs;

// The record kinds in their order, with their labels.
const std::vector<std::pair<QString, QString>>& extraFieldEntityLabels();
// The field types in their order, with their labels.
const std::vector<std::pair<QString, QString>>& extraFieldTypeLabels();

struct ExtraFieldsScreenState {
    QString entity = QStringLiteral("product");
    Json fields = Json::array();  // every kind's fields, as GET /custom-fields gave them

    // The fields of the kind shown, in list order.
    std::vector<Json> shown() const;
};

class ExtraFieldsScreen : public QDialog {
    Q_OBJECT

  public:
    explicit ExtraFieldsScreen(QWidget* parent = nullptr);

    const ExtraFieldsScreenState& state() const { return state_; }
    ListPage* page() const { return page_; }
    SectionTabs* kinds() const { return kinds_; }

    // The editor for the field of the kind shown (none: a new one); returns when it has
    // closed, and loads the list again after a save.
    void editField(const std::optional<Json>& field);
    void removeField(const Json& field, QWidget* button);

    // The second line of a field's row: its type, "required", "on receipt".
    static QString detailText(const Json& field);

  private:
    QWidget* rowsView();
    void fillRows();

    ExtraFieldsScreenState state_;
    ListPage* page_ = nullptr;
    SectionTabs* kinds_ = nullptr;
    QPointer<QWidget> rowsHost_;
};

}  // namespace mw
