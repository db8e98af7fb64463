/*
 * Moves bytes between one TCP client and a handler, one frame at a time. Each poll settles who the
 * client is, sends leftover answers, reads what arrived, cuts it into lines for the handler, then
 * sends the new answers. The descriptors carry the state: -1 in listenFd_ makes poll do nothing,
 * and -1 in clientFd_ makes it try to accept. A failed read or write, or a passed limit, ends in
 * dropClient, which empties both buffers for the next client.
 */
#include "app/control/control_socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/device/log.hpp"

namespace app {

namespace {
std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

// F_SETFL replaces the whole set of flags, so the current ones are read first and kept.
void nonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}
}  // namespace

ControlServer::ControlServer(int port, Limits limits) : limits_(limits), in_(limits.maxLine) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        error_ = std::string("socket: ") + std::strerror(errno);
        return;
    }
    int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only: no other machine can reach it
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 1) != 0) {
        // The text is built before close, which may overwrite errno.
        error_ = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    nonBlocking(listenFd_);
    socklen_t len = sizeof addr;
    // With port 0 the system picks the port, so the real number is read back for port().
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
}

ControlServer::~ControlServer() {
    // The last answers (the one to "quit") go out if the client takes them now.
    if (clientFd_ >= 0) flushOutput();
    dropClient();
    if (listenFd_ >= 0) ::close(listenFd_);
}

std::string ControlServer::boundAddress() const {
    if (listenFd_ < 0) return "";
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    char buf[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &addr.sin_addr, buf, sizeof buf);
    return buf;
}

void ControlServer::drop(const std::string& why) {
    platform::Log::line("control: client dropped: " + why);
    dropClient();
}

void ControlServer::dropClient() {
    if (clientFd_ >= 0) ::close(clientFd_);
    clientFd_ = -1;
    in_.clear();
    out_.clear();
    outStart_ = 0;
}

bool ControlServer::acceptClient() {
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    int fd = ::accept(listenFd_, reinterpret_cast<sockaddr*>(&peer), &len);
    if (fd < 0) return false;
    // Bound to loopback, so every peer is local; refuse anything else all the same.
    if (peer.sin_family != AF_INET || (ntohl(peer.sin_addr.s_addr) >> 24) != 127) {
        ::close(fd);
        return false;
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    nonBlocking(fd);
    clientFd_ = fd;
    // Starts the idle clock afresh; the previous client's old time would otherwise count against
    // this one.
    lastActive_ = Clock::now();
    return true;
}

bool ControlServer::anotherWaiting() const {
    // A listening socket is readable when a connection waits to be accepted; the zero timeout only
    // looks and takes nothing.
    pollfd p{listenFd_, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

// Reads while there is room: at most maxLine bytes wait in the game. False when the client is gone.
bool ControlServer::readInput() {
    char chunk[4096];
    // The room check also keeps recv from being asked for 0 bytes, whose result of 0 would read as
    // a hang-up. With a limit of 1048576 and 1048000 bytes waiting, the next recv asks for 576,
    // not 4096.
    while (in_.room() > 0) {
        ssize_t n = ::recv(clientFd_, chunk, std::min(sizeof chunk, in_.room()), 0);
        if (n > 0) {
            in_.append(std::string_view(chunk, static_cast<std::size_t>(n)));
            lastActive_ = Clock::now();
            continue;
        }
        if (n == 0) return false;  // the client hung up
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    return true;
}

// Sends what the client takes now, never waiting. False when the client is gone.
bool ControlServer::flushOutput() {
    while (pendingOutput() > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE, which by default ends the process.
        ssize_t w = ::send(clientFd_, out_.data() + outStart_, pendingOutput(), MSG_NOSIGNAL);
        if (w > 0) {
            outStart_ += static_cast<std::size_t>(w);
            lastActive_ = Clock::now();
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        return false;
    }
    if (outStart_ == out_.size()) {
        out_.clear();
        outStart_ = 0;
    }
    return true;
}

int ControlServer::poll(const std::function<std::string(const std::string&)>& handler) {
    if (listenFd_ < 0) return 0;
    // Silence alone costs nothing: the client goes only if another one waits, which can then be
    // accepted in this same poll.
    if (clientFd_ >= 0 && Clock::now() - lastActive_ > std::chrono::duration<double>(limits_.idleSeconds) &&
        anotherWaiting())
        drop("it was silent for " + seconds(limits_.idleSeconds) + " s while another client waited");
    if (clientFd_ < 0 && !acceptClient()) return 0;
    if (!flushOutput() || !readInput()) {
        dropClient();
        return 0;
    }
    int handled = 0;
    // With the default limit, 600 short lines already buffered take three polls: 256, 256 and 88.
    while (handled < limits_.linesPerPoll) {
        std::optional<std::string> line = in_.next();
        if (!line) break;
        ++handled;
        out_ += handler(*line);
        out_ += '\n';
        if (pendingOutput() > limits_.maxBacklog) {
            drop("it does not read its answers (more than " + std::to_string(limits_.maxBacklog) +
                 " bytes waiting)");
            return handled;
        }
    }
    // After a full batch, complete lines may still be waiting, so length is judged only once
    // next() has run dry.
    if (handled < limits_.linesPerPoll && in_.overlong()) {
        drop("a line is longer than " + std::to_string(limits_.maxLine) + " bytes");
        return handled;
    }
    in_.compact();  // once per poll: linear in the bytes received
    if (!flushOutput()) dropClient();
    return handled;
}

}  // namespace app
