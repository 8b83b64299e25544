#pragma once
// A printer installed in the system's print queue, by the name the system lists it under.
// The settings keep the type name "windows" that the stored settings use.
#include "output/printer/PrintTarget.h"

#include <QString>

namespace mw {

class WindowsPrinter : public PrintTarget {
  public:
    explicit WindowsPrinter(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }
    void send(const QByteArray& job) override;

  private:
    QString name_;
};

}  // namespace mw
