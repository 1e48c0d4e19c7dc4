// Starts the JVM with the test classes (CLINIC_TEST_CLASSPATH) once, when tests run.
#include <gtest/gtest.h>

#include "jvm.hpp"

namespace platform_test {

namespace {

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = "-Djava.class.path=" CLINIC_TEST_CLASSPATH;
        JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
    }
    // The JVM is left to the end of the process: destroying it would wait for every thread
    // it ever saw.
};

}  // namespace

JavaVM* jvm() { return g_vm; }
JNIEnv* jniEnv() { return g_env; }

std::string callStaticString(const char* cls, const char* method) {
    JNIEnv* env = jniEnv();
    jclass c = env->FindClass(cls);
    jmethodID m = c ? env->GetStaticMethodID(c, method, "()Ljava/lang/String;") : nullptr;
    std::string result;
    if (m) {
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(c, m));
        if (text) {
            const char* chars = env->GetStringUTFChars(text, nullptr);
            result = chars;
            env->ReleaseStringUTFChars(text, chars);
            env->DeleteLocalRef(text);
        }
    }
    env->ExceptionClear();
    if (c) env->DeleteLocalRef(c);
    return result;
}

int callStaticInt(const char* cls, const char* method) {
    JNIEnv* env = jniEnv();
    jclass c = env->FindClass(cls);
    jmethodID m = c ? env->GetStaticMethodID(c, method, "()I") : nullptr;
    const int result = m ? env->CallStaticIntMethod(c, m) : -1;
    env->ExceptionClear();
    if (c) env->DeleteLocalRef(c);
    return result;
}

}  // namespace platform_test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new platform_test::JvmEnvironment);
    return RUN_ALL_TESTS();
}
