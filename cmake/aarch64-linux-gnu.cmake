# Cross compiling for 64-bit ARM Linux with Debian's cross compiler and its multiarch
# libraries (`scripts/deps.sh arm64`); programs run on the build machine through qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Libraries and CMake packages from /usr/lib/aarch64-linux-gnu, never the build machine's.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# Test discovery and CTest run the test programs through the emulator.
include(${CMAKE_CURRENT_LIST_DIR}/aarch64-emulator.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CLINIC_AARCH64_EMULATOR})
