#include "game/platform/jni_host_bridge.hpp"

namespace {

// A static method looked up on a class, holding the local class reference until the call
// is done. Any lookup failure is cleared on the spot so no exception stays pending.
class StaticMethod {
public:
    StaticMethod(JNIEnv* env, const char* cls, const char* name, const char* signature)
        : env_(env) {
        if (!env_) return;
        class_ = env_->FindClass(cls);
        if (class_) method_ = env_->GetStaticMethodID(class_, name, signature);
        clearException(env_);
    }
    ~StaticMethod() {
        if (class_) env_->DeleteLocalRef(class_);
    }
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    [[nodiscard]] bool found() const { return method_ != nullptr; }
    [[nodiscard]] jclass cls() const { return class_; }
    [[nodiscard]] jmethodID id() const { return method_; }

    // True when an exception was pending (a host method that threw); it is cleared.
    static bool clearException(JNIEnv* env) {
        if (!env->ExceptionCheck()) return false;
        env->ExceptionClear();
        return true;
    }

private:
    JNIEnv* env_;
    jclass class_ = nullptr;
    jmethodID method_ = nullptr;
};

}  // namespace

JNIEnv* JniHostBridge::env() const {
    if (!vm_) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) return nullptr;
    // The main thread stays attached for the life of the process.
#ifdef __ANDROID__
    if (vm_->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
#endif
    return env;
}

void JniHostBridge::callStatic(const char* method) {
    JNIEnv* e = env();
    StaticMethod m(e, kHostClass, method, "()V");
    if (!m.found()) return;
    e->CallStaticVoidMethod(m.cls(), m.id());
    StaticMethod::clearException(e);
}

bool JniHostBridge::openURL(const std::string& url) {
    JNIEnv* e = env();
    StaticMethod m(e, kHelperClass, kOpenUrlMethod, kOpenUrlSignature);
    if (!m.found()) return false;
    jstring address = e->NewStringUTF(url.c_str());
    if (!address) {
        StaticMethod::clearException(e);
        return false;
    }
    const jboolean opened = e->CallStaticBooleanMethod(m.cls(), m.id(), address);
    const bool threw = StaticMethod::clearException(e);
    e->DeleteLocalRef(address);
    return !threw && opened == JNI_TRUE;
}
