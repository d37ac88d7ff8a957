# SPDX-License-Identifier: MIT
# Cross-building the Windows edition with Debian's MinGW-w64 (the -posix thread model, which
# libstdc++'s threads and exceptions need), running its programs under Wine.
# Included by mingw-x86_64.cmake and mingw-i686.cmake, which set CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)
set(TUBOLIN_MINGW_TRIPLET ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)

set(CMAKE_C_COMPILER ${TUBOLIN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TUBOLIN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TUBOLIN_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TUBOLIN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's /usr/bin/wine prefers the 32-bit loader when it is installed; each build names its own.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(wine_loader wine64)
else()
  set(wine_loader wine)
endif()
find_program(TUBOLIN_WINE NAMES ${wine_loader} PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(TUBOLIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TUBOLIN_WINE})
endif()
