// The host calls as the game makes them: each operation reaches the host's method of its
// exact name, and the desktop bridge reports them for the headless output.
#include <gtest/gtest.h>

#include "game/platform/desktop_host.hpp"
#include "game/platform/host.hpp"
#include "host_operations.hpp"

namespace {

// Stands in for the host and keeps what reached it.
class FakeHost : public HostBridge {
public:
    explicit FakeHost(std::vector<std::string>& calls) : calls_(calls) {}
    void callStatic(const char* method) override { calls_.push_back(method); }
    bool openURL(const std::string& url) override {
        calls_.push_back("openURL:" + url);
        return url.starts_with("https:");
    }

private:
    std::vector<std::string>& calls_;
};

class HostTest : public ::testing::Test {
protected:
    ~HostTest() override { setHost(nullptr); }
    std::vector<std::string> calls;
};

TEST_F(HostTest, EachOperationCallsItsHostMethod) {
    setHost(std::make_unique<FakeHost>(calls));
    for (const auto& op : platform_test::kHostOperations) op.call();
    std::vector<std::string> expected;
    for (const auto& op : platform_test::kHostOperations) expected.emplace_back(op.method);
    EXPECT_EQ(calls, expected);
}

TEST_F(HostTest, OpenUrlPassesTheAddressAndTheAnswer) {
    setHost(std::make_unique<FakeHost>(calls));
    EXPECT_TRUE(openURL("https://example.org/more"));
    EXPECT_FALSE(openURL("market://details"));
    EXPECT_EQ(calls, (std::vector<std::string>{"openURL:https://example.org/more",
                                               "openURL:market://details"}));
}

TEST_F(HostTest, DesktopBridgeReportsEveryCall) {
    auto desktop = std::make_unique<DesktopHostBridge>();
    desktop->onCall = [&](const std::string& method) { calls.push_back(method); };
    desktop->onOpenURL = [&](const std::string& url) { calls.push_back("openURL:" + url); };
    setHost(std::move(desktop));

    kroShowInterstitialAds();
    EXPECT_TRUE(openURL("https://example.org/rate"));  // headless: reported, not opened
    EXPECT_EQ(calls, (std::vector<std::string>{"showInterstitial",
                                               "openURL:https://example.org/rate"}));
}

TEST_F(HostTest, ClearingTheBridgeFallsBackToTheDesktopOne) {
    setHost(std::make_unique<FakeHost>(calls));
    setHost(nullptr);
    EXPECT_NE(dynamic_cast<DesktopHostBridge*>(&host()), nullptr);
    kroExitByBackKey();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
