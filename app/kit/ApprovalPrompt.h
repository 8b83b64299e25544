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
    // and kept nowhere else. A refusal (the PIN typed before was wrong) shows the message in
    // the theme's error colour, a first request in the normal text colour.
    static std::optional<QString> ask(QWidget* context, const QString& message, bool refusal = false);
};

}  // namespace mw
