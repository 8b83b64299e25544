#pragma once
// The shop's dining tables (name, seats, area) on which the till opens bills: the list and a
// small editor that adds or changes a table.
#include "core/values/Json.h"

#include <QDialog>

#include <optional>

namespace mw {

class ListPage;

struct DiningTablesSetupState {
    Json tables = Json::array();  // as GET /dining-tables gave them: by area, then name
};

class DiningTablesSetup : public QDialog {
    Q_OBJECT

  public:
    explicit DiningTablesSetup(QWidget* parent = nullptr);

    const DiningTablesSetupState& state() const { return state_; }
    ListPage* page() const { return page_; }

    // The editor for the table (none: a new one); returns when it has closed, and loads the
    // list again after a save.
    void editTable(const std::optional<Json>& table);

    // What the seats field sends: the whole number typed, else 4.
    static int seatsFromText(const QString& text);

  private:
    QWidget* rows();

    DiningTablesSetupState state_;
    ListPage* page_ = nullptr;
};

}  // namespace mw
