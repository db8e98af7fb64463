// The control protocol on a loopback TCP socket, for driving the windowed game from a test script.
//
// Binds 127.0.0.1 only (never another interface), serves one client at a time, and is polled from the
// game's frame loop without ever blocking it: each complete line received is handed to the handler and
// its answer queued to be written back with a newline, as fast as the client reads. Every buffer is
// bounded (see Limits):
// - a line longer than maxLine (no newline in it) drops the client;
// - at most maxLine bytes wait unread in the game; the rest waits in the system's socket buffer, so the
//   client is slowed down instead of the game filling its memory;
// - at most linesPerPoll commands are handled in one poll (the rest at the next frame), each line cut
//   from the buffer in constant time, so the work is linear in the number of commands;
// - answers not yet read by the client are kept up to maxBacklog bytes; a client that does not read is
//   dropped once its backlog passes that;
// - a client silent for idleSeconds gives way to another one waiting to connect.
// A client dropped for a limit gets a log line saying which ("control: client dropped: ...").
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "app/control/control_lines.hpp"

namespace app {

class ControlServer {
  public:
    struct Limits {
        std::size_t maxLine = 1 << 20;      // 1 MiB
        std::size_t maxBacklog = 8u << 20;  // 8 MiB of answers the client has not read
        int linesPerPoll = 256;
        double idleSeconds = 10.0;
    };
    // Listens on 127.0.0.1:port (0: any free port, see port()). `error` is set when it cannot.
    explicit ControlServer(int port) : ControlServer(port, Limits{}) {}
    ControlServer(int port, Limits limits);
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    bool listening() const { return listenFd_ >= 0; }
    const std::string& error() const { return error_; }
    int port() const { return port_; }
    // The address the socket is bound to, as text (always 127.0.0.1 when listening).
    std::string boundAddress() const;
    bool connected() const { return clientFd_ >= 0; }
    // Bytes received and not yet handled, and answers not yet taken by the client.
    std::size_t pendingInput() const { return in_.pending(); }
    std::size_t pendingOutput() const { return out_.size() - outStart_; }

    // Accepts a waiting client, reads what arrived and answers complete lines. Never blocks. Returns the
    // number of lines handled.
    int poll(const std::function<std::string(const std::string&)>& handler);

  private:
    using Clock = std::chrono::steady_clock;
    void dropClient();
    void drop(const std::string& why);  // dropClient with a log line saying why
    bool acceptClient();
    bool anotherWaiting() const;
    bool readInput();
    bool flushOutput();
    int listenFd_ = -1;
    int clientFd_ = -1;
    int port_ = 0;
    Limits limits_;
    ControlLines in_;
    std::string out_;
    std::size_t outStart_ = 0;  // the first byte not yet sent
    Clock::time_point lastActive_{};
    std::string error_;
};

}  // namespace app
