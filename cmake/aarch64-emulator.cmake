# How this machine runs 64-bit ARM programs: qemu's user-mode emulator, with the C library
# and loader from the cross compiler's folder.
set(CLINIC_AARCH64_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
