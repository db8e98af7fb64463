/*
 * Runs app::parseOptions on argument lists, given without a program name, and checks the two parts
 * of its result. On success error is empty and options holds the parsed values; on failure error
 * carries a message that names the option at fault.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Options, GoodCommandLines) {
    auto r = app::parseOptions({"--headless", "--seconds", "12.5", "--seed", "42", "--scene", "2shopping",
                                "--ads", "nofill", "--size", "800x600", "--control-port", "7001"});
    // ASSERT stops the test here, so the fields below are not compared after a failed parse.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_DOUBLE_EQ(r.options.seconds, 12.5);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_TRUE(r.options.seedGiven);
    EXPECT_EQ(r.options.scene, "2shopping");
    EXPECT_EQ(r.options.ads, "nofill");
    EXPECT_EQ(r.options.width, 800);
    EXPECT_EQ(r.options.height, 600);
    EXPECT_EQ(r.options.controlPort, 7001);
}

TEST(Options, BadCommandLinesNameTheProblem) {
    // Each case pairs arguments with a fragment of the expected message. Numbers can parse and
    // still be refused: -3 is negative, and 70000 is above 65535, the highest port.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "soon"}, "--seconds needs a number"},
        {{"--seconds", "-3"}, "--seconds needs a number"},
        {{"--seed", "1.5"}, "--seed needs a whole number"},
        {{"--ads", "always"}, "--ads must be"},
        {{"--size", "big"}, "--size needs WIDTHxHEIGHT"},
        {{"--control-port", "70000"}, "--control-port needs a port"},
        {{"--record", "a", "--replay", "b"}, "cannot be used together"},
    };
    for (const auto& [args, expected] : cases) {
        auto r = app::parseOptions(args);
        // An accepted command line fails here too, since an empty error contains no fragment.
        // Printing args[0] requires at least one argument per case.
        EXPECT_NE(r.error.find(expected), std::string::npos) << args[0] << " -> " << r.error;
    }
}

}  // namespace

namespace {

TEST(Options, TheStoreProfileIsStandardOrKids) {
    EXPECT_EQ(app::parseOptions({}).options.profile, "");  // the build's own
    for (const char* name : {"standard", "kids"}) {
        auto r = app::parseOptions({"--profile", name});
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.options.profile, name);
    }
    // "Kids" shows that case matters; the last list lacks a value.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--profile", "children"}, std::vector<std::string>{"--profile", "Kids"},
          std::vector<std::string>{"--profile"}}) {
        auto r = app::parseOptions(args);
        EXPECT_NE(r.error.find("--profile"), std::string::npos) << r.error;
    }
    EXPECT_NE(app::usage().find("--profile"), std::string::npos);
}

}  // namespace
