// The JNI bridge against an older host: methods missing or of another signature, one that
// throws, no engine utility class. Nothing may crash or leave a Java exception pending.
#include <gtest/gtest.h>

#include "game/platform/jni_host_bridge.hpp"
#include "host_operations.hpp"
#include "jvm.hpp"

namespace {

TEST(JniHostBridgeMissingTest, EveryOperationDoesNothingAndLeavesNoException) {
    JNIEnv* env = platform_test::jniEnv();
    setHost(std::make_unique<JniHostBridge>(platform_test::jvm()));
    for (const auto& op : platform_test::kHostOperations) {
        SCOPED_TRACE(op.method);
        op.call();
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_FALSE(openURL("https://example.org"));
    EXPECT_FALSE(env->ExceptionCheck());
    // The one method that is there ran, threw, and its exception was cleared.
    EXPECT_EQ(platform_test::callStaticInt(JniHostBridge::kHostClass, "exitCalls"), 1);
    setHost(nullptr);
}

TEST(JniHostBridgeMissingTest, WithoutAVirtualMachineNothingHappens) {
    JniHostBridge bridge(nullptr);
    bridge.callStatic("showBanner");
    EXPECT_FALSE(bridge.openURL("https://example.org"));
}

}  // namespace
