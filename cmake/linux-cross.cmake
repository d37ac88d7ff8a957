# SPDX-License-Identifier: MIT
# Cross-building calc, app and their tests for another Linux processor with Debian's cross
# compilers, running the tests under qemu-user-static with the target's libraries from
# /usr/<triplet>. Included by linux-aarch64.cmake and linux-s390x.cmake, which set
# CMAKE_SYSTEM_PROCESSOR and TUBOLIN_LINUX_TRIPLET.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${TUBOLIN_LINUX_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TUBOLIN_LINUX_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${TUBOLIN_LINUX_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No window, no desktop files: Qt for the target is not installed beside the host's.
set(TUBOLIN_CORE_ONLY ON CACHE BOOL "" FORCE)

find_program(TUBOLIN_QEMU NAMES qemu-${CMAKE_SYSTEM_PROCESSOR}-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TUBOLIN_QEMU} -L /usr/${TUBOLIN_LINUX_TRIPLET})
