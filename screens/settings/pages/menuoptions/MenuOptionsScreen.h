#pragma once
// The shop's option groups (a size, extras, a cooking level): each a named set of choices with
// an extra price the till adds to the item. The list, the editor, removal after a question.
#include "core/values/Json.h"

#include <QDialog>

#include <optional>

namespace mw {

class ListPage;

struct MenuOptionsScreenState {
    Json groups = Json::array();  // as GET /modifier-groups gave them
};

class MenuOptionsScreen : public QDialog {
    Q_OBJECT

  public:
    explicit MenuOptionsScreen(QWidget* parent = nullptr);

    const MenuOptionsScreenState& state() const { return state_; }
    ListPage* page() const { return page_; }

    // The editor for the group (none: a new one); returns when it has closed, and loads the
    // list again after a save.
    void editGroup(const std::optional<Json>& group);

    // The second line of a group's row: its options, each with its extra price unless that is 0.
    static QString optionsText(const Json& group);

  private:
    QWidget* rows();

    MenuOptionsScreenState state_;
    ListPage* page_ = nullptr;
};

}  // namespace mw
