// One JVM per test program (a process can start only one), started from the compiled test
// classes before the tests run, and small helpers to ask those classes what they saw.
#pragma once

#include <jni.h>

#include <string>

namespace platform_test {

[[nodiscard]] JavaVM* jvm();
[[nodiscard]] JNIEnv* jniEnv();  // of the main thread

// Calls a static "()Ljava/lang/String;" method; "" if it is missing.
[[nodiscard]] std::string callStaticString(const char* cls, const char* method);
// Calls a static "()I" method; -1 if it is missing.
[[nodiscard]] int callStaticInt(const char* cls, const char* method);

}  // namespace platform_test
