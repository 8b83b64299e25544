#pragma once
// What a screen shows when its data did not load: a cloud-off icon, the message and "Retry".
#include <QWidget>

#include <functional>

namespace mw {

class ErrorRetryView : public QWidget {
    Q_OBJECT

  public:
    ErrorRetryView(const QString& message, std::function<void()> retry, QWidget* parent = nullptr);
};

}  // namespace mw
