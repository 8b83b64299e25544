#pragma once
// The dialog that makes or changes a role: its name, a grid of what it may do in each area,
// the single permissions of the till and of management, and, for a role that sells without
// unlimited discounts, the largest discount it may give without a manager. It can copy what
// another role may do.
//
// Save stores the role, then its discount limit. When the role was stored and a later step
// failed, the dialog stays open with the message and the next Save changes the role it made,
// never adding a second one; storedRole() then tells the opener to load its list again.
#include "app/kit/FormDialog.h"
#include "screens/settings/staff/RolesScreenState.h"

#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace mw {

class RoleEditor : public FormDialog {
    Q_OBJECT

  public:
    // matrix: the roles tab's state as it loaded (the editor keeps its own copy); role: the
    // role map to change, or null for a new role.
    RoleEditor(const RolesScreenState& matrix, const Json& role, QWidget* parent = nullptr);

    const QStringList& selected() const { return selected_; }
    bool storedRole() const { return storedRole_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* discountEdit() const { return discount_; }
    QToolButton* copyButton() const { return copy_; }

    void toggleGridAction(const QString& module, const QString& action, bool ticked);
    void toggleModuleAll(const QString& module, bool ticked);
    void toggleSingle(const QString& key, bool ticked);
    void copyFrom(const Json& role);

    // The limit Save sends: parseMoney of the field while the role sells without unlimited
    // discounts; none otherwise (the shop default applies).
    std::optional<double> discountLimit() const;

  private:
    QWidget* buildGrid(QWidget* parent);
    QWidget* buildSingles(QWidget* parent);
    QWidget* buildDiscount();
    QCheckBox* box(const QString& key, QWidget* parent, const QString& text = QString());
    void sync();
    Json saveRole(const Json& body);

    RolesScreenState matrix_;
    Json role_;
    QStringList selected_;
    std::optional<std::int64_t> savedId_;
    bool storedRole_ = false;
    std::map<QString, QCheckBox*> boxes_;  // by control key
    QLineEdit* name_ = nullptr;
    QLineEdit* discount_ = nullptr;
    QWidget* discountField_ = nullptr;
    QToolButton* copy_ = nullptr;
};

}  // namespace mw
