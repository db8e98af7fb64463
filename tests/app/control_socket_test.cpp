#include "app/control/control_socket.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

TEST(ControlSocket, APortInUseIsReportedNotFatal) {
    app::ControlServer first(0);
    ASSERT_TRUE(first.listening());
    app::ControlServer second(first.port());
    EXPECT_FALSE(second.listening());
    EXPECT_NE(second.error().find("cannot listen"), std::string::npos);
}

}  // namespace
