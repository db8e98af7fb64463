// The control protocol's line framing: lines cut as they arrive in any pieces, "\r\n" and blank lines,
// any bytes inside a line, and the bound on what waits unhandled.
#include "app/control/control_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> drain(app::ControlLines& lines) {
    std::vector<std::string> out;
    while (auto l = lines.next()) out.push_back(*l);
    lines.compact();
    return out;
}

TEST(ControlLines, LinesAreCutHoweverTheBytesArrive) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        std::size_t left;  // bytes of a partial line still waiting
    };
    const Case cases[] = {
        {"OneLine", "{\"cmd\":\"state\"}\n", {"{\"cmd\":\"state\"}"}, 0},
        {"WindowsLineEnds", "a\r\nb\r\n", {"a", "b"}, 0},
        {"BlankLinesSkipped", "\n\r\n\na\n\n", {"a"}, 0},
        {"PartialLineWaits", "a\nbc", {"a"}, 2},
        {"CarriageReturnInside", "a\rb\n", {"a\rb"}, 0},
        {"AnyBytes", std::string("\0\xff\xc3(\n", 5), {std::string("\0\xff\xc3(", 4)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole, and one byte at a time.
        app::ControlLines whole(1024);
        whole.append(c.bytes);
        EXPECT_EQ(drain(whole), c.lines);
        EXPECT_EQ(whole.pending(), c.left);
        app::ControlLines bytewise(1024);
        std::vector<std::string> got;
        for (char b : c.bytes) {
            bytewise.append(std::string_view(&b, 1));
            for (std::string& l : drain(bytewise)) got.push_back(l);
        }
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(bytewise.pending(), c.left);
    }
}

// At most the limit waits: room shrinks to nothing, and a partial line that fills it is over-long;
// a full buffer that holds complete lines is not.
TEST(ControlLines, WhatWaitsIsBoundedByOneLine) {
    app::ControlLines lines(8);
    EXPECT_EQ(lines.room(), 8u);
    lines.append("abc");
    EXPECT_EQ(lines.room(), 5u);
    EXPECT_FALSE(lines.next());
    EXPECT_FALSE(lines.overlong());
    lines.append("defgh");
    EXPECT_EQ(lines.room(), 0u);
    EXPECT_FALSE(lines.next());
    EXPECT_TRUE(lines.overlong());

    app::ControlLines full(8);
    full.append("ab\ncdefg");
    EXPECT_FALSE(full.overlong());
    EXPECT_EQ(drain(full), std::vector<std::string>{"ab"});
    EXPECT_EQ(full.room(), 3u);
    full.append("\n");
    EXPECT_EQ(drain(full), std::vector<std::string>{"cdefg"});
    EXPECT_EQ(full.pending(), 0u);
}

}  // namespace
