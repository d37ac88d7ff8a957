# SPDX-License-Identifier: MIT
# The web edition: Debian's Emscripten, with its programs (tests and the page generator) run by
# Node.js.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's em++ finds its JavaScript optimiser (acorn) only through NODE_PATH; the build runs
# without the caller's environment, so every compile and link step is given it.
set(TUBOLIN_EMSCRIPTEN_ENV ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${TUBOLIN_EMSCRIPTEN_ENV})
set(CMAKE_CXX_COMPILER_LAUNCHER ${TUBOLIN_EMSCRIPTEN_ENV})
set(CMAKE_C_LINKER_LAUNCHER ${TUBOLIN_EMSCRIPTEN_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER ${TUBOLIN_EMSCRIPTEN_ENV})

# Node's own fetch() would make the module fetch its .wasm file by URL instead of reading it.
find_program(TUBOLIN_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TUBOLIN_NODE} --no-experimental-fetch)
