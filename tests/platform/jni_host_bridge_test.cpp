// The JNI bridge against a real JVM whose host activity notes every call it gets.
#include <gtest/gtest.h>

#include <thread>

#include "game/app/app_entry.hpp"
#include "game/platform/desktop_host.hpp"
#include "game/platform/jni_host_bridge.hpp"
#include "host_operations.hpp"
#include "jvm.hpp"

namespace {

int g_applicationsCreated = 0;

std::string takeCalls() {
    return platform_test::callStaticString(JniHostBridge::kHostClass, "takeCalls");
}

class JniHostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)takeCalls();
        setHost(std::make_unique<JniHostBridge>(platform_test::jvm()));
    }
    void TearDown() override {
        EXPECT_FALSE(platform_test::jniEnv()->ExceptionCheck());
        setHost(nullptr);
    }
};

TEST_F(JniHostBridgeTest, EveryOperationReachesItsHostMethod) {
    for (const auto& op : platform_test::kHostOperations) {
        SCOPED_TRACE(op.method);
        op.call();
        EXPECT_EQ(takeCalls(), op.method);
    }
}

TEST_F(JniHostBridgeTest, OpenUrlGoesThroughTheEngineUtility) {
    const struct {
        std::string url;
        bool opened;
    } cases[] = {
        {"https://play.google.com/store/apps/developer?id=Smile+Clinic&hl=en", true},
        {"https://example.org/z\xC3\xA4hne", true},  // reaches Java as the same text
        {"refuse:https://example.org", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(openURL(c.url), c.opened);
        EXPECT_EQ(takeCalls(), "openURL:" + c.url);
    }
}

TEST_F(JniHostBridgeTest, AThreadNotYetAttachedIsAttached) {
    std::thread other([] {
        kroShowBannerAds();
        platform_test::jvm()->DetachCurrentThread();
    });
    other.join();
    EXPECT_EQ(takeCalls(), "showBanner");
}

TEST(JniOnLoadTest, InstallsTheJniBridgeAndCreatesTheApplication) {
    setHost(std::make_unique<DesktopHostBridge>());
    g_applicationsCreated = 0;
    (void)takeCalls();

    EXPECT_EQ(JNI_OnLoad(platform_test::jvm(), nullptr), JNI_VERSION_1_6);
    EXPECT_EQ(g_applicationsCreated, 1);
    EXPECT_NE(dynamic_cast<JniHostBridge*>(&host()), nullptr);
    kroHideBannerAds();
    EXPECT_EQ(takeCalls(), "hideBanner");
    setHost(nullptr);
}

}  // namespace

// The game's own application is not part of this test program.
void createApplication() { ++g_applicationsCreated; }
