#include "app/control/control_socket.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>

#include "platform/device/log.hpp"

namespace {

int connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(ControlSocket, BindsLoopbackOnlyAndAnswersEachLine) {
    app::ControlServer server(0);
    ASSERT_TRUE(server.listening()) << server.error();
    EXPECT_EQ(server.boundAddress(), "127.0.0.1");
    int fd = connectTo(server.port());
    ASSERT_GE(fd, 0);
    std::string req = "{\"cmd\":\"a\"}\n{\"cmd\":\"b\"}\npartial";
    ASSERT_EQ(::send(fd, req.data(), req.size(), 0), static_cast<ssize_t>(req.size()));
    std::vector<std::string> seen;
    std::string got;
    char buf[256];
    for (int i = 0; i < 200 && got.size() < 8; ++i) {
        server.poll([&](const std::string& line) {
            seen.push_back(line);
            return std::string("ok") + std::to_string(seen.size());
        });
        ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) got.append(buf, static_cast<std::size_t>(n));
        usleep(1000);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"{\"cmd\":\"a\"}", "{\"cmd\":\"b\"}"}));
    EXPECT_EQ(got, "ok1\nok2\n");
    ::close(fd);
}

// Polls until `done` holds or `polls` polls have run (1 ms apart); every poll must return, never block.
template <class Done>
bool pollUntil(app::ControlServer& server, const std::function<std::string(const std::string&)>& handler,
               Done done, int polls = 5000) {
    for (int i = 0; i < polls; ++i) {
        server.poll(handler);
        if (done()) return true;
        usleep(1000);
    }
    return done();
}

void sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

// A client that sends commands and never reads the answers: the game keeps its frames (every poll
// returns at once), keeps the unread answers within the limit, and drops the client once it passes it;
// then another client is served.
TEST(ControlSocket, AClientThatDoesNotReadIsDroppedOnceItsBacklogPassesTheLimit) {
    app::ControlServer::Limits limits;
    limits.maxBacklog = 1 << 20;
    app::ControlServer server(0, limits);
    ASSERT_TRUE(server.listening());
    int fd = connectTo(server.port());
    ASSERT_GE(fd, 0);
    int small = 4096;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    std::string burst;
    for (int i = 0; i < 2000; ++i) burst += "{\"cmd\":\"snapshot\"}\n";
    sendAll(fd, burst);
    const std::string big(64 * 1024, 'x');  // a large answer, as a snapshot is
    std::size_t most = 0;
    auto handler = [&](const std::string&) {
        most = std::max(most, server.pendingOutput());
        return big;
    };
    platform::Log::capture(true);
    platform::Log::take();
    pollUntil(
        server, handler, [&] { return !platform::Log::take().empty(); }, 2000);
    EXPECT_FALSE(server.connected());
    EXPECT_LE(most, limits.maxBacklog + big.size() + 1);
    ::close(fd);

    int next = connectTo(server.port());
    ASSERT_GE(next, 0);
    sendAll(next, "{\"cmd\":\"state\"}\n");
    std::string got;
    char buf[64];
    pollUntil(
        server, [](const std::string&) { return std::string("fine"); },
        [&] {
            ssize_t n = ::recv(next, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) got.append(buf, static_cast<std::size_t>(n));
            return got.size() >= 5;
        });
    EXPECT_EQ(got, "fine\n");
    platform::Log::capture(false);
    ::close(next);
}

// A burst of tens of megabytes of short lines: every line is answered, in order, while the bytes held
// in the game stay within one line's limit and each poll handles a bounded number of commands.
TEST(ControlSocket, ABurstOfShortLinesIsHandledInBoundedMemory) {
    app::ControlServer::Limits limits;
    limits.maxLine = 64 * 1024;
    app::ControlServer server(0, limits);
    ASSERT_TRUE(server.listening());
    int fd = connectTo(server.port());
    ASSERT_GE(fd, 0);
    const int lines = 2'000'000;  // 20 MB
    std::thread writer([&] {
        std::string chunk;
        for (int i = 0; i < 1000; ++i) chunk += "{\"c\":1234}\n";  // 11 bytes a line
        for (int i = 0; i < lines / 1000; ++i) sendAll(fd, chunk);
    });
    long handled = 0;
    std::size_t mostIn = 0;
    int mostPerPoll = 0;
    std::size_t answered = 0;
    char buf[65536];
    for (int i = 0; i < 200000 && answered < static_cast<std::size_t>(lines) * 2; ++i) {
        int n = server.poll([&](const std::string& line) {
            ++handled;
            return line == "{\"c\":1234}" ? std::string("k") : std::string("?");
        });
        mostPerPoll = std::max(mostPerPoll, n);
        mostIn = std::max(mostIn, server.pendingInput());
        for (;;) {
            ssize_t r = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (r <= 0) break;
            for (ssize_t k = 0; k < r; ++k) EXPECT_TRUE(buf[k] == 'k' || buf[k] == '\n') << buf[k];
            answered += static_cast<std::size_t>(r);
        }
    }
    writer.join();
    EXPECT_EQ(handled, lines);
    EXPECT_EQ(answered, static_cast<std::size_t>(lines) * 2);
    EXPECT_LE(mostIn, limits.maxLine);
    EXPECT_LE(mostPerPoll, limits.linesPerPoll);
    ::close(fd);
}

// A line longer than the limit drops its client; the game goes on listening.
TEST(ControlSocket, AnOverLongLineDropsItsClient) {
    app::ControlServer::Limits limits;
    limits.maxLine = 4096;
    app::ControlServer server(0, limits);
    int fd = connectTo(server.port());
    ASSERT_GE(fd, 0);
    sendAll(fd, std::string(10000, 'a'));
    platform::Log::capture(true);
    platform::Log::take();
    std::vector<std::string> said;
    auto no = [](const std::string&) { return std::string("no"); };
    pollUntil(
        server, no,
        [&] {
            said = platform::Log::take();
            return !said.empty();
        },
        2000);
    platform::Log::capture(false);
    EXPECT_EQ(said, (std::vector<std::string>{"control: client dropped: a line is longer than 4096 bytes"}));
    EXPECT_FALSE(server.connected());
    EXPECT_TRUE(server.listening());
    ::close(fd);
}

// A client that connects and says nothing gives way, after the idle time, to one that is waiting.
TEST(ControlSocket, AnIdleClientGivesWayToAWaitingOne) {
    app::ControlServer::Limits limits;
    limits.idleSeconds = 0.2;
    app::ControlServer server(0, limits);
    int idle = connectTo(server.port());
    ASSERT_GE(idle, 0);
    auto echo = [](const std::string& line) { return "got " + line; };
    ASSERT_TRUE(pollUntil(server, echo, [&] { return server.connected(); }));
    int waiting = connectTo(server.port());
    ASSERT_GE(waiting, 0);
    sendAll(waiting, "hello\n");
    std::string got;
    char buf[64];
    pollUntil(server, echo, [&] {
        ssize_t n = ::recv(waiting, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) got.append(buf, static_cast<std::size_t>(n));
        return got.size() >= 10;
    });
    EXPECT_EQ(got, "got hello\n");
    EXPECT_EQ(::recv(idle, buf, sizeof buf, MSG_DONTWAIT), 0);  // the idle one was closed
    ::close(idle);
    ::close(waiting);
}

TEST(ControlSocket, APortInUseIsReportedNotFatal) {
    app::ControlServer first(0);
    ASSERT_TRUE(first.listening());
    app::ControlServer second(first.port());
    EXPECT_FALSE(second.listening());
    EXPECT_NE(second.error().find("cannot listen"), std::string::npos);
}

}  // namespace
