#pragma once
// What a list shows when it has nothing: an icon in a tinted circle, a title, an optional
// message and, when both a label and an action are given, a button that runs the action.
// Texts are shown as the caller gives them.
#include <QIcon>
#include <QWidget>

#include <functional>
#include <optional>

namespace mw {

class EmptyStateView : public QWidget {
    Q_OBJECT

  public:
    EmptyStateView(const QIcon& icon, const QString& title,
                   const std::optional<QString>& message = std::nullopt,
                   const std::optional<QString>& actionLabel = std::nullopt,
                   std::function<void()> action = {}, QWidget* parent = nullptr);
};

}  // namespace mw
