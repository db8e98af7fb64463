// Which web addresses the device may open: web pages and store pages only, nothing a shell or the file
// system would act on.
#include <gtest/gtest.h>

#include <string>

#include "platform/device/device.hpp"
#include "platform/device/log.hpp"

namespace {

// One row of the table below. The name becomes the last part of the test's name, so it must be
// unique and made of letters, digits or underscores. The address is a std::string and not a char
// pointer, because one row holds a NUL byte that a pointer would end at.
struct UrlCase {
    const char* name;
    std::string url;
    bool openable;
};

class OpenableUrl : public ::testing::TestWithParam<UrlCase> {};

// Runs once per row. The address is printed when a row fails, as the row's name alone does not
// show the characters in it.
TEST_P(OpenableUrl, Decides) {
    const UrlCase& c = GetParam();
    EXPECT_EQ(platform::isOpenableUrl(c.url), c.openable) << c.url;
}

// The Nul row passes its length, 22: 20 characters up to the last slash, then the NUL and the x.
// Without the length the string would stop at 20 and be an ordinary web address, which is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenableUrl,
    ::testing::Values(
        // Accepted: web and store pages, with the query strings they normally carry.
        UrlCase{"Http", "http://example.com/", true},
        UrlCase{"HttpsWithQuery", "https://example.com/app?id=com.example.game&hl=en#top", true},
        UrlCase{"Market", "market://details?id=com.example.game", true},
        UrlCase{"AppStore", "itms-apps://apps.example.com/app/id123456789", true},
        // Refused: other schemes.
        UrlCase{"File", "file:///etc/passwd", false}, UrlCase{"JavaScript", "javascript:alert(1)", false},
        UrlCase{"Data", "data:text/html,<b>hi</b>", false},
        UrlCase{"Mailto", "mailto:someone@example.com", false},
        UrlCase{"Ftp", "ftp://example.com/file", false}, UrlCase{"NoSlashes", "market:details?id=x", false},
        UrlCase{"SchemeOnly", "https://", false}, UrlCase{"Empty", "", false},
        UrlCase{"LeadingSpace", " http://example.com", false},
        UrlCase{"SchemeInsideAnother", "file:///tmp/http://example.com", false},
        // Refused: shell metacharacters where no web address would have them.
        UrlCase{"MarketSemicolon", "market://details?id=x;rm -rf ~", false},
        UrlCase{"MarketSubshell", "market://details?id=$(reboot)", false},
        UrlCase{"MarketBackticks", "market://details?id=`id`", false},
        UrlCase{"MarketPipe", "market://details?id=x|sh", false},
        UrlCase{"MarketRedirect", "market://details?id=x>out", false},
        UrlCase{"MarketSpace", "market://details?id=x y", false},
        UrlCase{"StoreQuote", "itms-apps://apps.example.com/app/id1'", false},
        UrlCase{"StoreBackslash", "itms-apps://apps.example.com\\app", false},
        // Refused: control characters anywhere.
        UrlCase{"Newline", "https://example.com/\nrm", false},
        UrlCase{"CarriageReturn", "http://example.com\r", false},
        UrlCase{"Tab", "http://exa\tmple.com", false}, UrlCase{"Delete", "https://example.com/\x7f", false},
        UrlCase{"Nul", std::string("https://example.com/\0x", 22), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Device, RefusedAddressIsLoggedAndNotOpened) {
    platform::RecordingDevice d;
    platform::Log::capture(true);
    EXPECT_FALSE(d.openUrl("file:///etc/passwd"));
    // The whole list is compared, so a second line logged for one refusal would fail too.
    EXPECT_EQ(platform::Log::take(),
              (std::vector<std::string>{"refused to open address: file:///etc/passwd"}));
    platform::Log::capture(false);
    EXPECT_TRUE(d.openedUrls().empty());
    EXPECT_TRUE(d.openUrl("https://example.com/"));
    // One entry after two calls: the accepted address is recorded and the refused one has not been
    // added late.
    EXPECT_EQ(d.openedUrls(), (std::vector<std::string>{"https://example.com/"}));
}

}  // namespace
