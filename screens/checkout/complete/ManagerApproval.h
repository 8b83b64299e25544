#pragma once
// The till's name for the manager's PIN prompt of the screen kit.
#include "app/kit/ApprovalPrompt.h"

#include <QString>

#include <optional>

class QWidget;

namespace mw {

inline std::optional<QString> askManagerApproval(QWidget* context, const QString& message) {
    return ApprovalPrompt::ask(context, message);
}

}  // namespace mw
