// The host bridge on Android: static methods of the host activity, called through JNI on the
// game's main thread. A class or method that is not there (an older host) does nothing and
// leaves no Java exception pending, nor does a host method that throws.
#pragma once

#include <jni.h>

#include "game/platform/host.hpp"

class JniHostBridge : public HostBridge {
public:
    static constexpr const char* kHostClass = "org/plinth/cpp/AppActivity";
    // The engine utility class on the Java side: its static "openURL" (one String, returns
    // a boolean) opens an address through the activity's intent machinery.
    static constexpr const char* kHelperClass = "org/plinth/lib/PlinthHelper";
    static constexpr const char* kOpenUrlMethod = "openURL";
    static constexpr const char* kOpenUrlSignature = "(Ljava/lang/String;)Z";

    explicit JniHostBridge(JavaVM* vm) : vm_(vm) {}

    void callStatic(const char* method) override;  // a "()V" method of kHostClass
    bool openURL(const std::string& url) override;

private:
    // The calling thread's environment, attaching the thread on first use; null if it fails.
    [[nodiscard]] JNIEnv* env() const;

    JavaVM* vm_;
};
