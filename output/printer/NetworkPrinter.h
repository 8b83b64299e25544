#pragma once
// A receipt printer reached over one TCP connection (port 9100 by default).
#include "output/printer/PrintTarget.h"

#include <QString>

namespace mw {

class NetworkPrinter : public PrintTarget {
public:
    static constexpr int kConnectTimeoutMs = 5000;

    NetworkPrinter(QString host, int port, int connectTimeoutMs = kConnectTimeoutMs)
        : host_(std::move(host)), port_(port), connectTimeoutMs_(connectTimeoutMs) {}
    const QString& host() const { return host_; }
    int port() const { return port_; }
    int connectTimeoutMs() const { return connectTimeoutMs_; }
    void send(const QByteArray& job) override;

private:
    QString host_;
    int port_;
    int connectTimeoutMs_;
};

}  // namespace mw
