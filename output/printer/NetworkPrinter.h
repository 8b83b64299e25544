#pragma once
// A receipt printer reached over one TCP connection (port 9100 by default).
#include "output/printer/PrintTarget.h"

#include <QString>

namespace mw {

class NetworkPrinter : public PrintTarget {
  public:
    static constexpr int kConnectTimeoutMs = 5000;
    // A printer that takes the connection but stops reading must not hold the till for ever.
    static constexpr int kWriteTimeoutMs = 30000;

    NetworkPrinter(QString host, int port, int connectTimeoutMs = kConnectTimeoutMs,
                   int writeTimeoutMs = kWriteTimeoutMs)
        : host_(std::move(host)),
          port_(port),
          connectTimeoutMs_(connectTimeoutMs),
          writeTimeoutMs_(writeTimeoutMs) {}
    const QString& host() const { return host_; }
    int port() const { return port_; }
    int connectTimeoutMs() const { return connectTimeoutMs_; }
    int writeTimeoutMs() const { return writeTimeoutMs_; }
    // Connects, writes the whole job, waits until it has left and closes; throws PrintError otherwise.
    void send(const QByteArray& job) override;

  private:
    QString host_;
    int port_;
    int connectTimeoutMs_;
    int writeTimeoutMs_;
};

}  // namespace mw
