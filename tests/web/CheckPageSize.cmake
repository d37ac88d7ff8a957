# SPDX-License-Identifier: MIT
# The self-contained page, module and all, must stay within MAX_BYTES.
cmake_minimum_required(VERSION 3.25)
file(SIZE ${PAGE} bytes)
message(STATUS "${PAGE}: ${bytes} bytes (at most ${MAX_BYTES})")
if(bytes GREATER MAX_BYTES)
  message(FATAL_ERROR "the page has grown to ${bytes} bytes, more than ${MAX_BYTES}")
endif()
