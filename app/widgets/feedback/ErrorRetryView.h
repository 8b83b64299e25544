#pragma once
// What a screen shows when its data did not load: a cloud-off icon, the message and "Retry".
// A refusal of rights (403) says what is missing and offers no Retry, since asking again
// cannot change the answer.
#include <QWidget>

#include <exception>
#include <functional>

namespace mw {

class ErrorRetryView : public QWidget {
    Q_OBJECT

  public:
    ErrorRetryView(const QString& message, std::function<void()> retry, QWidget* parent = nullptr);
    // For a load that failed: the failure's text under the lead line (none when empty), with
    // Retry unless the failure is a refusal of rights.
    ErrorRetryView(const QString& lead, std::exception_ptr failure, std::function<void()> retry,
                   QWidget* parent = nullptr);

    bool offersRetry() const { return offersRetry_; }
    const QString& message() const { return message_; }

  private:
    void build(const QString& message, std::function<void()> retry);

    bool offersRetry_ = true;
    QString message_;
};

}  // namespace mw
