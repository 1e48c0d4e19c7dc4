# How this machine runs 64-bit ARM programs: qemu's user-mode emulator, loading the arm64 C
# library that multiarch installed in /lib/aarch64-linux-gnu. (Not `-L` with the cross
# compiler's folder: qemu 7.2 hangs in a forked child under a path prefix, so every death
# test would.)
set(CLINIC_AARCH64_EMULATOR qemu-aarch64)
