# SPDX-License-Identifier: MIT
# Every Windows program and DLL hardened the same way: relocatable for ASLR (high-entropy on
# x86-64), DEP, aware of terminal services; and no link time in the PE header, so that a rebuild
# gives the same bytes. cmake/CheckWindowsExe.cmake checks the result.
add_link_options(LINKER:--dynamicbase,--nxcompat,--tsaware,--no-insert-timestamp)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_link_options(LINKER:--high-entropy-va)
endif()
