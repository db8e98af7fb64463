// The control protocol on a loopback TCP socket, for driving the windowed game from a test script.
//
// Binds 127.0.0.1 only (never another interface), serves one client at a time, and is polled from the
// game's frame loop without blocking: each complete line received is handed to the handler and its answer
// written back with a newline. A client that sends an over-long line (no newline in 1 MiB) is dropped.
#pragma once

#include <functional>
#include <string>

namespace app {

class ControlServer {
public:
    // Listens on 127.0.0.1:port (0: any free port, see port()). `error` is set when it cannot.
    explicit ControlServer(int port);
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    bool listening() const { return listenFd_ >= 0; }
    const std::string& error() const { return error_; }
    int port() const { return port_; }
    // The address the socket is bound to, as text (always 127.0.0.1 when listening).
    std::string boundAddress() const;

    // Accepts a waiting client, reads what arrived and answers complete lines. Never blocks.
    void poll(const std::function<std::string(const std::string&)>& handler);

private:
    void dropClient();
    int listenFd_ = -1;
    int clientFd_ = -1;
    int port_ = 0;
    std::string buffer_;
    std::string error_;
};

}  // namespace app
