#pragma once
// The manager's PIN prompt for a write the backend holds back until a manager approves it.
#include <QString>

#include <optional>

class QWidget;

namespace mw {

class ApprovalPrompt {
  public:
    // Shows the backend's message over a PIN field (dialog "managerApprovalDialog", field
    // "approval_pin", buttons "approval_ok" and "approval_cancel"). Answers the PIN as typed
    // (blanks trimmed), or none when cancelled or left empty. The PIN is handed straight back
    // and kept nowhere else.
    static std::optional<QString> ask(QWidget* context, const QString& message);
};

}  // namespace mw
