#pragma once
// Every failed print: one message written for the person at the till.
#include <QString>

#include <stdexcept>

namespace mw {

class PrintError : public std::runtime_error {
  public:
    explicit PrintError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

  private:
    QString message_;
};

}  // namespace mw
