// The library entry the host's loader calls: from here on host calls go through JNI.
#include <jni.h>

#include <memory>

#include "game/app/app_entry.hpp"
#include "game/platform/jni_host_bridge.hpp"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    setHost(std::make_unique<JniHostBridge>(vm));
    createApplication();  // logs the one debug line of the load
    return JNI_VERSION_1_6;
}
