#include "app/control/control_socket.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {
constexpr std::size_t kMaxLine = 1 << 20;
void nonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }
}  // namespace

ControlServer::ControlServer(int port) {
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
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 1) != 0) {
        error_ = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    nonBlocking(listenFd_);
    socklen_t len = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
}

ControlServer::~ControlServer() {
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

void ControlServer::dropClient() {
    if (clientFd_ >= 0) ::close(clientFd_);
    clientFd_ = -1;
    buffer_.clear();
}

void ControlServer::poll(const std::function<std::string(const std::string&)>& handler) {
    if (listenFd_ < 0) return;
    if (clientFd_ < 0) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
        if (fd < 0) return;
        // Bound to loopback, so every peer is local; refuse anything else all the same.
        if (peer.sin_family != AF_INET || (ntohl(peer.sin_addr.s_addr) >> 24) != 127) {
            ::close(fd);
            return;
        }
        clientFd_ = fd;
        nonBlocking(clientFd_);
    }
    char chunk[4096];
    for (;;) {
        ssize_t n = ::recv(clientFd_, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(n));
            if (buffer_.size() > kMaxLine && buffer_.find('\n') == std::string::npos) {
                dropClient();
                return;
            }
            continue;
        }
        if (n == 0) {  // the client hung up
            dropClient();
            return;
        }
        break;  // EAGAIN: nothing more for now
    }
    std::size_t nl = 0;
    while ((nl = buffer_.find('\n')) != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::string answer = handler(line) + "\n";
        std::size_t sent = 0;
        while (sent < answer.size()) {
            ssize_t w = ::send(clientFd_, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (w > 0) {
                sent += static_cast<std::size_t>(w);
            } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                continue;  // answers are small; the client is reading
            } else {
                dropClient();
                return;
            }
        }
    }
}

}  // namespace app
