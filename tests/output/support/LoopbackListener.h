#pragma once
// A TCP listener on 127.0.0.1 standing in for a network receipt printer. It can take one
// connection and read it to the end on a thread of its own, take it and never read, or be
// left with a full backlog so that further connections are never accepted.
#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace mw::testing {

class LoopbackListener {
  public:
    explicit LoopbackListener(int backlog = 8) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0)
            throw std::runtime_error("socket() failed");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, backlog) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~LoopbackListener() {
        if (reader_.joinable())
            reader_.join();
        for (int c : fillers_)
            ::close(c);
        if (held_ >= 0)
            ::close(held_);
        if (fd_ >= 0)
            ::close(fd_);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return port_; }

    // Accepts one connection and reads it until the sender closes; the future holds every byte.
    std::future<QByteArray> readOneConnection() {
        auto promise = std::make_shared<std::promise<QByteArray>>();
        auto result = promise->get_future();
        reader_ = std::thread([this, promise] {
            const int c = ::accept(fd_, nullptr, nullptr);
            QByteArray all;
            char buf[65536];
            for (ssize_t n; c >= 0 && (n = ::read(c, buf, sizeof buf)) > 0;)
                all.append(buf, n);
            if (c >= 0)
                ::close(c);
            promise->set_value(all);
        });
        return result;
    }

    // Accepts one connection on a thread and holds it open without reading a byte.
    void acceptAndNeverRead() {
        reader_ = std::thread([this] {
            held_ = ::accept(fd_, nullptr, nullptr);
            if (held_ >= 0) {
                int small = 4096;
                ::setsockopt(held_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
            }
        });
    }

    // Fills the accept queue of a listener made with backlog 0, so the kernel drops further
    // connection attempts: the next client waits without an answer.
    void fillBacklog() {
        for (int i = 0; i < 4; ++i) {
            const int c = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(c, F_SETFL, O_NONBLOCK);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<uint16_t>(port_));
            ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            fillers_.push_back(c);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    // A port that was free a moment ago and has nothing listening now.
    static int closedPort() {
        LoopbackListener l;
        return l.port();
    }

  private:
    int fd_ = -1;
    int port_ = 0;
    int held_ = -1;
    std::vector<int> fillers_;
    std::thread reader_;
};

}  // namespace mw::testing
