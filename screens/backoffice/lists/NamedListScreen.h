#pragma once
// One kind of simple named record of the catalogue (categories, units of measure, vendors):
// the list by name with a search over it, and a small dialog that adds or renames a record
// (with its picture for categories and vendors, and its country for vendors).
#include "app/records/IdName.h"
#include "core/values/Json.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace mw {

class ListPage;
class RecordTable;

struct NamedListScreenState {
    std::vector<IdName> items;              // as the last load gave them, by name
    std::map<std::int64_t, Json> rowsById;  // the full rows of the last load
    QString searchText;

    // The items whose name holds the search text, whatever the case.
    std::vector<const IdName*> shown() const;
};

class NamedListScreen : public QWidget {
    Q_OBJECT

  public:
    // kind: "categories", "uoms" or "vendors", also the routes' path; label: the record's
    // singular name, already translated.
    NamedListScreen(const QString& kind, const QString& label, QWidget* parent = nullptr);

    const NamedListScreenState& state() const { return state_; }
    ListPage* page() const { return page_; }
    RecordTable* table() const { return table_; }

    void reload();
    // The dialog for the item (none adds one) and its saving; returns when the dialog is closed.
    void saveItem(const std::optional<IdName>& item);

  protected:
    // The list loads each time the screen is shown: a tab behind another costs nothing until
    // it is chosen, and shows what other tabs changed meanwhile when it is chosen again.
    void showEvent(QShowEvent* event) override;

  private:
    bool isVendors() const;
    bool showsPictures() const;
    QString ownerKey() const;
    QString addLabel() const;
    QString editLabel() const;
    bool takeList(const Json& reply);
    QWidget* listView();
    void refreshRows();

    QString kind_;
    QString label_;
    NamedListScreenState state_;
    ListPage* page_ = nullptr;
    RecordTable* table_ = nullptr;
    bool loadStarted_ = false;
};

}  // namespace mw
