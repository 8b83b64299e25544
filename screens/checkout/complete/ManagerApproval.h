#pragma once
// A manager's approval for a write the backend holds back: the PIN prompt, and a POST that asks
// for it when the reply says approval is needed (or the PIN given was refused) and sends again.
#include "core/db/Json.h"

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace mw {

class ApiClient;

// The manager's PIN as typed (blanks trimmed), or none when cancelled or left empty. The PIN
// is handed straight back and kept nowhere else.
std::optional<QString> askManagerApproval(QWidget* context, const QString& message);

// POST path with body; on "approval_required" or "invalid_pin" the PIN prompt shows the
// backend's message and the request goes again with the PIN, for as long as the cashier keeps
// trying. Cancelling raises ApiError 403 "Approval cancelled.".
Json postWithApproval(QWidget* context, ApiClient& api, const std::string& path, const Json& body);

}  // namespace mw
